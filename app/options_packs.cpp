/*
 * Builds the packs tab: nine download buttons for the optional files in a three-by-three grid, and
 * a two-item choice of where the radio's station list is read from. Each button is stored in
 * PackButtons, paired with its file name.
 */
#include "app/form_options.h"
#include "app/options_pages.h"
#include "kit/dialog_button.h"
#include "kit/word_text.h"
#include "storage/settings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorvan {

PacksPage::PacksPage(OptionsContext& context) : OptionsPage(context) {
    OptionsControls& c = controls();
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    static const char* const kDllCaptions[] = {"Cards06A", "Cards06B",   "Cards06C",
                                               "BackG03",  "Calendar01", "Radio.rad",
                                               "Radio02",  "CVoice3",    "CGraph1"};
    for (int i = 0; i < 9; ++i) {
        auto* b = DialogButton(settings(), QString::fromLatin1(kDllCaptions[i]), this);
        b->setObjectName(QStringLiteral("DLL%1").arg(i + 1));
        b->setToolTip(QString::fromLatin1(kOptionalFiles[i]));
        // Button i sits in row i / 3, column i % 3, so DLL4 (i = 3) starts the second row.
        grid->addWidget(b, i / 3, i % 3);
        c.PackButtons.push_back({b, kOptionalFiles[i]});
    }
    v->addLayout(grid);
    radioList_ = new QGroupBox(this);
    AddRadioItems(radioList_, QStringLiteral("RGRadio"), 2, c.RGRadio, [this](int i) {
        // Item 0 means from the server and item 1 from disk; Fill checks the same item back.
        settings().RadioListFromServer = i == 0;
        Effect(OptionEffect::RadioList);
    });
    v->addWidget(radioList_);
    v->addStretch(1);
}

QString PacksPage::Title() const {
    return QStringLiteral("DLL");
}

void PacksPage::Caption() {
    radioList_->setTitle(WordText(W::ReadingRadioList));
    controls().RGRadio[0]->setText(WordText(W::FromServer));
    controls().RGRadio[1]->setText(WordText(W::FromDisk));
}

void PacksPage::Fill() {
    controls().RGRadio[settings().RadioListFromServer ? 0 : 1]->setChecked(true);
}

} // namespace zorvan
