/*
 * A modal dialog that shows a label and eight game buttons, each with an "ordered" mark, all built
 * from an OrderingDialog model. A click or digit key passes the number to the model's Press, and
 * the dialog is accepted only when Press returns true. Closing, Escape and the close button all go
 * through the model's CanClose. While Run's exec is active the dialog is held in a static pointer,
 * so ForcedClose can tell the model to give up and end the dialog from outside. The purple design
 * stretches a named background picture over the whole face.
 */
#include "table/form_zorvan.h"

#include "kit/font_roles.h"
#include "table/window_support.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace zorvan {
namespace {

// A QPointer becomes null by itself if the dialog is destroyed; Run also resets it after exec
// returns.
QPointer<TFormZorvan>& OpenDialog() {
    static QPointer<TFormZorvan> open;
    return open;
}

// ImageList1: picture 0 an empty box, picture 1 the box with a tick (the game was ordered).
QPixmap MarkPicture(bool ordered) {
    const QImage builtin =
        NamedPicture(ordered ? QStringLiteral("GMark1") : QStringLiteral("GMark0"));
    // A built-in picture is used when one exists; otherwise a 24 by 24 box is drawn, with a red
    // tick when the game was ordered.
    if (!builtin.isNull()) return QPixmap::fromImage(builtin);
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x00, 0x80), 2));
    p.setBrush(QColor(0xFF, 0xFF, 0xE1));
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
    if (ordered) {
        p.setPen(QPen(QColor(0xC0, 0x00, 0x00), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF tick[3] = {{6, 12}, {11, 18}, {21, 5}};
        p.drawPolyline(tick, 3);
    }
    return pm;
}

} // namespace

TFormZorvan::TFormZorvan(OrderingDialog& model, const Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      model_(model), purple_(settings.TableDesign == 1) {
    // Fixed layout: the label at the top and eight buttons 35 pixels apart from y = 40, so button
    // 8 spans 285..315 of the 325 height.
    setFixedSize(350, 325);
    setWindowTitle(Tr(model_.Caption()));
    if (purple_) {
        const QImage pic = NamedPicture(QStringLiteral("GFormZorvan"));
        // Owned by the dialog and deleted in the destructor; it stays null outside the purple
        // design or when the picture is missing.
        if (!pic.isNull()) background_ = new QImage(pic);
    }
    label1_ = new QLabel(Tr(model_.Label()), this);
    label1_->setGeometry(0, 8, 350, 25);
    label1_->setAlignment(Qt::AlignCenter);
    QFont lf = RoleFont(settings, "serif", 18, true);
    label1_->setFont(lf);
    label1_->setStyleSheet(purple_ ? QStringLiteral("color: #FFFF00")
                                   : QStringLiteral("color: #800080"));
    const QFont bf = RoleFont(settings, "decor", 16, true);
    for (int k = 1; k <= 8; ++k) {
        const int y = 40 + 35 * (k - 1);
        auto* b = new TVelCardsButton(this);
        b->setText(Tr(model_.ButtonCaption(k)));
        b->setGeometry(40, y, 300, 30);
        b->setFont(bf);
        // Buttons 1..6 get one style colour and buttons 7 and 8 another.
        StyleButton(settings, b, k <= 6 ? DRed : DOrang, Qt::white, Qt::yellow);
        b->SetGrayDis(true); // what was ordered already is greyed out
        b->setEnabled(model_.ButtonEnabled(k));
        connect(b, &QPushButton::clicked, this, [this, k] { ButtonClick(k); });
        buttons_[k] = b;
        marks_[k] = model_.MarkPicture(k) == 1;
        auto* mark = new QLabel(this);
        mark->setGeometry(10, y + 3, 24, 24);
        mark->setPixmap(MarkPicture(marks_[k]));
        // Mark labels sit 3 pixels below their button's top at x = 10; outside the purple design
        // they fill their background.
        if (!purple_) mark->setAutoFillBackground(true); // the dialog's face colour
        images_[k] = mark;
    }
}

TFormZorvan::~TFormZorvan() {
    delete background_;
}

void TFormZorvan::ButtonClick(int k) {
    // A press the model refuses leaves the dialog open.
    if (model_.Press(k)) accept();
}

void TFormZorvan::closeEvent(QCloseEvent* event) {
    if (model_.CanClose())
        event->accept();
    else
        event->ignore();
}

void TFormZorvan::keyPressEvent(QKeyEvent* event) {
    // The digit keys have consecutive Qt key codes, so Key_1 gives 1. Any other key goes to
    // QDialog, which lets Escape reach reject.
    const int k = event->key() - Qt::Key_0;
    if (k >= 1 && k <= OrderingDialog::kButtons)
        ButtonClick(k); // a greyed game's digit does nothing, as its button does
    else
        QDialog::keyPressEvent(event);
}

// Escape must not dismiss the dialog before an order either.
void TFormZorvan::reject() {
    if (model_.CanClose()) QDialog::reject();
}

void TFormZorvan::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // After showing, the dialog is centred on the parent's frame and lifted 25 pixels above its
    // centre.
    if (QWidget* p = parentWidget()) {
        const QRect pr = p->frameGeometry();
        move(pr.center().x() - frameGeometry().width() / 2,
             pr.center().y() - frameGeometry().height() / 2 - 25);
    }
}

void TFormZorvan::paintEvent(QPaintEvent* event) {
    // The background is stretched over the whole dialog before the base paint.
    if (background_) {
        QPainter p(this);
        p.drawImage(rect(), *background_);
    }
    QDialog::paintEvent(event);
}

int TFormZorvan::Run(OrderingDialog& model, const Settings& settings, QWidget* parent) {
    Sfx("WOpenFo", false);
    TFormZorvan dialog(model, settings, parent);
    // Recorded for ForcedClose only while exec blocks; the choice is read from the model after the
    // dialog has closed.
    OpenDialog() = &dialog;
    dialog.exec();
    OpenDialog() = nullptr;
    return dialog.Chosen();
}

void TFormZorvan::ForcedClose() {
    if (TFormZorvan* d = OpenDialog()) {
        // done() is called directly, bypassing reject's CanClose check, once the model has been
        // told of the forced close.
        d->model_.ForceClose();
        d->done(QDialog::Rejected);
    }
}

} // namespace zorvan
