#include "table/window_support.h"

#include "kit/builtin_resources.h"
#include "kit/font_roles.h"
#include "kit/notice.h"
#include "kit/picture_sources.h"
#include "kit/sound_player.h"

#include <QPainter>

#include <memory>

namespace zorvan {
namespace {

Settings*& SettingsSlot() {
    static Settings* settings = nullptr;
    return settings;
}

// The graphics store of the run, over the settings record.
std::unique_ptr<CardGraphics>& Graphics() {
    static std::unique_ptr<CardGraphics> graphics;
    return graphics;
}

CardGraphics& Store() {
    auto& g = Graphics();
    if (!g) {
        static Settings fallback;
        g = std::make_unique<CardGraphics>(SettingsSlot() ? *SettingsSlot() : fallback);
        g->SetNotice([](const QString& text) { ShowNotice(text); });
    }
    return *g;
}

// A stand-in card for a build without the generated pictures.
QImage PlainCard(QSize size, QColor colour) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

QSize PictureSize(int cardClass, bool turned) {
    QSize size = cardClass == 1 ? QSize(69, 94) : QSize(146, 198);
    if (turned) size.transpose();
    return size;
}

} // namespace

void SetWindowSettings(Settings* settings) {
    SettingsSlot() = settings;
    Graphics().reset();
    SoundPlayer::Instance().BindSettings(settings);
}

const Settings& WindowSettings() {
    static const Settings defaults;
    return SettingsSlot() ? *SettingsSlot() : defaults;
}

void PrepareTablePictures(int cardClass, int clientWidth, int clientHeight) {
    CardGraphics& g = Store();
    g.SetSizeClass(cardClass);
    g.SetClientSize(QSize(clientWidth, clientHeight));
    if (!g.LoadDeck() && SettingsSlot()) SettingsSlot()->CardStyle = 0;
    g.ChooseBack();
    g.LoadBackground(WindowSettings().TableDesign == 1);
}

void Sfx(std::string_view name, bool wait) {
    PlaySoundEffect(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), wait);
}

void SpeakCardName(Card card) {
    SpeakCard(card, false);
}

int FontHeight(int h, const char* family) {
    return FontSize(WindowSettings(), h, family);
}

QFont FamilyFont(const char* family, int pixelHeight, bool bold) {
    return RoleFace(WindowSettings(), family, pixelHeight, bold);
}

void StyleButton(TVelCardsButton* button, TColorSB colour, QColor text, QColor mouseText) {
    button->SetColorSB(colour);
    button->SetFontColor(text);
    button->SetColorMouse(mouseText);
    button->SetLightFont(true);
    button->SetNata(WindowSettings().NewButtons);
}

QImage NamedPicture(const QString& name) {
    return BuiltinPicture(name);
}

QImage CardFace(Card card) {
    const CardGraphics& g = Store();
    const QImage& pic = g.FacePicture(card);
    return pic.isNull() ? PlainCard(PictureSize(g.SizeClass(), false), Qt::white) : pic;
}

QImage CardBack(bool turned) {
    const CardGraphics& g = Store();
    const QImage& pic = g.ChosenBackPicture(turned);
    return pic.isNull() ? PlainCard(PictureSize(g.SizeClass(), turned), QColor(0x20, 0x30, 0xA0))
                        : pic;
}

bool DeckIsWide() {
    return Store().WideCards();
}

QImage TableBackground(int width, int height) {
    const CardGraphics& g = Store();
    QImage felt = g.Background();
    if (felt.isNull()) {
        QImage plain(width, height, QImage::Format_RGB32);
        plain.fill(g.WindowColour());
        return plain;
    }
    if (felt.size() != QSize(width, height))
        felt = felt.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return felt.convertToFormat(QImage::Format_RGB32);
}

} // namespace zorvan
