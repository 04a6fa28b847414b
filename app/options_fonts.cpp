/*
 * Builds the fonts options page: a list of four font roles, a font chooser and a scale spin box
 * that edit the chosen role, a button that restores every role to its default, and a warning
 * label. Each role is a pair of member pointers into Settings, so one set of handlers serves all
 * four roles. ShowRole copies the chosen role into the controls without writing anything back, and
 * the font and scale handlers store the user's changes into that role.
 */
#include "app/options_pages.h"
#include "kit/dialog_button.h"
#include "kit/word_text.h"
#include "storage/cp1251.h"
#include "storage/settings.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zorvan {
namespace {

// Points at one role's font name field and scale percentage field in Settings.
struct FontRole {
    std::string Settings::*name;
    int Settings::*scale;
};
const FontRole kRoles[4] = {{&Settings::FontLarge, &Settings::FontLargeScale},
                            {&Settings::FontSmall, &Settings::FontSmallScale},
                            {&Settings::FontSpecial1, &Settings::FontSpecial1Scale},
                            {&Settings::FontSpecial2, &Settings::FontSpecial2Scale}};

// The clamp makes -1 (no item chosen) read as the large-font role, and it keeps any index past 3
// out of kRoles.
const FontRole& ChosenRole(const QComboBox* roles) {
    return kRoles[std::clamp(roles->currentIndex(), 0, 3)];
}

} // namespace

FontsPage::FontsPage(OptionsContext& context) : OptionsPage(context) {
    OptionsControls& c = controls();
    auto* v = new QVBoxLayout(this);
    c.ComboBoxFont = new QComboBox(this);
    Named(c.ComboBoxFont, "ComboBoxFont");
    for (int i = 0; i < 4; ++i)
        c.ComboBoxFont->addItem(QString());
    c.FontComboBox1 = new QFontComboBox(this);
    Named(c.FontComboBox1, "FontComboBox1");
    auto* row = new QHBoxLayout;
    scaleLabel_ = new QLabel(this);
    c.SpinEdit1 = new QSpinBox(this);
    Named(c.SpinEdit1, "SpinEdit1");
    // The scale is a percentage from 50 to 150.
    c.SpinEdit1->setRange(50, 150);
    c.Button2 = DialogButton(settings(), QString(), this);
    Named(c.Button2, "Button2");
    row->addWidget(scaleLabel_);
    row->addWidget(c.SpinEdit1);
    row->addStretch(1);
    row->addWidget(c.Button2);
    warning_ = new QLabel(this);
    warning_->setWordWrap(true);
    warning_->setStyleSheet(QStringLiteral("color: #C00000;"));
    v->addWidget(c.ComboBoxFont);
    v->addWidget(c.FontComboBox1);
    v->addLayout(row);
    v->addWidget(warning_);
    v->addStretch(1);
    Connect();
}

void FontsPage::Connect() {
    OptionsControls& c = controls();
    // Switching roles only shows the new role; ShowRole writes nothing to the settings.
    connect(c.ComboBoxFont, &QComboBox::currentIndexChanged, this, [this](int) { ShowRole(); });
    connect(c.FontComboBox1, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        if (Filling()) return;
        // The family name is converted from UTF-8 to CP1251 before it is stored; ShowRole converts
        // it back with Cp1251Text.
        settings().*ChosenRole(controls().ComboBoxFont).name =
            Utf8ToCp1251(f.family().toStdString());
        Effect(OptionEffect::Fonts);
    });
    connect(c.SpinEdit1, &QSpinBox::valueChanged, this, [this](int value) {
        if (Filling()) return;
        settings().*ChosenRole(controls().ComboBoxFont).scale = value;
        Effect(OptionEffect::Fonts);
    });
    connect(c.Button2, &QPushButton::clicked, this, [this] {
        // A default-constructed Settings supplies the default names and scales, and all four roles
        // are reset, not only the one shown.
        const Settings defaults;
        for (const FontRole& r : kRoles) {
            settings().*r.name = defaults.*r.name;
            settings().*r.scale = defaults.*r.scale;
        }
        ShowRole();
        Effect(OptionEffect::Fonts);
    });
}

QString FontsPage::Title() const {
    return WordText(W::Fonts);
}

void FontsPage::Caption() {
    OptionsControls& c = controls();
    static const W kRoleNames[] = {W::LargeFont, W::SmallFont, W::SpecialFont, W::SpecialFont};
    for (int i = 0; i < 4; ++i)
        c.ComboBoxFont->setItemText(i, WordText(kRoleNames[i]) +
                                           (i >= 2 ? QStringLiteral(" %1").arg(i - 1) : QString()));
    scaleLabel_->setText(WordText(W::ScalePercent));
    c.Button2->setText(WordText(W::Default));
    warning_->setText(WordText(W::FontsWarning));
}

void FontsPage::Fill() {
    // Fill always starts on the large-font role.
    controls().ComboBoxFont->setCurrentIndex(0);
    ShowRole();
}

void FontsPage::ShowRole() {
    // Keeps the two writes below from running the font and scale handlers.
    const FillingScope filling(context_);
    OptionsControls& c = controls();
    const FontRole& r = ChosenRole(c.ComboBoxFont);
    c.FontComboBox1->setCurrentFont(QFont(Cp1251Text(settings().*r.name)));
    // QSpinBox clamps to its 50..150 range, so a stored 200 shows as 150 while the setting itself
    // stays 200.
    c.SpinEdit1->setValue(settings().*r.scale);
}

} // namespace zorvan
