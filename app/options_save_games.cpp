/*
 * Builds the tab for recording matches as animated pictures: an on switch, a choice of what is
 * recorded, and a frame delay in milliseconds. Recording can be turned on only in window mode 1,
 * and the other two controls are enabled only while it is on. ShowWindowMode reapplies both rules
 * from the record and is public.
 */
#include "app/options_pages.h"
#include "kit/word_text.h"
#include "storage/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zorvan {

SaveGamesPage::SaveGamesPage(OptionsContext& context) : OptionsPage(context) {
    OptionsControls& c = controls();
    auto* v = new QVBoxLayout(this);
    c.CheckBoxSG1 = new QCheckBox(this);
    Named(c.CheckBoxSG1, "CheckBoxSG1");
    c.ComboBoxSG1 = new QComboBox(this);
    Named(c.ComboBoxSG1, "ComboBoxSG1");
    // Two blank items that Caption names later: index 0 is the main window only, index 1 the
    // screen contents.
    c.ComboBoxSG1->addItem(QString());
    c.ComboBoxSG1->addItem(QString());
    auto* row = new QHBoxLayout;
    c.SpinEditSG1 = new QSpinBox(this);
    Named(c.SpinEditSG1, "SpinEditSG1");
    c.SpinEditSG1->setRange(10, 5000);
    delayLabel_ = new QLabel(this);
    row->addWidget(c.SpinEditSG1);
    row->addWidget(delayLabel_, 1);
    v->addWidget(c.CheckBoxSG1);
    v->addWidget(c.ComboBoxSG1);
    v->addLayout(row);
    v->addStretch(1);
    connect(c.CheckBoxSG1, &QCheckBox::toggled, this, [this](bool on) {
        if (Filling()) return;
        // Checking the box in another window mode stores false, and the two controls stay
        // disabled.
        settings().SaveGamesAsGif = on && settings().WindowMode == 1;
        controls().ComboBoxSG1->setEnabled(settings().SaveGamesAsGif);
        controls().SpinEditSG1->setEnabled(settings().SaveGamesAsGif);
    });
    connect(c.ComboBoxSG1, &QComboBox::currentIndexChanged, this, [this](int i) {
        // GifSource counts from 1, so index 0 stores 1.
        if (!Filling() && i >= 0) settings().GifSource = i + 1;
    });
    connect(c.SpinEditSG1, &QSpinBox::valueChanged, this, [this](int ms) {
        if (!Filling()) settings().GifFrameDelay = ms;
    });
}

QString SaveGamesPage::Title() const {
    return WordText(W::SaveGames);
}

void SaveGamesPage::Caption() {
    OptionsControls& c = controls();
    c.CheckBoxSG1->setText(WordText(W::SaveGamesAsGifs));
    c.ComboBoxSG1->setItemText(0, WordText(W::SaveMainWindowOnly));
    c.ComboBoxSG1->setItemText(1, WordText(W::SaveScreenContents));
    delayLabel_->setText(WordText(W::FrameDelay));
}

void SaveGamesPage::Fill() {
    ShowWindowMode();
    // A stored source outside 1..2 is clamped first; for example, 0 shows index 0 and 7 shows
    // index 1.
    controls().ComboBoxSG1->setCurrentIndex(std::clamp(settings().GifSource, 1, 2) - 1);
    controls().SpinEditSG1->setValue(settings().GifFrameDelay);
}

void SaveGamesPage::ShowWindowMode() {
    // Without the scope, setChecked would run the toggle handler, which could clear
    // SaveGamesAsGif.
    const FillingScope filling(context_);
    OptionsControls& c = controls();
    const Settings& s = settings();
    c.CheckBoxSG1->setChecked(s.SaveGamesAsGif);
    c.CheckBoxSG1->setEnabled(s.WindowMode == 1);
    c.ComboBoxSG1->setEnabled(s.SaveGamesAsGif);
    c.SpinEditSG1->setEnabled(s.SaveGamesAsGif);
}

} // namespace zorvan
