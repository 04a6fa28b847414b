/*
 * Tests how card faces, card backs, table backgrounds and skin pictures are chosen and loaded from
 * resource packs, and how loading falls back to built-in pictures when a pack is missing or
 * incomplete. The fixture points the pack search at a temporary "game" folder and then its parent,
 * writes one-colour packs there, and records every notice that CardGraphics raises. Tests set
 * fields on a shared Settings object, call a Load method, and then check the pictures, the
 * notices, and any settings the loader corrected. FromPack tells a pack picture from a built-in
 * one by its colour.
 */
#include "kit/picture_sources.h"

#include "kit/resource_pack.h"
#include "pack_fixture.h"
#include "storage/settings.h"

#include <QDate>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace zorvan {
namespace {

using testing::BackNames;
using testing::DeckNames;
using testing::PackFile;

const QColor kPack(0xFF, 0x00, 0xFF); // no built-in picture has this colour at (10, 10)

// Pack pictures are one colour; JPEG ones only nearly so.
bool FromPack(const QImage& image) {
    // A null image, such as the background when no texture is chosen, never counts as a pack
    // picture.
    if (image.isNull()) return false;
    // Only the centre pixel is tested, so a picture drawn onto a larger canvas can be checked
    // through a copy of its region.
    const QRgb c = image.pixel(image.width() / 2, image.height() / 2);
    return std::abs(qRed(c) - kPack.red()) < 8 && std::abs(qGreen(c) - kPack.green()) < 8 &&
           std::abs(qBlue(c) - kPack.blue()) < 8;
}

class PictureSourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Packs are searched in the "game" subfolder first and then in the temporary root;
        // MakePack writes only into "game".
        SetPackFolders({dir_.filePath(QStringLiteral("game")), dir_.path()});
        // Each notice is collected so tests can require that there are none, or exactly one with a
        // given text.
        graphics_.SetNotice([this](const QString& text) { notices_.push_back(text); });
    }
    // Clears the folder list so that no later test searches a temporary folder that has been
    // deleted.
    void TearDown() override { SetPackFolders({}); }

    // A folder pack in the program folder whose every picture is kPack-coloured.
    void MakePack(const QString& library, const std::vector<QString>& names, QSize size,
                  const char* extension = ".png") {
        std::vector<PackFile> files;
        // The file extension decides the encoder: ".jpg" gives a JPEG, and any other extension
        // gives a PNG of the same size and colour.
        for (const QString& name : names)
            files.push_back(
                {name + QLatin1String(extension), QLatin1String(extension) == QLatin1String(".jpg")
                                                      ? testing::JpegOf(size, kPack)
                                                      : testing::PngOf(size, kPack)});
        testing::WriteFolderPack(dir_.filePath(QStringLiteral("game/") + library), files);
    }

    QTemporaryDir dir_;
    Settings settings_;
    // Members are built in the order they are declared, so settings_ already exists when graphics_
    // is built from it; tests read graphics_' corrections back out of settings_.
    CardGraphics graphics_{settings_};
    std::vector<QString> notices_;
};

TEST(CardNames, NamesCodesAndLibraries) {
    EXPECT_EQ(CardPictureName(Card{kQueen, kSpades}), QStringLiteral("Pi3Q"));
    EXPECT_EQ(CardPictureName(Card{kTen, kHearts}), QStringLiteral("Ch10"));
    EXPECT_EQ(CardPictureName(2, 6), QStringLiteral("Bu06"));
    // An empty card has no picture name, so the result is an empty string.
    EXPECT_EQ(CardPictureName(Card::Empty()), QString());

    struct Case {
        int style;
        const char *pips, *courts, *aces, *symbols, *library;
        bool wide;
    } cases[] = {
        {1, "Med", "Med", "Med", "Med", "VelCards06A.dll", true},
        {6, "Mod", "Cor", "Cor", "Mod", "VelCards06A.dll", true},
        {7, "Mod", "Cro", "Mod", "Mod", "VelCards06A.dll", true},
        {11, "Nat", "Nat", "Nat", "Mod", "VelCards06A.dll", true},
        {13, "Mod", "Par", "Mod", "Mod", "VelCards06A.dll", true},
        {20, "Sea", "Hea", "Sea", "Sea", "VelCards06A.dll", true},
        {25, "Rhi", "Boy", "Boy", "Rhi", "VelCards06A.dll", true},
        {27, "Big", "USR", "USR", "Big", "VelCards06A.dll", true},
        {28, "Pla", "Pla", "Pla", "Pla", "VelCards06A.dll", false},
        {35, "Pas", "Pas", "Pas", "Pas", "VelCards06B.dll", false},
        {40, "Fra", "Fra", "Fra", "Fra", "VelCards06C.dll", true},
        {45, "Chi", "Chi", "Chi", "Chi", "VelCards06C.dll", true},
        {47, "Cze", "Cze", "Cze", "Cze", "VelCards06C.dll", false},
    };
    // Each style has to match its four codes, its library and its width; the style number goes
    // into every failure message.
    for (const Case& c : cases) {
        const StyleCodes codes = StyleCodesOf(c.style);
        EXPECT_EQ(codes.pips, QLatin1String(c.pips)) << c.style;
        EXPECT_EQ(codes.courts, QLatin1String(c.courts)) << c.style;
        EXPECT_EQ(codes.aces, QLatin1String(c.aces)) << c.style;
        EXPECT_EQ(codes.symbols, QLatin1String(c.symbols)) << c.style;
        EXPECT_EQ(DeckLibrary(c.style), QLatin1String(c.library)) << c.style;
        EXPECT_EQ(WideDeck(c.style), c.wide) << c.style;
    }
    EXPECT_EQ(BackSetCode(12), QStringLiteral("Rus"));
    EXPECT_EQ(BackCount(8), 10);
    EXPECT_EQ(BackCount(12), 7);
}

TEST_F(PictureSourcesTest, LibraryDeckSmallClassAsksForItsCodes) {
    // Style 6, small class: pips "Mod", court cards and aces "Cor", no size suffix.
    MakePack(QStringLiteral("VelCards06A.dll"),
             DeckNames(QStringLiteral("Mod"), QStringLiteral("Cor"), QStringLiteral("Cor"),
                       QStringLiteral("Mod"), QString()),
             QSize(80, 100));
    // With style 6 in size class 1, the loader asks for names with no suffix, which are exactly
    // the names MakePack wrote.
    settings_.CardStyle = 6;
    graphics_.SetSizeClass(1);
    EXPECT_TRUE(graphics_.LoadDeck());
    EXPECT_TRUE(notices_.empty());
    EXPECT_EQ(settings_.CardStyle, 6);
    EXPECT_TRUE(graphics_.WideCards());
    for (Card card : {Card{kSeven, kHearts}, Card{kKing, kHearts}, Card{kAce, kSpades}}) {
        const QImage& face = graphics_.FacePicture(card);
        // The pack pictures are 80 x 100, so this size shows they were converted and not passed
        // through as they are.
        EXPECT_EQ(face.size(), QSize(69, 94)); // converted to the small bitmap size
        EXPECT_TRUE(FromPack(face));
        EXPECT_FALSE(face.hasAlphaChannel());
    }
    // The symbol picture keeps its 20 x 20 size, and a selected symbol still comes from the pack.
    EXPECT_EQ(graphics_.SymbolPicture(kClubs, false).size(), QSize(20, 20));
    EXPECT_TRUE(FromPack(graphics_.SymbolPicture(kClubs, true)));
}

TEST_F(PictureSourcesTest, NarrowDeckInLargeClassTakesNarrowBacks) {
    // Style 35 in window mode 5: narrow 126 x 198 cards, backs "U" even with back set 0.
    std::vector<QString> names =
        DeckNames(QStringLiteral("Pas"), QStringLiteral("Pas"), QStringLiteral("Pas"),
                  QStringLiteral("Pas"), QStringLiteral("B"));
    // The backs use an empty set code and the suffix "U", so the narrow deck finds its backs even
    // with back set 0.
    for (const QString& back : BackNames(QString(), QStringLiteral("U"), 7))
        names.push_back(back);
    MakePack(QStringLiteral("VelCards06B.dll"), names, QSize(126, 198));
    settings_.CardStyle = 35;
    settings_.WindowMode = 5;
    graphics_.SetSizeClass(2);
    EXPECT_TRUE(graphics_.LoadDeck());
    EXPECT_TRUE(notices_.empty());
    EXPECT_FALSE(graphics_.WideCards());
    // The narrow-card offset that the test expects for this style in size class 2.
    EXPECT_EQ(graphics_.NarrowOffset(), 5);
    EXPECT_EQ(graphics_.FacePicture(Card{kJack, kDiamonds}).size(), QSize(126, 198));
    EXPECT_TRUE(FromPack(graphics_.BackPicture(1, false)));
    EXPECT_TRUE(FromPack(graphics_.BackPicture(7, true)));
    // Seven backs were written, and all seven are counted as loaded.
    EXPECT_EQ(graphics_.LoadedBackCount(), 7);
}

TEST_F(PictureSourcesTest, MissingLibrariesFallBackOnceWithCorrectedSettings) {
    struct Case {
        const char* name;
        int style, back, sizeClass, windowMode;
        std::vector<QString> libraries; // packs present, each complete
        QString notice;
        int styleAfter, backAfter;
        bool result;
    } cases[] = {
        {"deck library missing",
         20,
         0,
         1,
         1,
         {},
         QStringLiteral("Can`t find the file VelCards06A.dll"),
         0,
         0,
         false},
        {"back library missing",
         0,
         5,
         1,
         1,
         {},
         QStringLiteral("Can`t find the file VelCards06B.dll"),
         0,
         0,
         true},
        {"narrow deck without its backs",
         41,
         0,
         0,
         3,
         {QStringLiteral("VelCards06C.dll")},
         QStringLiteral("Can`t find the file VelCards06B.dll"),
         0,
         0,
         false},
    };
    // Each case gets a fresh scratch folder as the only pack folder, so packs written by earlier
    // cases cannot be found.
    for (const Case& c : cases) {
        QTemporaryDir scratch;
        SetPackFolders({scratch.path()});
        notices_.clear();
        for (const QString& library : c.libraries) {
            const StyleCodes codes = StyleCodesOf(c.style);
            std::vector<PackFile> files;
            // Names take no suffix in size class 1 and "B" in any other class, so a written
            // library really is complete for the size it is asked for.
            for (const QString& name :
                 DeckNames(codes.pips, codes.courts, codes.aces, codes.symbols,
                           c.sizeClass == 1 ? QString() : QStringLiteral("B")))
                files.push_back(
                    {name + QStringLiteral(".png"), testing::PngOf(QSize(126, 198), kPack)});
            testing::WriteFolderPack(scratch.filePath(library), files);
        }
        // The settings are reset by assignment before each case, so graphics_ goes on using the
        // same settings_ whose fields it corrects.
        settings_ = Settings{};
        settings_.CardStyle = c.style;
        settings_.DeckBack = c.back;
        settings_.WindowMode = c.windowMode;
        graphics_.SetSizeClass(c.sizeClass);
        EXPECT_EQ(graphics_.LoadDeck(), c.result) << c.name;
        // Each failure raises exactly one notice, naming the first library that could not be
        // found.
        ASSERT_EQ(notices_.size(), 1u) << c.name;
        EXPECT_EQ(notices_[0], c.notice) << c.name;
        EXPECT_EQ(settings_.CardStyle, c.styleAfter) << c.name;
        EXPECT_EQ(settings_.DeckBack, c.backAfter) << c.name;
        // After the fallback the built-in deck is used, and it is wide even in the case that asked
        // for narrow style 41.
        EXPECT_TRUE(graphics_.WideCards()) << c.name;
        // The built-in deck and backs of the size class.
        const QSize card = c.sizeClass == 1 ? QSize(69, 94) : QSize(146, 198);
        EXPECT_EQ(graphics_.FacePicture(Card{kSeven, kHearts}).size(), card) << c.name;
        EXPECT_FALSE(FromPack(graphics_.FacePicture(Card{kSeven, kHearts}))) << c.name;
        EXPECT_EQ(graphics_.BackPicture(7, false).size(), card) << c.name;
        EXPECT_EQ(graphics_.BackPicture(1, true).size(), card.transposed()) << c.name;
        EXPECT_EQ(graphics_.LoadedBackCount(), 7) << c.name;
        // Corrected settings do not ask again.
        notices_.clear();
        // The settings now point at built-in pictures, so a second load finds nothing missing and
        // stays silent.
        graphics_.LoadDeck();
        EXPECT_TRUE(notices_.empty()) << c.name;
    }
}

TEST_F(PictureSourcesTest, IncompleteLibraryReplacesNothing) {
    std::vector<QString> names = DeckNames(QStringLiteral("Med"), QStringLiteral("Med"),
                                           QStringLiteral("Med"), QStringLiteral("Med"), QString());
    // One face is removed, so the library is found but is incomplete.
    names.erase(std::find(names.begin(), names.end(), QStringLiteral("Pi4KMed")));
    MakePack(QStringLiteral("VelCards06A.dll"), names, QSize(69, 94));
    settings_.CardStyle = 1;
    EXPECT_FALSE(graphics_.LoadDeck());
    ASSERT_EQ(notices_.size(), 1u);
    // The notice ends with the library and the first missing member, joined by ": ".
    EXPECT_TRUE(notices_[0].endsWith(QStringLiteral("VelCards06A.dll: Pi4KMed")))
        << notices_[0].toStdString();
    EXPECT_EQ(settings_.CardStyle, 0);
    // None of suit 1's ranks 6 to 14 may come from the half-loaded pack, which shows that an
    // incomplete library is used for no face at all.
    for (int rank = 6; rank <= 14; ++rank)
        EXPECT_FALSE(FromPack(graphics_.FacePicture(1, rank))) << rank;
}

TEST_F(PictureSourcesTest, BackSetsAndTheBackOfTheDay) {
    MakePack(QStringLiteral("VelCards06B.dll"), BackNames(QStringLiteral("Car"), QString(), 7),
             QSize(69, 94));
    settings_.DeckBack = 3;
    EXPECT_TRUE(graphics_.LoadBacks());
    // A fixed seed makes every ChooseBack draw repeat from run to run.
    std::mt19937 random(1);
    const QDate sunday(2026, 12, 13), monday(2026, 12, 14);
    // For back set 3, the first date gives back 7 and the second gives back 1; once DeckBackFixed
    // is set, the second date gives 7 again.
    graphics_.ChooseBack(sunday, random);
    EXPECT_EQ(graphics_.ChosenBack(), 7);
    EXPECT_TRUE(FromPack(graphics_.ChosenBackPicture(false))); // "Ob07Su" + "Car"
    // The turned back is the upright 69 x 94 back with width and height swapped.
    EXPECT_EQ(graphics_.ChosenBackPicture(true).size(), QSize(94, 69));
    graphics_.ChooseBack(monday, random);
    EXPECT_EQ(graphics_.ChosenBack(), 1);
    settings_.DeckBackFixed = true;
    graphics_.ChooseBack(monday, random);
    EXPECT_EQ(graphics_.ChosenBack(), 7);

    // Sets 8..11 have ten backs and show a random one.
    MakePack(QStringLiteral("VelCards06B.dll"), BackNames(QStringLiteral("Flo"), QString(), 10),
             QSize(69, 94));
    settings_.DeckBack = 9;
    EXPECT_TRUE(graphics_.LoadBacks());
    EXPECT_EQ(graphics_.LoadedBackCount(), 10);
    std::set<int> seen;
    // Two hundred draws from the seeded generator have to reach every one of the ten backs, so the
    // chosen values must cover exactly 1 to 10.
    for (int i = 0; i < 200; ++i) {
        graphics_.ChooseBack(monday, random);
        seen.insert(graphics_.ChosenBack());
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 10);
    EXPECT_TRUE(FromPack(graphics_.BackPicture(10, true)));
    EXPECT_TRUE(notices_.empty());
}

// One JPEG texture pack is written, in a plain form and a "B" form. Each case sets the kind,
// colour, window mode and design and checks the picture, its size, the window colour and the
// notices.
TEST_F(PictureSourcesTest, BackgroundsByTextureColourAndDesign) {
    MakePack(QStringLiteral("VelBackG03.dll"),
             {QStringLiteral("Fon05Ye"), QStringLiteral("Fon05YeB")}, QSize(100, 60), ".jpg");
    struct Case {
        const char* name;
        int kind, colour, windowMode;
        bool purple;
        bool result, fromPack;
        QSize size;
        QRgb windowColour;
    } cases[] = {
        {"texture from the library", 5, 3, 1, false, true, true, QSize(100, 60), 0x808000},
        {"large texture stretched", 5, 3, 3, false, true, true, QSize(990, 650), 0x808000},
        {"no texture", 0, 3, 1, false, true, false, QSize(0, 0), 0x008000},
        {"green felt is built in", 2, 0, 1, false, true, false, QSize(760, 500), 0x008000},
        {"large felt stretched", 2, 0, 3, false, true, false, QSize(990, 650), 0x008000},
        {"purple without its library", 5, 3, 1, true, false, true, QSize(100, 60), 0x808000},
    };
    for (const Case& c : cases) {
        notices_.clear();
        settings_ = Settings{};
        settings_.BackgroundKind = c.kind;
        settings_.BackgroundColour = c.colour;
        settings_.WindowMode = c.windowMode;
        settings_.MainMenuDesign = settings_.TableDesign = c.purple ? 1 : 0;
        settings_.AuxWindowCustom = c.purple;
        // The client size is the size that textures and felt are stretched to in window mode 3.
        graphics_.SetClientSize(QSize(990, 650));
        // For "purple without its library", the load reports failure but still shows the texture
        // from the pack.
        EXPECT_EQ(graphics_.LoadBackground(c.purple), c.result) << c.name;
        EXPECT_EQ(FromPack(graphics_.Background()), c.fromPack) << c.name;
        if (c.size.isValid() || c.size.isNull()) {
            EXPECT_EQ(graphics_.Background().size(), c.size) << c.name;
        }
        // Alpha is masked off so that only the RGB part is compared.
        EXPECT_EQ(graphics_.WindowColour().rgb() & 0xFFFFFF, c.windowColour) << c.name;
        // Only a failed load raises a notice.
        EXPECT_EQ(notices_.size(), c.result ? 0u : 1u) << c.name;
        // After every case the three design settings add up to zero, because a failed purple load
        // turns them all off.
        EXPECT_EQ(settings_.MainMenuDesign + settings_.TableDesign + settings_.AuxWindowCustom, 0)
            << c.name;
    }
    // The last notice comes from the purple case.
    EXPECT_EQ(notices_.back(), QStringLiteral("Can`t find the file VelCGraph1.dll"));
}

TEST_F(PictureSourcesTest, MissingBackgroundLibraryBringsBackTheFelt) {
    settings_.BackgroundKind = 2;
    // Because the library is missing, the colour is reset to 0 while the kind stays 2, which
    // brings back the built-in green felt.
    settings_.BackgroundColour = 1; // texture 2 in red needs the library
    EXPECT_FALSE(graphics_.LoadBackground(false));
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0], QStringLiteral("Can`t find the file VelBackG03.dll"));
    EXPECT_EQ(settings_.BackgroundKind, 2);
    EXPECT_EQ(settings_.BackgroundColour, 0);
    EXPECT_EQ(graphics_.Background().size(), QSize(760, 500)); // the built-in felt
    EXPECT_EQ(graphics_.WindowColour(), QColor(0x00, 0x80, 0x00));
}

TEST_F(PictureSourcesTest, PurpleDesignAndSkinPictures) {
    MakePack(QStringLiteral("VelCGraph1.dll"),
             {QStringLiteral("BGLilu"), QStringLiteral("CountInfo")}, QSize(30, 20), ".jpg");
    settings_.MainMenuDesign = 1;
    // With the purple pack present, the background comes from it, and MainMenuDesign is left at 1.
    EXPECT_TRUE(graphics_.LoadBackground(true));
    EXPECT_TRUE(FromPack(graphics_.Background()));
    EXPECT_EQ(graphics_.WindowColour(), QColor(0x78, 0x00, 0xC8));
    EXPECT_EQ(settings_.MainMenuDesign, 1);

    QImage canvas(60, 40, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    // SkinPicture draws the named member at (25, 15) and returns true; a name the pack does not
    // hold returns false.
    EXPECT_TRUE(SkinPicture(QStringLiteral("CountInfo"), painter, 25, 15));
    EXPECT_FALSE(SkinPicture(QStringLiteral("EndGameEng"), painter, 0, 0));
    painter.end();
    // The pixel just above and to the left of the drawn area is still black, so drawing began
    // exactly at (25, 15).
    EXPECT_EQ(canvas.pixel(24, 14) & 0xFFFFFF, 0u);
    EXPECT_TRUE(FromPack(canvas.copy(25, 15, 30, 20)));
    // Once the search moves to a folder with no pack, the same name is no longer found.
    SetPackFolders({dir_.filePath(QStringLiteral("elsewhere"))});
    QPainter again(&canvas);
    EXPECT_FALSE(SkinPicture(QStringLiteral("CountInfo"), again, 0, 0));
}

} // namespace
} // namespace zorvan
