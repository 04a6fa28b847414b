#include "table/window_support.h"

#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/sound_player.h"

#include <QPainter>

namespace zorvan {
namespace {

// A stand-in card for a build without the generated pictures.
QImage PlainCard(QSize size, QColor colour) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Class 1 cards are 69 × 94 and the others 146 × 198. A turned back is transposed, giving 94 × 69
// for class 1.
QSize PictureSize(int cardClass, bool turned) {
    QSize size = cardClass == 1 ? QSize(69, 94) : QSize(146, 198);
    if (turned) size.transpose();
    return size;
}

} // namespace

void PrepareTablePictures(CardGraphics& pictures, bool purple, int cardClass, int clientWidth,
                          int clientHeight, qreal ratio) {
    pictures.SetSizeClass(cardClass);
    // The client size is given in screen pixels, and a large background is asked for at any ratio
    // other than 1.
    pictures.SetClientSize(DeviceRect(QRect(0, 0, clientWidth, clientHeight), ratio).size());
    pictures.SetLargeBackground(ratio != 1);
    pictures.LoadDeck();
    pictures.ChooseBack();
    pictures.LoadBackground(purple);
}

void Sfx(std::string_view name, bool wait) {
    PlaySoundEffect(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), wait);
}

void SpeakCardName(Card card) {
    SpeakCard(card, false);
}

QImage NamedPicture(const QString& name) {
    return BuiltinPicture(name);
}

QImage CardFace(const CardGraphics& pictures, Card card) {
    const QImage& pic = pictures.FacePicture(card);
    return pic.isNull() ? PlainCard(PictureSize(pictures.SizeClass(), false), Qt::white) : pic;
}

QImage CardBack(const CardGraphics& pictures, bool turned) {
    const QImage& pic = pictures.ChosenBackPicture(turned);
    return pic.isNull()
               ? PlainCard(PictureSize(pictures.SizeClass(), turned), QColor(0x20, 0x30, 0xA0))
               : pic;
}

QImage TableBackground(const CardGraphics& pictures, int width, int height, qreal ratio) {
    QImage felt = pictures.Background();
    if (felt.isNull()) {
        QImage plain = DeviceImage(QSize(width, height), ratio);
        plain.fill(pictures.WindowColour());
        return plain;
    }
    const QSize device = DeviceRect(QRect(0, 0, width, height), ratio).size();
    // A background of any other size is stretched to the client's screen pixels, ignoring aspect.
    // The ratio set afterwards makes it paint at the layout size.
    if (felt.size() != device)
        felt = felt.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    felt = felt.convertToFormat(QImage::Format_RGB32);
    felt.setDevicePixelRatio(ratio);
    return felt;
}

} // namespace zorvan
