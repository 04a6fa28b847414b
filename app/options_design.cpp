/*
 * Builds the design options page: two-item lists for the main menu and the game table, a four-item
 * list for auxiliary windows, and two salute check boxes. Each control writes its own setting as
 * soon as the user changes it, and some choices are refused when the optional graphics library is
 * missing. Caption writes all the texts. Fill maps the stored settings back to list items, and any
 * value it does not know shows as item 0.
 */
#include "app/form_options.h"
#include "app/options_pages.h"
#include "kit/picture_sources.h"
#include "kit/resource_pack.h"
#include "kit/word_text.h"
#include "storage/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvan {

DesignPage::DesignPage(OptionsContext& context) : OptionsPage(context) {
    OptionsControls& c = controls();
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    c.ComboBoxD1 = new QComboBox(this);
    c.ComboBoxD2 = new QComboBox(this);
    c.ComboBoxD3 = new QComboBox(this);
    Named(c.ComboBoxD1, "ComboBoxD1");
    Named(c.ComboBoxD2, "ComboBoxD2");
    Named(c.ComboBoxD3, "ComboBoxD3");
    for (int i = 0; i < 2; ++i)
        c.ComboBoxD1->addItem(QString()), c.ComboBoxD2->addItem(QString());
    for (int i = 0; i < 4; ++i)
        c.ComboBoxD3->addItem(QString());
    // Three captions go in column 0, beside the three lists placed in column 1 of the same rows.
    for (int i = 0; i < 3; ++i) {
        labels_[i] = new QLabel(this);
        grid->addWidget(labels_[i], i, 0);
    }
    grid->addWidget(c.ComboBoxD1, 0, 1);
    grid->addWidget(c.ComboBoxD2, 1, 1);
    grid->addWidget(c.ComboBoxD3, 2, 1);
    v->addLayout(grid);
    salute_ = new QGroupBox(this);
    auto* gl = new QHBoxLayout(salute_);
    c.CheckBoxD1 = new QCheckBox(salute_);
    c.CheckBoxD2 = new QCheckBox(salute_);
    Named(c.CheckBoxD1, "CheckBoxD1");
    Named(c.CheckBoxD2, "CheckBoxD2");
    gl->addWidget(c.CheckBoxD1);
    gl->addWidget(c.CheckBoxD2);
    v->addWidget(salute_);
    v->addStretch(1);
    Connect();
}

void DesignPage::Connect() {
    OptionsControls& c = controls();
    connect(c.ComboBoxD1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (Filling() || i < 0) return;
        // Item 1 sets MainMenuDesign to 1 only when the graphics library is present; in every
        // other case 0 is stored.
        settings().MainMenuDesign = i == 1 && OptionalFilePresent(kGraphicsLibrary) ? 1 : 0;
        Effect(OptionEffect::Background);
    });
    connect(c.ComboBoxD2, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The item index is stored as TableDesign directly, with no check for the graphics
        // library.
        if (!Filling() && i >= 0) settings().TableDesign = i;
    });
    connect(c.ComboBoxD3, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!Filling() && i >= 0) AuxDesignChosen(i);
    });
    connect(c.CheckBoxD1, &QCheckBox::toggled, this, [this](bool on) {
        if (!Filling()) settings().SaluteButtons = on;
    });
    connect(c.CheckBoxD2, &QCheckBox::toggled, this, [this](bool on) {
        if (!Filling()) settings().SaluteCards = on;
    });
}

// The three grey looks are built in; the purple one needs the graphics pack, and without it
// every design goes back to its first look.
void DesignPage::AuxDesignChosen(int item) {
    Settings& s = settings();
    // Maps list items 0..2 to styles: item 0 is style 2, item 1 is style 1 and item 2 is style 3.
    // Fill reverses this mapping.
    static constexpr int kStyles[] = {2, 1, 3};
    if (item < 3) {
        s.AuxWindowCustom = false;
        s.AuxWindowStyle = kStyles[item];
    } else if (OptionalFilePresent(kGraphicsLibrary)) {
        s.AuxWindowCustom = true;
    } else {
        s.AuxWindowCustom = false;
        s.AuxWindowStyle = 2;
        {
            // Sets the three lists to item 0 inside the scope, so their handlers do not run and
            // the reset writes no setting itself.
            const FillingScope filling(context_);
            controls().ComboBoxD1->setCurrentIndex(0);
            controls().ComboBoxD2->setCurrentIndex(0);
            controls().ComboBoxD3->setCurrentIndex(0);
        }
        // Tells the user which file is missing.
        Notice(MissingFileNotice(QString::fromLatin1(kGraphicsLibrary)));
    }
}

QString DesignPage::Title() const {
    return WordText(W::Design);
}

void DesignPage::Caption() {
    OptionsControls& c = controls();
    labels_[0]->setText(WordText(W::MainMenuDesign));
    labels_[1]->setText(WordText(W::GameTableDesign));
    labels_[2]->setText(WordText(W::AuxWindowDesign));
    // The first two lists share the same item texts.
    for (QComboBox* box : {c.ComboBoxD1, c.ComboBoxD2}) {
        box->setItemText(0, WordText(W::Customizable));
        box->setItemText(1, WordText(W::Purple));
    }
    c.ComboBoxD3->setItemText(0, WordText(W::GrayAristocratic));
    c.ComboBoxD3->setItemText(1, WordText(W::GrayConcise));
    c.ComboBoxD3->setItemText(2, WordText(W::GrayRedRibbons));
    c.ComboBoxD3->setItemText(3, WordText(W::Purple));
    salute_->setTitle(WordText(W::Salute));
    c.CheckBoxD1->setText(WordText(W::Buttons));
    c.CheckBoxD2->setText(WordText(W::SaluteCards));
}

void DesignPage::Fill() {
    OptionsControls& c = controls();
    const Settings& s = settings();
    // Only the value 1 shows as item 1; any other MainMenuDesign or TableDesign value shows as
    // item 0.
    c.ComboBoxD1->setCurrentIndex(s.MainMenuDesign == 1 ? 1 : 0);
    c.ComboBoxD2->setCurrentIndex(s.TableDesign == 1 ? 1 : 0);
    // AuxWindowCustom takes precedence over the style. Otherwise style 1 shows item 1, style 3
    // shows item 2, and any other style, 2 included, shows item 0.
    c.ComboBoxD3->setCurrentIndex(s.AuxWindowCustom       ? 3
                                  : s.AuxWindowStyle == 1 ? 1
                                  : s.AuxWindowStyle == 3 ? 2
                                                          : 0);
    c.CheckBoxD1->setChecked(s.SaluteButtons);
    c.CheckBoxD2->setChecked(s.SaluteCards);
}

} // namespace zorvan
