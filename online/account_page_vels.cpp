/*
 * Builds the Vels page: a coin picture, the balance in a larger bold font, refresh and refill
 * buttons, and a recipient field and amount box for a transfer. The widgets are stored in
 * AccountControls. The page itself only captions them, shows the session's balance and enables
 * them while signed in.
 */
#include "kit/builtin_resources.h"
#include "kit/dialog_button.h"
#include "kit/word_text.h"
#include "online/account_pages.h"
#include "online/account_session.h"
#include "storage/words.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace zorvan {

AccountVelsPage::AccountVelsPage(Settings& settings, AccountControls& controls) : c_(controls) {
    auto* grid = new QGridLayout(this);
    auto* coin = new QLabel(this);
    coin->setPixmap(QPixmap::fromImage(BuiltinPicture(QStringLiteral("GVels128"))));
    grid->addWidget(coin, 0, 0, 2, 1);
    c_.LabelBalance = new QLabel(this);
    QFont big = c_.LabelBalance->font();
    // The font is one and a half times the label's default point size and bold, so a 10-point font
    // becomes 15.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    c_.LabelBalance->setFont(big);
    grid->addWidget(c_.LabelBalance, 0, 1, 1, 2);
    c_.ButtonVels = DialogButton(settings, QString(), this);
    c_.ButtonRefill = DialogButton(settings, QString(), this);
    grid->addWidget(c_.ButtonVels, 1, 1);
    grid->addWidget(c_.ButtonRefill, 1, 2);
    transferTo_ = new QLabel(this);
    grid->addWidget(transferTo_, 2, 0);
    c_.EditRecipient = new QLineEdit(this);
    // The recipient is limited to at most 12 characters.
    c_.EditRecipient->setMaxLength(12);
    grid->addWidget(c_.EditRecipient, 2, 1, 1, 2);
    c_.SpinAmount = new QSpinBox(this);
    // Amounts run from 0 to one billion. The suffix set in Caption shows, for example, "50 "
    // followed by the Vels word.
    c_.SpinAmount->setRange(0, 1000000000);
    grid->addWidget(c_.SpinAmount, 3, 1);
    c_.ButtonTransfer = DialogButton(settings, QString(), this);
    grid->addWidget(c_.ButtonTransfer, 3, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    Caption();
}

QString AccountVelsPage::Title() const {
    return WordText(W::Vels);
}

void AccountVelsPage::Caption() {
    c_.ButtonVels->setText(WordText(W::Refresh));
    c_.ButtonRefill->setText(WordText(W::Refill));
    transferTo_->setText(WordText(W::TransferTo));
    c_.SpinAmount->setSuffix(QLatin1Char(' ') + WordText(W::Vels));
    c_.ButtonTransfer->setText(WordText(W::Transfer));
}

void AccountVelsPage::Show(const AccountSession& session, bool balanceRead) {
    const bool in = session.LoggedIn();
    const QString vels = WordText(W::Vels) + QStringLiteral(": ");
    // Three cases: signed out shows only the not-logged-in text; signed in without a read balance
    // shows the heading with no connection; otherwise the heading is followed by R04.
    c_.LabelBalance->setText(!in            ? WordText(W::NotLoggedIn)
                             : !balanceRead ? vels + WordText(W::NoConnect)
                                            : vels + QString::number(session.user.R04));
    // The refresh, refill and transfer controls can be used only while signed in.
    for (QWidget* w : std::initializer_list<QWidget*>{
             c_.ButtonVels, c_.ButtonRefill, c_.EditRecipient, c_.SpinAmount, c_.ButtonTransfer})
        w->setEnabled(in);
}

} // namespace zorvan
