/*
 * Builds the "Our games" dialog: a refresh button and four clickable tiles whose names, pictures
 * and links come from a document fetched through the `WebFetch` it is given. FillTiles drops the
 * old tiles, fetches and reads the document with the dialog's own random generator, fetches each
 * tile's picture and redraws all four. The event filter turns hover and clicks into redraws, a
 * refetch from the refresh button, or opening a tile's link through OpenLink. Every position
 * depends on the frame's header style and comes from kPlaces.
 */
#include "extras/form_adv.h"

#include "kit/builtin_resources.h"
#include "kit/font_roles.h"
#include "kit/paint_util.h"
#include "kit/sound_player.h"
#include "kit/word_text.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace zorvan {
namespace {

// Size of each tile label; DrawTile centres the name between x 60 and 390 of it.
constexpr QSize kTile(391, 81);

// Where the tiles and the Ok button stand in each grey header style (style 3 as designed).
struct AdvPlaces {
    // client is the dialog height, panel the panel top handed to the frame design, firstTile the
    // top of the first tile, ok the top of the Ok button.
    int client, panel, firstTile, ok;
};
// Indexed by Style() - 1, and the purple design always takes the last entry; style 2, for example,
// puts the tiles at 90, 175, 260 and 345 and Ok at 440 in a dialog 470 high.
constexpr AdvPlaces kPlaces[3] = {{455, 55, 70, 420}, {470, 72, 90, 440}, {500, 97, 110, 465}};
// Distance between tile tops: 81 pixels of tile and a 4-pixel gap.
constexpr int kTileStep = 85;

// The skin header and ribbon overlay names carry the language code, so each language has its own
// pictures; the panel tops are copied from kPlaces so that the frame and the tiles agree.
FrameDesign AdvDesign(const Settings& s) {
    const QString language = FrameLanguageCode(s);
    FrameDesign d;
    d.header = QRect(5, 0, 280, 48);
    d.headerHeights[0] = 48;
    d.headerHeights[1] = 64;
    d.headerHeights[2] = 90;
    d.skinHeader = QStringLiteral("OurGames") + language;
    d.caption = QStringLiteral("GCap280");
    d.title = Tr(W::OurGames).toUpper();
    d.ribbon = QStringLiteral("GLenta280x090");
    d.ribbonOverlay = QStringLiteral("GFormAdv") + language;
    for (int k = 0; k < 3; ++k)
        d.panelTops[k] = kPlaces[k].panel;
    d.background = QStringLiteral("GFormAdv");
    d.iconStrip = QStringLiteral("GIcon48Adv");
    d.iconFrames = 10;
    d.icons = {QPoint(290, 10)};
    return d;
}

} // namespace

// The seed goes into rng_, which is handed to ReadAdvTiles; a fixed seed makes the reading
// repeatable for tests.
TFormAdv::TFormAdv(Settings& settings, std::string documentAddress, WebFetch fetch, QWidget* parent,
                   unsigned seed)
    : TDialogFrame(settings, AdvDesign(settings), parent),
      OpenLink([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      address_(std::move(documentAddress)), fetch_(std::move(fetch)), rng_(seed) {
    setWindowTitle(Tr(W::Advertising));
    const AdvPlaces places = Purple() ? kPlaces[2] : kPlaces[Style() - 1];
    setFixedSize(401, places.client);
    if (!Purple()) PaintGreyHeader(); // the stripe needs the final width
    Image1 = new QLabel(this);
    Image1->setGeometry(290, 5, 48, 48);
    Image1->setPixmap(QPixmap::fromImage(BuiltinPicture(QStringLiteral("AdvGiftR"))));
    Image1->setVisible(!Purple());
    Image2 = new QLabel(this);
    Image2->setGeometry(345, 2, 51, 51);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->installEventFilter(this);
    // The refresh button gets its resting face before the first fetch.
    DrawRefresh(false);
    // The dialog filters each tile's events, so enter, leave, press and release reach eventFilter.
    for (int i = 0; i < 4; ++i) {
        ImageAdv[i] = new QLabel(this);
        ImageAdv[i]->setGeometry(QRect(QPoint(5, places.firstTile + i * kTileStep), kTile));
        ImageAdv[i]->setCursor(Qt::PointingHandCursor);
        ImageAdv[i]->installEventFilter(this);
    }
    Button1 = MakeOk(QRect(5, places.ok, 391, 30), 20);
    // The fetch runs synchronously in the constructor, so exec starts only after the document and
    // pictures have arrived or failed.
    FillTiles();
}

// Without tiles every index shows the "No Connect" text; with tiles the index is not checked, so
// it must be 0..3.
QString TFormAdv::TileName(int index) const {
    if (!tiles_) return Tr(W::NoConnect);
    return QString::fromUtf8((*tiles_)[static_cast<size_t>(index)].name);
}

void TFormAdv::FillTiles() {
    // The old tiles and pictures are dropped first, so a failed refetch shows "No Connect" and no
    // pictures instead of the previous games.
    tiles_.reset();
    pictures_ = {};
    for (int i = 0; i < 4; ++i)
        DrawTile(i, 1, false);
    // A missing fetch function counts as a failed fetch.
    const std::optional<std::string> document = fetch_ ? fetch_(address_) : std::nullopt;
    if (document) tiles_ = ReadAdvTiles(*document, rng_);
    if (tiles_) {
        for (size_t i = 0; i < 4; ++i) {
            const std::string& address = (*tiles_)[i].picture;
            // A picture that cannot be had leaves the tile with its bar and name.
            if (address.empty()) continue;
            // fetch_ is non-null here, because tiles_ can only have been set after a fetch; an
            // image that fails to load stays null and DrawTile skips it.
            if (const std::optional<std::string> png = fetch_(address))
                pictures_[i].loadFromData(reinterpret_cast<const uchar*>(png->data()),
                                          static_cast<int>(png->size()));
        }
    }
    // The second pass draws the names and any pictures just loaded.
    for (int i = 0; i < 4; ++i)
        DrawTile(i, 1, false);
}

// Paints onto a copy of the background under the tile so it blends with the frame: the bar
// picture, the picture at (20,16) or (21,17) when pressed, then the name in red, fitted to the 330
// pixels between x 60 and 390.
void TFormAdv::DrawTile(int index, int bar, bool pressed) {
    QLabel* tile = ImageAdv[static_cast<size_t>(index)];
    QImage face = BackgroundUnder(tile->geometry());
    QPainter p(&face);
    p.drawImage(0, 0, BuiltinPicture(QStringLiteral("AdvBar%1").arg(bar)));
    const QImage& picture = pictures_[static_cast<size_t>(index)];
    if (!picture.isNull()) p.drawImage(pressed ? QPoint(21, 17) : QPoint(20, 16), picture);
    const FittedText name = Fit(TileName(index), RoleFont(Options(), "serif", 20, true), 390 - 60);
    p.setFont(name.font);
    p.setPen(QColor(0xFF, 0x00, 0x00));
    CentreText(p, name.text, 60, 390, 31);
    p.end();
    tile->setPixmap(QPixmap::fromImage(face));
}

void TFormAdv::DrawRefresh(bool hot) {
    QImage face = BackgroundUnder(Image2->geometry());
    QPainter p(&face);
    p.drawImage(0, 0, BuiltinPicture(hot ? QStringLiteral("AdvButG") : QStringLiteral("AdvButR")));
    p.end();
    Image2->setPixmap(QPixmap::fromImage(face));
}

// Refresh button: Enter and Leave light and dim it, and a release refetches. Tile: Enter and
// release draw bar 2, Leave bar 1, and a press draws bar 2 with the shifted picture. Events always
// go on to the base filter.
bool TFormAdv::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == Image2) {
        if (type == QEvent::Enter || type == QEvent::Leave) DrawRefresh(type == QEvent::Enter);
        if (type == QEvent::MouseButtonRelease) FillTiles();
        return TDialogFrame::eventFilter(watched, event);
    }
    for (int i = 0; i < 4; ++i) {
        if (watched != ImageAdv[static_cast<size_t>(i)]) continue;
        // A release draws bar 2 unshifted because the mouse is still over the tile.
        if (type == QEvent::Enter || type == QEvent::MouseButtonRelease) DrawTile(i, 2, false);
        if (type == QEvent::Leave) DrawTile(i, 1, false);
        if (type == QEvent::MouseButtonPress) DrawTile(i, 2, true);
        if (type == QEvent::MouseButtonRelease) {
            Firework(Options().SaluteButtons);
            // With no tiles or an empty link nothing opens, but the firework still plays.
            const std::string& link = tiles_ ? (*tiles_)[static_cast<size_t>(i)].link : "";
            if (!link.empty()) OpenLink(QUrl(QString::fromUtf8(link)));
        }
    }
    return TDialogFrame::eventFilter(watched, event);
}

void ShowOurGames(Settings& settings, const std::string& documentAddress, WebFetch fetch,
                  QWidget* parent) {
    // The sound starts before the dialog is built, and the constructor already does the fetching.
    PlaySoundEffect(QStringLiteral("WOpenFo"), false);
    TFormAdv dialog(settings, documentAddress, std::move(fetch), parent);
    dialog.exec();
}

} // namespace zorvan
