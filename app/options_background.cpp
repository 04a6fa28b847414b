/*
 * Builds the options page for the table background: a list of ten background kinds, a list of
 * seven colours and a download button for the optional background pack. Caption writes the item
 * texts in the current language, and Fill shows the stored settings. Changed stores the user's
 * choice, tests that the background loads, and shows the result again inside a FillingScope so
 * that this does not re-enter Changed.
 */
#include "app/form_options.h"
#include "app/options_pages.h"
#include "kit/dialog_button.h"
#include "kit/picture_sources.h"
#include "kit/word_text.h"
#include "storage/settings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvan {

BackgroundPage::BackgroundPage(OptionsContext& context) : OptionsPage(context) {
    OptionsControls& c = controls();
    auto* v = new QVBoxLayout(this);
    group_ = new QGroupBox(this);
    auto* gl = new QHBoxLayout(group_);
    c.ComboBoxBG1 = new QComboBox(group_);
    c.ComboBoxBG2 = new QComboBox(group_);
    Named(c.ComboBoxBG1, "ComboBoxBG1");
    Named(c.ComboBoxBG2, "ComboBoxBG2");
    // The items start empty and get their texts from Caption, so these counts must match Caption's
    // loops and Fill's clamps.
    for (int i = 0; i < 10; ++i)
        c.ComboBoxBG1->addItem(QString());
    for (int i = 0; i < 7; ++i)
        c.ComboBoxBG2->addItem(QString());
    gl->addWidget(c.ComboBoxBG1);
    gl->addWidget(c.ComboBoxBG2);
    v->addWidget(group_);
    auto* b = DialogButton(settings(), QStringLiteral("BackG03"), this);
    b->setObjectName(QStringLiteral("Download3"));
    // Registered in PackButtons together with the pack it downloads, kOptionalFiles[3].
    c.PackButtons.push_back({b, kOptionalFiles[3]});
    v->addWidget(b, 0, Qt::AlignLeft);
    v->addStretch(1);
    connect(c.ComboBoxBG1, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    connect(c.ComboBoxBG2, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
}

// A background whose pack cannot be read falls back to the plain green one.
void BackgroundPage::Changed() {
    // Index changes made by code while Filling() is true, such as the re-show below, are ignored
    // here.
    if (Filling()) return;
    OptionsControls& c = controls();
    Settings& s = settings();
    // The kind is stored 1-based (list item 0 is kind 1) and the colour 0-based.
    s.BackgroundKind = c.ComboBoxBG1->currentIndex() + 1;
    s.BackgroundColour = c.ComboBoxBG2->currentIndex();
    // With main menu design 1 the choice is stored without trying to load it.
    if (s.MainMenuDesign == 1) return;
    // A temporary CardGraphics on the current settings tries the new background and passes its
    // messages to Notice.
    CardGraphics g(s);
    g.SetNotice([this](const QString& text) { Notice(text); });
    if (!g.LoadBackground(false)) {
        s.BackgroundKind = 2;
        s.BackgroundColour = 0;
    }
    {
        // Brings the lists back in step with the settings, which differ after a fallback; the
        // scope keeps these setCurrentIndex calls from re-entering Changed.
        const FillingScope filling(context_);
        c.ComboBoxBG1->setCurrentIndex(s.BackgroundKind - 1);
        c.ComboBoxBG2->setCurrentIndex(s.BackgroundColour);
    }
    Effect(OptionEffect::Background);
}

QString BackgroundPage::Title() const {
    return WordText(W::BgPage);
}

void BackgroundPage::Caption() {
    OptionsControls& c = controls();
    group_->setTitle(WordText(W::Background));
    for (int i = 0; i < 10; ++i)
        c.ComboBoxBG1->setItemText(i, WordText(NthWord(W::Sun, i)));
    static const W kColours[] = {W::Green,     W::Red,      W::Orang, W::Yellow,
                                 W::LightBlue, W::DarkBlue, W::Violet};
    for (int i = 0; i < 7; ++i)
        c.ComboBoxBG2->setItemText(i, WordText(kColours[i]));
}

void BackgroundPage::Fill() {
    // Out-of-range settings are clamped: kind 0 shows as the first item and kind 12 as the tenth,
    // and colour 9 shows as the seventh.
    controls().ComboBoxBG1->setCurrentIndex(std::clamp(settings().BackgroundKind, 1, 10) - 1);
    controls().ComboBoxBG2->setCurrentIndex(std::clamp(settings().BackgroundColour, 0, 6));
}

} // namespace zorvan
