/*
 * Builds a profile page with a framed 200 by 250 picture beside selectable, word-wrapped text,
 * either for the own profile or for the president's. The own kind adds an edit button under the
 * text, and the president's kind adds a heading above it. Each kind stores its widgets in the
 * matching AccountControls fields. Show draws the picture from the JPEG bytes and the sex, and
 * shows the profile text only when it was read.
 */
#include "kit/dialog_button.h"
#include "kit/word_text.h"
#include "online/account_pages.h"
#include "online/form_acc.h"
#include "storage/words.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvan {

AccountProfilePage::AccountProfilePage(Settings& settings, AccountControls& controls, bool own)
    : own_(own) {
    auto* layout = new QHBoxLayout(this);
    picture_ = new QLabel(this);
    picture_->setFixedSize(200, 250);
    picture_->setFrameShape(QFrame::Box);
    layout->addWidget(picture_, 0, Qt::AlignTop);
    text_ = new QLabel(this);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* right = new QVBoxLayout;
    right->addWidget(text_, 1);
    layout->addLayout(right, 1);
    if (own) {
        controls.ImageOwn = picture_;
        controls.LabelOwnInfo = text_;
        edit_ = controls.ButtonEditInfo = DialogButton(settings, QString(), this);
        right->addWidget(edit_, 0, Qt::AlignRight);
    } else {
        controls.ImagePresident = picture_;
        controls.LabelPresidentInfo = text_;
        president_ = new QLabel(this);
        right->insertWidget(0, president_);
    }
    Caption();
}

void AccountProfilePage::Caption() {
    // Only one of the two widgets exists, depending on the kind chosen at construction, so each is
    // checked for null.
    if (edit_) edit_->setText(WordText(W::UpdateInfo));
    if (president_) president_->setText(WordText(W::PresidentOfTheOrder));
}

QString AccountProfilePage::Title() const {
    return WordText(own_ ? W::AboutMe : W::President);
}

void AccountProfilePage::Show(const TInfo14& info, const std::string* jpeg, char sex, bool read) {
    // The picture is drawn even when read is false; only the text falls back to the no-connection
    // word.
    picture_->setPixmap(QPixmap::fromImage(AccountPicture(jpeg, sex)));
    text_->setText(read ? ProfileText(info) : WordText(W::NoConnect));
}

} // namespace zorvan
