/*
 * Shows a fixed-size modal notice with an attention sign, up to two lines of text and an optional
 * clickable link. ShowNotice first stores the texts in LastNotice, then the dialog reads them
 * there in FormShow on construction and on every show. LinkDialogWidth turns the measured text
 * widths into the client and button widths.
 */
#include "kit/notice.h"

#include "kit/dialog_button.h"
#include "kit/link_width.h"
#include "kit/word_text.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

namespace zorvan {
namespace {

// Left edge of the three labels, to the right of the 48-pixel sign; LinkDialogWidth adds the same
// 59.
constexpr int kLabelLeft = 59;

QFont NoticeFont(bool underline) {
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPixelSize(20);
    f.setBold(true);
    f.setUnderline(underline);
    return f;
}

// The attention sign of the dialog: a yellow triangle with an exclamation mark.
QPixmap AttentionPicture() {
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF tri[3] = {{24, 3}, {45, 44}, {3, 44}};
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(0xFF, 0xD8, 0x00));
    p.drawPolygon(tri, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(21.5, 15, 5, 18), 2, 2);
    p.drawEllipse(QPointF(24, 38), 3, 3);
    return pm;
}

} // namespace

// A function-local static, so the texts exist before any dialog and stay readable after it closes.
NoticeTexts& LastNotice() {
    static NoticeTexts texts;
    return texts;
}

TFormLink::TFormLink(QWidget* parent) : QDialog(parent) {
    // The dialog lives on ShowNotice's stack, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(Tr("Attention"));
    image1_ = new QLabel(this);
    image1_->setPixmap(AttentionPicture());
    image1_->setGeometry(5, 5, 48, 48);
    // Labels sit 16 pixels apart; only the third, the link, gets the underlined font.
    const int tops[3] = {5, 21, 37};
    QLabel** labels[3] = {&label1_, &label2_, &label3_};
    for (int i = 0; i < 3; ++i) {
        *labels[i] = new QLabel(this);
        (*labels[i])->setFont(NoticeFont(i == 2));
        (*labels[i])->move(kLabelLeft, tops[i]);
    }
    label3_->setStyleSheet(QStringLiteral("color: #0000FF"));
    label3_->setCursor(Qt::PointingHandCursor);
    label3_->installEventFilter(this);
    ok_ = DialogButton(Tr("Ok"), this);
    ok_->setFont(NoticeFont(false));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    FormShow();
}

void TFormLink::FormShow() {
    const NoticeTexts& t = LastNotice();
    const QFontMetrics plain(NoticeFont(false));
    const QFontMetrics link(NoticeFont(true));
    const LinkDialogWidths w =
        LinkDialogWidth(plain.horizontalAdvance(t.line1), plain.horizontalAdvance(t.line2),
                        link.horizontalAdvance(t.link));
    const QString* texts[3] = {&t.line1, &t.line2, &t.link};
    QLabel* labels[3] = {label1_, label2_, label3_};
    for (int i = 0; i < 3; ++i) {
        labels[i]->setText(*texts[i]);
        labels[i]->adjustSize();
        // An empty text hides its label, while its space is kept.
        labels[i]->setVisible(!texts[i]->isEmpty());
    }
    ok_->setGeometry(5, 58, w.button, 27);
    // The height is fixed at 90: the button's top 58, its height 27 and a margin of 5.
    setFixedSize(w.client, 58 + 27 + 5);
}

void TFormLink::showEvent(QShowEvent* event) {
    // Texts may have changed since construction, so the sizes are computed again before each show.
    FormShow();
    QDialog::showEvent(event);
}

bool TFormLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label3_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Only a left-button release on the link label opens its text as a URL; returning true
        // consumes the event.
        QDesktopServices::openUrl(QUrl::fromUserInput(label3_->text()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowNotice(const QString& line1, const QString& line2, const QString& link) {
    // Stored before the QApplication check, so LastNotice holds the texts even when no dialog can
    // be shown.
    LastNotice() = {line1, line2, link};
    if (!qApp) return;
    TFormLink dialog(QApplication::activeWindow());
    dialog.exec();
}

} // namespace zorvan
