/*
 * Builds the game tab: an ordered-mode switch, a two-item group whose meaning depends on that
 * switch, and a two-item computer-level group. The shared group writes LongMatch in ordered mode
 * and AllGames otherwise, so CaptionMatchKind must retitle and recheck it whenever OrderMode
 * changes. The level is not kept in the settings record. It is read from and written to the level
 * file, and ShowLevel re-reads that file to show what is saved.
 */
#include "app/options_pages.h"
#include "kit/word_text.h"
#include "storage/computer_level.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorvan {

GamePage::GamePage(OptionsContext& context, const std::filesystem::path& levelFile)
    : OptionsPage(context), levelFile_(levelFile) {
    OptionsControls& c = controls();
    auto* v = new QVBoxLayout(this);
    main_ = new QGroupBox(this);
    auto* ml = new QVBoxLayout(main_);
    c.CheckBox8 = new QCheckBox(main_);
    Named(c.CheckBox8, "CheckBox8");
    ml->addWidget(c.CheckBox8);
    v->addWidget(main_);
    c.RadioGroup3 = TwoItems(v, "RadioGroup3", c.RadioGroup3Items, [this](int i) {
        // "To play" / "Long" is the first item.
        if (settings().OrderMode)
            settings().LongMatch = i == 0;
        else
            settings().AllGames = i == 0;
    });
    // Item 1 is strong; item 0 and any other index are standard.
    c.RadioGroupLevel = TwoItems(v, "RadioGroupLevel", c.RadioLevel, [this](int i) {
        const ComputerLevel level = i == 1 ? ComputerLevel::kStrong : ComputerLevel::kStandard;
        // On a failed write the buttons are reset from the file under FillingScope, so the
        // re-check does not call this lambda again, and no Computer effect is sent.
        if (!WriteComputerLevel(levelFile_, level)) {
            // The choice shown is always the one the computer will play by.
            ShowLevel();
            Notice(WordText(W::DiskWriteError));
            return;
        }
        Effect(OptionEffect::Computer);
    });
    v->addStretch(1);
    connect(c.CheckBox8, &QCheckBox::toggled, this, [this](bool on) {
        // Fill's setChecked runs while filling is set, so this returns before writing the record
        // back.
        if (Filling()) return;
        settings().OrderMode = on;
        // Recaptions the shared group and checks the item stored for the new mode. For example,
        // OrderMode on with LongMatch false checks item 1, Short.
        CaptionMatchKind();
    });
}

// Two radio buttons in a group; `chosen` hears the item the user turns on.
QGroupBox* GamePage::TwoItems(QVBoxLayout* page, const char* name,
                              std::vector<QRadioButton*>& items, std::function<void(int)> chosen) {
    auto* box = new QGroupBox(this);
    box->setObjectName(QString::fromLatin1(name));
    AddRadioItems(box, box->objectName(), 2, items, std::move(chosen));
    page->addWidget(box);
    return box;
}

QString GamePage::Title() const {
    return WordText(W::Game);
}

void GamePage::Caption() {
    OptionsControls& c = controls();
    main_->setTitle(WordText(W::Main));
    c.CheckBox8->setText(WordText(W::OrderedZorvan));
    c.RadioGroupLevel->setTitle(WordText(W::ComputerPlayer));
    c.RadioLevel[0]->setText(WordText(W::LevelStandard));
    c.RadioLevel[1]->setText(WordText(W::LevelStrong));
    CaptionMatchKind();
}

void GamePage::Fill() {
    controls().CheckBox8->setChecked(settings().OrderMode);
    CaptionMatchKind();
    ShowLevel();
}

// An ordered match is long or short; the other kind plays or skips the eralash.
void GamePage::CaptionMatchKind() {
    // Without the scope, the setChecked calls below would reach the radio callbacks and overwrite
    // LongMatch or AllGames.
    const FillingScope filling(context_);
    OptionsControls& c = controls();
    const Settings& s = settings();
    if (s.OrderMode) {
        c.RadioGroup3->setTitle(WordText(W::Duration));
        c.RadioGroup3Items[0]->setText(WordText(W::Long));
        c.RadioGroup3Items[1]->setText(WordText(W::Short));
        c.RadioGroup3Items[s.LongMatch ? 0 : 1]->setChecked(true);
    } else {
        c.RadioGroup3->setTitle(WordText(W::Eralash));
        c.RadioGroup3Items[0]->setText(WordText(W::ToPlay));
        c.RadioGroup3Items[1]->setText(WordText(W::Skip));
        c.RadioGroup3Items[s.AllGames ? 0 : 1]->setChecked(true);
    }
}

void GamePage::ShowLevel() {
    const FillingScope filling(context_);
    OptionsControls& c = controls();
    // An empty path disables the group, but the file is still read to pick the checked item.
    c.RadioGroupLevel->setEnabled(!levelFile_.empty());
    c.RadioLevel[ReadComputerLevel(levelFile_) == ComputerLevel::kStrong ? 1 : 0]->setChecked(true);
}

} // namespace zorvan
