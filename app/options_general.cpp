/*
 * Builds the general tab: language and window-size lists, the network switch, six multimedia
 * switches, and the speed and passport buttons. BuildControls creates the widgets into the shared
 * controls record. Connect wires each one to a field of the settings record and to an OptionEffect
 * for the main window. Caption sets the texts and rebuilds the window-size list, and Fill copies
 * the record into the controls. Each list and switch handler first checks Filling, so Fill's
 * setters write nothing back.
 */
#include "app/form_options.h"
#include "app/form_world.h"
#include "app/options_pages.h"
#include "extras/form_speed.h"
#include "kit/dialog_button.h"
#include "kit/word_text.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zorvan {

GeneralPage::GeneralPage(OptionsContext& context, QSize screen)
    : OptionsPage(context), screen_(screen) {
    BuildControls();
    Connect();
}

void GeneralPage::BuildControls() {
    OptionsControls& c = controls();
    auto* v = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    c.ComboBoxLan = new QComboBox(this);
    Named(c.ComboBoxLan, "ComboBoxLan");
    // Each language entry shows its flag at 24 by 16, the same size the flag is drawn at.
    c.ComboBoxLan->setIconSize(QSize(24, 16));
    for (int i = 0; i < kLanguageCount; ++i)
        c.ComboBoxLan->addItem(QIcon(LanguageFlag(i, QSize(24, 16))),
                               QString::fromStdString(std::string(LanguageName(i))));
    c.ComboBoxWSize = new QComboBox(this);
    Named(c.ComboBoxWSize, "ComboBoxWSize");
    row->addWidget(c.ComboBoxLan);
    row->addWidget(c.ComboBoxWSize);
    v->addLayout(row);
    c.CheckBoxNet = new QCheckBox(this);
    Named(c.CheckBoxNet, "CheckBoxNet");
    v->addWidget(c.CheckBoxNet);
    media_ = new QGroupBox(this);
    auto* g = new QGridLayout(media_);
    // Two columns of three switches, filled down the first column, then the second.
    QCheckBox** switches[] = {&c.CheckBox1, &c.CheckBox2,   &c.CheckBox3,
                              &c.CheckBox4, &c.CheckBoxCur, &c.CheckBoxBut};
    const char* const names[] = {"CheckBox1", "CheckBox2",   "CheckBox3",
                                 "CheckBox4", "CheckBoxCur", "CheckBoxBut"};
    // The pointers to the record's members let one loop create all six boxes.
    for (QCheckBox** box : switches)
        *box = new QCheckBox(media_);
    for (int i = 0; i < 6; ++i) {
        Named(*switches[i], names[i]);
        // Row i % 3 and column i / 3, so CheckBox4 (i = 3) goes to row 0, column 1.
        g->addWidget(*switches[i], i % 3, i / 3);
    }
    v->addWidget(media_);
    auto* buttons = new QHBoxLayout;
    // Both buttons get their text in Caption.
    c.Button3 = DialogButton(settings(), QString(), this);
    c.Button4 = DialogButton(settings(), QString(), this);
    Named(c.Button3, "Button3");
    Named(c.Button4, "Button4");
    buttons->addWidget(c.Button3);
    buttons->addWidget(c.Button4);
    v->addLayout(buttons);
    v->addStretch(1);
}

void GeneralPage::Connect() {
    OptionsControls& c = controls();
    connect(c.ComboBoxLan, &QComboBox::currentIndexChanged, this, [this](int i) {
        // A negative index means no entry is current and is ignored.
        if (Filling() || i < 0) return;
        settings().Language = i;
        SetLanguage(i);
        // OnLanguage recaptions the pages before the main window hears of the change.
        if (OnLanguage) OnLanguage();
        Effect(OptionEffect::Language);
    });
    connect(c.ComboBoxWSize, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (Filling() || i < 0) return;
        // Index i stands for window mode i + 1, so index 0 is mode 1, the small window.
        settings().WindowMode = i + 1;
        // Recording games as pictures is kept only in mode 1, the same rule SaveGamesPage applies
        // to its switch.
        if (settings().WindowMode != 1) settings().SaveGamesAsGif = false;
        if (OnWindowMode) OnWindowMode();
        static const char* const kHints[] = {"760 x 500", "", "990 x 650", "1290 x 850",
                                             "1520 x 1000"};
        // The hint is picked by list position; the entry at index 1, full screen, has an empty
        // hint.
        controls().ComboBoxWSize->setToolTip(QString::fromLatin1(kHints[i]));
        Effect(OptionEffect::WindowSize);
    });
    // Binds a box to one bool member of the record through a member pointer, and sends the given
    // effect on each user toggle.
    const auto flag = [this](QCheckBox* box, bool Settings::*field, OptionEffect e) {
        connect(box, &QCheckBox::toggled, this, [this, field, e](bool on) {
            if (Filling()) return;
            settings().*field = on;
            Effect(e);
        });
    };
    flag(c.CheckBoxNet, &Settings::MultiplayerMode, OptionEffect::Multiplayer);
    flag(c.CheckBox1, &Settings::SoundOn, OptionEffect::Animation);
    flag(c.CheckBox2, &Settings::MusicOn, OptionEffect::Animation);
    flag(c.CheckBox3, &Settings::GifAnimationOn, OptionEffect::Animation);
    flag(c.CheckBox4, &Settings::FlyCardsOn, OptionEffect::Animation);
    flag(c.CheckBoxCur, &Settings::OwnCursor, OptionEffect::Cursors);
    flag(c.CheckBoxBut, &Settings::NewButtons, OptionEffect::Buttons);
    connect(c.Button4, &QPushButton::clicked, this, [this] {
        TFormServerInfo passport(settings(), window());
        passport.exec();
    });
    connect(c.Button3, &QPushButton::clicked, this, [this] {
        Firework(settings().SaluteButtons);
        ShowSpeedDialog(settings(), window());
        // The speed dialog may change FlightSpeed, so the caption is rebuilt from the record after
        // it closes.
        controls().Button3->setText(WordText(W::Speed) + QStringLiteral("=") +
                                    QString::number(settings().FlightSpeed));
    });
}

QString GeneralPage::Title() const {
    return WordText(W::General);
}

void GeneralPage::Caption() {
    OptionsControls& c = controls();
    // The choice is read before clear() drops it, so the refilled list keeps it.
    const int wsize = c.ComboBoxWSize->currentIndex();
    c.ComboBoxWSize->clear();
    for (int mode : WindowSizeModes(screen_)) {
        static const W kSizes[] = {W::SmallWindow, W::FullScreen, W::AverageWindow1,
                                   W::AverageWindow2, W::LargeWindow};
        c.ComboBoxWSize->addItem(WordText(kSizes[mode - 1]));
    }
    // A choice of -1 (an empty list) falls back to the record, and the index is capped at the last
    // entry. For example, WindowMode 5 with three entries offered gives index 2.
    c.ComboBoxWSize->setCurrentIndex(
        std::min(wsize >= 0 ? wsize : settings().WindowMode - 1, c.ComboBoxWSize->count() - 1));
    c.CheckBoxNet->setText(WordText(W::Multiplayer));
    media_->setTitle(WordText(W::Multimedia));
    c.CheckBox1->setText(WordText(W::Sound));
    c.CheckBox2->setText(WordText(W::Music));
    c.CheckBox3->setText(WordText(W::GifAnimation));
    c.CheckBox4->setText(WordText(W::FlyCards));
    c.CheckBoxCur->setText(WordText(W::RedMouseCursor));
    c.CheckBoxBut->setText(WordText(W::NewButtons));
    c.Button3->setText(WordText(W::Speed) + QStringLiteral("=") +
                       QString::number(settings().FlightSpeed));
    c.Button4->setText(WordText(W::Passport));
}

void GeneralPage::Fill() {
    OptionsControls& c = controls();
    const Settings& s = settings();
    // An out-of-range language in the record shows as the nearest end of the list.
    c.ComboBoxLan->setCurrentIndex(std::clamp(s.Language, 0, kLanguageCount - 1));
    c.ComboBoxWSize->setCurrentIndex(std::min(s.WindowMode - 1, c.ComboBoxWSize->count() - 1));
    c.CheckBoxNet->setChecked(s.MultiplayerMode);
    c.CheckBox1->setChecked(s.SoundOn);
    c.CheckBox2->setChecked(s.MusicOn);
    c.CheckBox3->setChecked(s.GifAnimationOn);
    c.CheckBox4->setChecked(s.FlyCardsOn);
    c.CheckBoxCur->setChecked(s.OwnCursor);
    c.CheckBoxBut->setChecked(s.NewButtons);
}

} // namespace zorvan
