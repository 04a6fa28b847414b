/*
 * Builds picture names from the numbers in the settings for card styles, deck backs and table
 * backgrounds. CardGraphics loads those pictures from resource packs into its face, symbol, back
 * and background slots. When a pack or a picture is missing, it shows a notice, resets the setting
 * to the built-in choice and loads built-in pictures instead. LoadDeck always calls LoadBacks, and
 * LoadBacks can call LoadDeck again. ChooseBack reads the back count that LoadBacks sets, so it
 * belongs after the loading.
 */
#include "kit/picture_sources.h"

#include "kit/builtin_resources.h"
#include "kit/resample.h"
#include "kit/resource_pack.h"
#include "kit/word_text.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QDate>
#include <QDateTime>
#include <QPainter>

#include <optional>

namespace zorvan {
namespace {

// Indexed by suit 1..4; slot 0 stays empty.
constexpr const char* kSuitPrefix[5] = {"", "Ch", "Bu", "Kr", "Pi"};
constexpr const char* kSymbolName[5] = {"", "Cher", "Bubi", "Kres", "Piki"};
// Indexed by rank directly, so only slots 6..14 hold text.
constexpr const char* kRankPart[15] = {"",   "",   "",   "",   "",   "",   "06", "07",
                                       "08", "09", "10", "2J", "3Q", "4K", "5A"};
// Indexed by card style; style 0 is the built-in deck and has no code.
constexpr const char* kStyleCode[kMaxCardStyle + 1] = {
    "",    "Med", "Mod", "Anc", "Bar", "Cel", "Cor", "Cro", "Eng", "Fra", "His", "Nat",
    "Old", "Par", "Roy", "Sha", "Big", "004", "Lon", "Cl2", "Hea", "Sea", "Rhi", "Me2",
    "Doo", "Boy", "Epi", "USR", "Pla", "SkN", "SkT", "SkF", "Bel", "Dia", "Kny", "Pas",
    "Rus", "Sla", "May", "Lub", "Fra", "Mus", "BS1", "BS2", "BS3", "Chi", "BIt", "Cze"};
constexpr const char* kBackSetCode[kMaxDeckBack + 1] = {
    "", "Cl1", "Cl2", "Car", "Cro", "Che", "Dia", "Kni", "Ani", "Flo", "Pla", "Oth", "Rus"};
// The first seven names serve every set; the last three are used only where BackCount gives 10.
constexpr const char* kBackName[10] = {"Ob01Mo", "Ob02Tu", "Ob03We", "Ob04Th", "Ob05Fr",
                                       "Ob06Su", "Ob07Su", "Ob08XX", "Ob09XX", "Ob10XX"};
// kColourCode and kPlainColour are parallel, both indexed by background colour 0..6.
constexpr const char* kColourCode[7] = {"Gr", "Re", "Or", "Ye", "B1", "B2", "Fi"};
constexpr QRgb kPlainColour[7] = {0x008000, 0x800000, 0x804000, 0x808000,
                                  0x008080, 0x000080, 0x800080};
// Size of the small class pictures; sideways backs use it transposed, 94 x 69.
constexpr QSize kSmallCard(69, 94);

QString Latin(const char* text) {
    return QString::fromLatin1(text);
}

int FaceIndex(int suit, int rank) {
    // Ranks 6..14 and suits 1..4 map onto 0..35: suit 3, rank 8 gives 2 x 4 + 2 = 10.
    return (rank - 6) * 4 + (suit - 1);
}

const QImage& NoPicture() {
    // A static null image, so lookups out of range can still return a reference.
    static const QImage none;
    return none;
}

// A library picture that was asked for and is missing or undecodable.
struct Missing {
    // Only the first missing name is kept; later ones are not recorded.
    QString name;
};

} // namespace

QString CardPictureName(int suit, int rank) {
    if (suit < 1 || suit > 4 || rank < 6 || rank > 14) return {};
    // Suit 2, rank 12 gives "Bu" + "3Q" = "Bu3Q"; the style code and size suffix are added by the
    // callers.
    return Latin(kSuitPrefix[suit]) + Latin(kRankPart[rank]);
}

QString CardPictureName(Card card) {
    // Card ranks count from 0, so 6 is added to reach the table's range.
    return card.IsEmpty() ? QString() : CardPictureName(card.suit, card.rank + 6);
}

QString DeckLibrary(int style) {
    // Each of three ranges of styles comes from its own deck library; style 0 and out-of-range
    // styles give an empty name.
    if (style >= 1 && style <= 31) return Latin(kDeckLibraryA);
    if (style >= 32 && style <= 39) return Latin(kDeckLibraryB);
    if (style >= 40 && style <= kMaxCardStyle) return Latin(kDeckLibraryC);
    return {};
}

StyleCodes StyleCodesOf(int style) {
    if (style < 1 || style > kMaxCardStyle) return {};
    const QString own = Latin(kStyleCode[style]);
    StyleCodes c{own, own, own, own};
    // The listed styles borrow other styles' codes for some card groups; all other styles use
    // their own code everywhere.
    switch (style) {
    case 6:
        c = {Latin("Mod"), Latin("Cor"), Latin("Cor"), {}};
        break;
    case 7:
    case 10:
    case 13:
        c = {Latin("Mod"), own, Latin("Mod"), {}};
        break;
    case 19:
    case 20:
        c = {Latin("Sea"), own, Latin("Sea"), {}};
        break;
    case 25:
        c = {Latin("Rhi"), Latin("Boy"), Latin("Boy"), {}};
        break;
    case 27:
        c = {Latin("Big"), Latin("USR"), Latin("USR"), {}};
        break;
    default:
        break;
    }
    // Symbols follow the pip code, except style 11, which takes "Mod".
    c.symbols = style == 11 ? Latin("Mod") : c.pips;
    return c;
}

bool WideDeck(int style) {
    // Style 0, the built-in deck, counts as wide because it is below 28.
    return style < 28 || style == 40 || style == 45;
}

QString BackSetCode(int set) {
    return set >= 1 && set <= kMaxDeckBack ? Latin(kBackSetCode[set]) : QString();
}

int BackCount(int set) {
    // Any other set, including 0 and invalid ones, has 7 backs.
    return set >= 8 && set <= 11 ? 10 : 7;
}

QStringList DeckPictureNames(int style, bool large) {
    if (style < 1 || style > kMaxCardStyle) return {};
    const StyleCodes codes = StyleCodesOf(style);
    const QString suffix = large ? QStringLiteral("B") : QString();
    QStringList names;
    // Gives 36 face names in FaceIndex order, ranks 6..10 with the pip code, 11..13 with the court
    // code and 14 with the ace code, then 4 symbol names.
    for (int rank = 6; rank <= 14; ++rank) {
        const QString& code = rank <= 10 ? codes.pips : rank <= 13 ? codes.courts : codes.aces;
        for (int suit = 1; suit <= 4; ++suit)
            names << CardPictureName(suit, rank) + code + suffix;
    }
    for (int suit = 1; suit <= 4; ++suit)
        names << Latin(kSymbolName[suit]) + codes.symbols + suffix;
    return names;
}

QStringList BackPictureNames(int set, const QString& suffix) {
    if (set < 1 || set > kMaxDeckBack) return {};
    QStringList names;
    // Upright and sideways names alternate, so a set of 7 gives 14 names.
    for (int k = 0; k < BackCount(set); ++k) {
        names << Latin(kBackName[k]) + BackSetCode(set) + suffix;
        names << Latin(kBackName[k]) + QStringLiteral("R") + BackSetCode(set) + suffix;
    }
    return names;
}

QString BackgroundPictureName(int kind, int colour, bool large) {
    if (kind < 1 || kind > 10 || colour < 0 || colour > 6) return {};
    // Kind 3, colour 1, large gives "Fon03" + "Re" + "B" = "Fon03ReB".
    return QStringLiteral("Fon%1").arg(kind, 2, 10, QLatin1Char('0')) + Latin(kColourCode[colour]) +
           (large ? QStringLiteral("B") : QString());
}

QColor WindowColourFor(const Settings& s, bool purple) {
    if (purple) return QColor(0x78, 0x00, 0xC8);
    // Kind 0 and invalid colours fall back to the green of colour 0.
    if (s.BackgroundKind == 0 || s.BackgroundColour < 0 || s.BackgroundColour > 6)
        return QColor(0x00, 0x80, 0x00);
    return QColor::fromRgb(kPlainColour[s.BackgroundColour]);
}

QString MissingFileNotice(const QString& fileName) {
    return Tr("Can`t find the file") + QLatin1Char(' ') + fileName;
}

CardGraphics::CardGraphics(Settings& settings) : settings_(settings) {}

void CardGraphics::Notice(const QString& text) const {
    if (notice_) notice_(text);
}

QImage CardGraphics::SmallBitmap(const QImage& picture, QSize size) const {
    QImage source = picture;
    // Resampled only when the size differs; drawing onto white makes transparent pixels white and
    // the result opaque.
    if (source.size() != size) source = ResampleImage(picture, size.width(), size.height());
    QImage bitmap(size, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter(&bitmap).drawImage(0, 0, source);
    return bitmap;
}

void CardGraphics::LoadBuiltinDeck() {
    // Size class 1 uses the plain names, every other class the "B" ones.
    const QString suffix = sizeClass_ == 1 ? QString() : QStringLiteral("B");
    for (int rank = 6; rank <= 14; ++rank)
        for (int suit = 1; suit <= 4; ++suit)
            faces_[FaceIndex(suit, rank)] = BuiltinPicture(CardPictureName(suit, rank) + suffix);
    for (int suit = 1; suit <= 4; ++suit) {
        // Both symbol sizes load in every class: slots 0..3 hold the small ones, 4..7 the large
        // ones.
        symbols_[suit - 1] = BuiltinPicture(Latin(kSymbolName[suit]));
        symbols_[suit + 3] = BuiltinPicture(Latin(kSymbolName[suit]) + QStringLiteral("B"));
    }
}

bool CardGraphics::LoadDeck() {
    int style = settings_.CardStyle;
    // An out-of-range style is written back to the settings as 0, the built-in deck.
    if (style < 0 || style > kMaxCardStyle) style = settings_.CardStyle = 0;
    bool ok = true;
    if (style != 0) {
        const QString library = DeckLibrary(style);
        const auto pack = OpenPack(library);
        std::optional<Missing> missing;
        if (pack) {
            // Everything is read into new pictures first, so that a pack lacking a name leaves
            // no half-replaced deck behind.
            const StyleCodes codes = StyleCodesOf(style);
            const QString suffix = sizeClass_ == 1 ? QString() : QStringLiteral("B");
            std::array<QImage, 36> faces;
            std::array<QImage, 8> symbols;
            auto load = [&](const QString& name) {
                QImage picture = pack->Picture(name);
                // The first null picture sets missing, and the loop conditions below then stop
                // loading.
                if (picture.isNull() && !missing) missing = Missing{name};
                return picture;
            };
            for (int rank = 6; rank <= 14 && !missing; ++rank) {
                const QString& code = rank <= 10   ? codes.pips
                                      : rank <= 13 ? codes.courts
                                                   : codes.aces;
                for (int suit = 1; suit <= 4 && !missing; ++suit) {
                    const QImage picture = load(CardPictureName(suit, rank) + code + suffix);
                    // In size class 1 each face becomes an opaque 69 x 94 bitmap.
                    faces[FaceIndex(suit, rank)] = sizeClass_ == 1 && !picture.isNull()
                                                       ? SmallBitmap(picture, kSmallCard)
                                                       : picture;
                }
            }
            for (int suit = 1; suit <= 4 && !missing; ++suit) {
                const QString name = Latin(kSymbolName[suit]) + codes.symbols;
                const QImage small = load(name);
                symbols[suit + 3] = load(name + QStringLiteral("B"));
                // A null small symbol has already set missing, so the loop ends and nothing is
                // committed.
                if (small.isNull()) continue;
                // Silver marks the transparent pixels of the small symbols.
                QImage bitmap(20, 20, QImage::Format_ARGB32);
                bitmap.fill(QColor(0xC0, 0xC0, 0xC0));
                QPainter(&bitmap).drawImage(QRect(0, 0, 20, 20), small);
                for (int y = 0; y < 20; ++y)
                    for (int x = 0; x < 20; ++x)
                        if ((bitmap.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0) bitmap.setPixel(x, y, 0);
                symbols[suit - 1] = bitmap;
            }
            if (!missing) {
                faces_ = std::move(faces);
                symbols_ = std::move(symbols);
            }
        }
        if (!pack || missing) {
            // The notice names the library alone when the pack would not open, otherwise the
            // library and the first missing picture.
            Notice(MissingFileNotice(missing ? library + QStringLiteral(": ") + missing->name
                                             : library));
            settings_.CardStyle = style = 0;
            ok = false;
        }
    }
    if (style == 0) LoadBuiltinDeck();
    wide_ = style == 0 || WideDeck(style);
    // Narrow decks are shifted by 5 outside window mode 1; wide decks and window mode 1 use no
    // shift.
    narrowOffset_ = wide_ || settings_.WindowMode == 1 ? 0 : 5;
    LoadBacks();
    // LoadBacks takes a narrow deck back when the backs it needs are missing.
    return ok && settings_.CardStyle == style;
}

bool CardGraphics::LoadBacks() {
    int set = settings_.DeckBack;
    if (set < 0 || set > kMaxDeckBack) set = settings_.DeckBack = 0;
    const bool large = sizeClass_ != 1;
    // The large built-in backs fit only wide decks, so a narrow deck in a large class needs the
    // library even for set 0.
    const bool narrowLarge = large && !wide_;
    bool ok = true;
    if (set != 0 || narrowLarge) {
        const QString library = Latin(kDeckLibraryB);
        const auto pack = OpenPack(library);
        std::optional<Missing> missing;
        if (pack) {
            const int count = BackCount(set);
            const QString code = BackSetCode(set);
            // Small class pictures have no suffix; large ones take "B" for wide decks and "U" for
            // narrow ones.
            const QString suffix = !large  ? QString()
                                   : wide_ ? QStringLiteral("B")
                                           : QStringLiteral("U");
            std::array<QImage, 10> backs, turned;
            for (int k = 0; k < count && !missing; ++k) {
                const QString upright = Latin(kBackName[k]) + code + suffix;
                const QString sideways = Latin(kBackName[k]) + QStringLiteral("R") + code + suffix;
                backs[k] = pack->Picture(upright);
                turned[k] = pack->Picture(sideways);
                // Both directions of each back must exist; the first null one stops the loop.
                if (backs[k].isNull())
                    missing = Missing{upright};
                else if (turned[k].isNull())
                    missing = Missing{sideways};
                else if (!large) {
                    backs[k] = SmallBitmap(backs[k], kSmallCard);
                    turned[k] = SmallBitmap(turned[k], kSmallCard.transposed());
                }
            }
            if (!missing) {
                backs_ = std::move(backs);
                turnedBacks_ = std::move(turned);
                backCount_ = count;
                // Only a complete set replaces the backs, and the early return skips the built-in
                // loading below.
                return true;
            }
        }
        Notice(
            MissingFileNotice(missing ? library + QStringLiteral(": ") + missing->name : library));
        // Any failure resets the back setting to 0, the built-in backs.
        settings_.DeckBack = 0;
        if (narrowLarge) {
            // A narrow deck cannot show the built-in backs in the large classes: the wide
            // built-in deck comes back, and its own LoadBacks loads the built-in backs.
            settings_.CardStyle = 0;
            // The nested LoadDeck loads the wide built-in deck, so its LoadBacks sees no narrow
            // large deck and takes the built-in path without calling LoadDeck again.
            LoadDeck();
            return false;
        }
        ok = false;
    }
    const QString suffix = large ? QStringLiteral("B") : QString();
    // Built-in sets have 7 backs; slots 7..9 are cleared to null.
    for (int k = 0; k < 10; ++k) {
        backs_[k] = k < 7 ? BuiltinPicture(Latin(kBackName[k]) + suffix) : QImage();
        turnedBacks_[k] =
            k < 7 ? BuiltinPicture(Latin(kBackName[k]) + QStringLiteral("R") + suffix) : QImage();
    }
    backCount_ = 7;
    return ok;
}

void CardGraphics::ChooseBack(const QDate& today, std::mt19937& random) {
    // Backs are numbered from 1, as BackPicture expects: 1..10 at random for ten-back sets,
    // otherwise 7 when fixed, or the weekday from Qt's dayOfWeek.
    if (backCount_ == 10)
        chosenBack_ = std::uniform_int_distribution<int>(1, 10)(random);
    else if (settings_.DeckBackFixed)
        chosenBack_ = 7;
    else
        chosenBack_ = today.isValid() ? today.dayOfWeek() : 1; // Monday 1 .. Sunday 7
}

void CardGraphics::ChooseBack() {
    // Seeded from the millisecond clock, so each call can choose a different back.
    std::mt19937 random(static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()));
    ChooseBack(QDate::currentDate(), random);
}

bool CardGraphics::LoadBackground(bool purple) {
    bool ok = true;
    QImage picture;
    // The purple design needs "BGLilu" from the graphics library; without it, all three design
    // settings go back to grey and loading goes on in grey.
    if (purple) {
        const QString library = Latin(kGraphicsLibrary);
        const auto pack = OpenPack(library);
        if (pack) picture = pack->Picture(QStringLiteral("BGLilu"));
        if (picture.isNull()) {
            Notice(MissingFileNotice(pack ? library + QStringLiteral(": BGLilu") : library));
            settings_.MainMenuDesign = 0;
            settings_.TableDesign = 0;
            settings_.AuxWindowCustom = false;
            purple = false;
            ok = false;
        }
    }
    // The large picture is used outside window mode 1, or in it when largeBackground_ is set.
    const bool large = settings_.WindowMode != 1 || largeBackground_;
    if (!purple) {
        const int kind = settings_.BackgroundKind;
        int colour = settings_.BackgroundColour;
        // An invalid colour is written back as 0 before the kind is checked.
        if (colour < 0 || colour > 6) colour = settings_.BackgroundColour = 0;
        // A kind outside 1..10 draws no picture, and the window colour fills the table.
        if (kind < 1 || kind > 10) {
            background_ = QImage(); // the plain window colour shows
            SetWindowColour(false);
            return ok;
        }
        const QString felt = large ? QStringLiteral("FonGB") : QStringLiteral("FonG");
        // Kind 2 with colour 0 is the built-in felt and needs no library; it is also the fallback
        // below.
        if (kind == 2 && colour == 0) {
            picture = BuiltinPicture(felt);
        } else {
            const QString library = Latin(kBackgroundLibrary);
            const QString name = BackgroundPictureName(kind, colour, large);
            const auto pack = OpenPack(library);
            if (pack) picture = pack->Picture(name);
            if (picture.isNull()) {
                Notice(MissingFileNotice(pack ? library + QStringLiteral(": ") + name : library));
                settings_.BackgroundKind = 2;
                settings_.BackgroundColour = 0;
                picture = BuiltinPicture(felt);
                ok = false;
            }
        }
    }
    // Only large pictures, purple ones included, are stretched to the client size, ignoring the
    // aspect ratio.
    if (large && !picture.isNull() && !client_.isEmpty() && picture.size() != client_)
        picture = picture.scaled(client_, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    background_ = picture;
    // After a purple failure purple is false here, so the grey colour of the background settings
    // is set.
    SetWindowColour(purple);
    return ok;
}

QColor CardGraphics::SetWindowColour(bool purple) {
    windowColour_ = WindowColourFor(settings_, purple);
    return windowColour_;
}

const QImage& CardGraphics::FacePicture(int suit, int rank) const {
    if (suit < 1 || suit > 4 || rank < 6 || rank > 14) return NoPicture();
    return faces_[FaceIndex(suit, rank)];
}

const QImage& CardGraphics::FacePicture(Card card) const {
    return card.IsEmpty() ? NoPicture() : FacePicture(card.suit, card.rank + 6);
}

const QImage& CardGraphics::BackPicture(int back, bool turned) const {
    // Backs are 1-based and limited to the loaded count, so 8..10 give the null picture for sets
    // of 7.
    if (back < 1 || back > backCount_) return NoPicture();
    return turned ? turnedBacks_[back - 1] : backs_[back - 1];
}

const QImage& CardGraphics::SymbolPicture(int suit, bool large) const {
    if (suit < 1 || suit > 4) return NoPicture();
    // Large symbols sit four slots after the small ones.
    return symbols_[suit - 1 + (large ? 4 : 0)];
}

bool SkinPicture(const QString& name, QPainter& painter, int x, int y) {
    // The pack is opened on every call; false means nothing was drawn.
    const auto pack = OpenPack(Latin(kGraphicsLibrary));
    if (!pack) return false;
    const QImage picture = pack->Picture(name);
    if (picture.isNull()) return false;
    painter.drawImage(x, y, picture);
    return true;
}

} // namespace zorvan
