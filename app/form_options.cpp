#include "app/form_options.h"

#include "app/form_world.h"
#include "app/pack_download.h"
#include "extras/form_speed.h"
#include "kit/builtin_resources.h"
#include "kit/dialog_button.h"
#include "kit/notice.h"
#include "kit/picture_sources.h"
#include "kit/resource_pack.h"
#include "kit/sound_player.h"
#include "kit/text_fit.h"
#include "kit/word_text.h"
#include "online/club_addresses.h"
#include "storage/computer_level.h"
#include "storage/cp1251.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zorvan {
namespace {

W Offset(W first, int k) {
    return static_cast<W>(static_cast<int>(first) + k);
}

struct FontRole {
    std::string Settings::*name;
    int Settings::*scale;
};
const FontRole kRoles[4] = {{&Settings::FontLarge, &Settings::FontLargeScale},
                            {&Settings::FontSmall, &Settings::FontSmallScale},
                            {&Settings::FontSpecial1, &Settings::FontSpecial1Scale},
                            {&Settings::FontSpecial2, &Settings::FontSpecial2Scale}};

constexpr int kFaceDesigns = 48;
constexpr int kBackDesigns = 13;

QString BackName(int k) {
    if (k == 0) return WordText(W::Classic);
    if (k <= 10) return WordText(Offset(W::Animals, k - 1));
    return WordText(Offset(W::Classical1, k - 11));
}

} // namespace

const char* const kOptionalFiles[9] = {"VelCards06A.dll", "VelCards06B.dll",   "VelCards06C.dll",
                                       "VelBackG03.dll",  "VelCalendar01.dll", "VelRadio.rad",
                                       "VelRadio02.dll",  "VelCVoice3.dll",    "VelCGraph1.dll"};

namespace {
// The file each download button fetches: the three deck buttons of the cards page, the
// background page's button, then the nine of the library page.
constexpr int kFileOfButton[] = {0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7, 8};
} // namespace

bool OptionalFilePresent(const char* name) {
    // The same search as the window's, so that the dialog offers exactly the packs it lacks.
    return !FindPack(QString::fromLatin1(name)).isEmpty();
}

std::vector<int> WindowSizeModes(QSize screen) {
    std::vector<int> modes = {1, 2, 3, 4, 5};
    const auto smaller = [&](int w, int h) { return screen.width() < w || screen.height() < h; };
    if (smaller(1520, 1020)) modes.pop_back();
    if (smaller(1290, 870)) modes.erase(std::remove(modes.begin(), modes.end(), 4), modes.end());
    if (smaller(990, 670)) modes.erase(std::remove(modes.begin(), modes.end(), 3), modes.end());
    return modes;
}

TFormOptions::TFormOptions(Settings& settings, QWidget* parent, QSize screen)
    : QDialog(parent), settings_(settings), screen_(screen) {
    if (screen_.isEmpty()) {
        const QScreen* s = QGuiApplication::primaryScreen();
        screen_ = s ? s->size() : QSize(1600, 1200);
    }
    setFixedSize(500, 400);
    BuildPages();
}

QPixmap LanguageFlag(int language, QSize size) {
    const QString name =
        QStringLiteral("FlagO") +
        QString::fromLatin1(VoiceLanguageCode(language).data(),
                            static_cast<qsizetype>(VoiceLanguageCode(language).size()));
    return QPixmap::fromImage(
        BuiltinPicture(name).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TFormOptions::BuildPages() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    strip_ = new QLabel(this);
    strip_->setFixedHeight(36);
    strip_->setAlignment(Qt::AlignCenter);
    strip_->setStyleSheet(QStringLiteral(
        "QLabel { color: #FFFF00; font-weight: bold; font-size: 20px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #C00000, stop:1 #600000);"
        " border-radius: 6px; }"));
    // The large flag of the language stands beside the title strip.
    flag_ = new QLabel(this);
    flag_->setObjectName(QStringLiteral("FlagImage"));
    flag_->setFixedSize(54, 36);
    auto* top = new QHBoxLayout;
    top->addWidget(strip_, 1);
    top->addWidget(flag_);
    layout->addLayout(top);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Nine pages: compact tabs so that every one stays in sight.
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 5px; }"));
    PageControl1->tabBar()->setExpanding(false);
    QFont tabFont = PageControl1->tabBar()->font();
    tabFont.setPixelSize(kTabFontPx);
    PageControl1->tabBar()->setFont(tabFont);
    layout->addWidget(PageControl1, 1);
    ButtonOk = DialogButton(settings_, QString(), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true);
    ButtonOk->setMinimumWidth(120);
    auto* bottom = new QHBoxLayout;
    DownloadStatus = new QLabel(this);
    DownloadStatus->setObjectName(QStringLiteral("DownloadStatus"));
    DownloadStatus->setMinimumWidth(10);
    statusFont_ = DownloadStatus->font();
    DownloadProgress = new QProgressBar(this);
    DownloadProgress->setObjectName(QStringLiteral("DownloadProgress"));
    DownloadProgress->setFixedWidth(90);
    DownloadProgress->setRange(0, 1000);
    DownloadProgress->setFormat(QStringLiteral("%p%"));
    // The bar keeps its room while hidden, so the state beside it always has the same width.
    QSizePolicy barPolicy = DownloadProgress->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    DownloadProgress->setSizePolicy(barPolicy);
    DownloadProgress->hide();
    bottom->addWidget(DownloadStatus, 1);
    bottom->addWidget(DownloadProgress);
    bottom->addWidget(ButtonOk);
    layout->addLayout(bottom);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);

    const auto page = [this] {
        auto* w = new QWidget;
        PageControl1->addTab(w, QString());
        return w;
    };
    const auto label = [this](QWidget* parent) {
        auto* l = new QLabel(parent);
        labels_.push_back(l);
        return l;
    };
    const auto group = [this](QWidget* parent) {
        auto* g = new QGroupBox(parent);
        groups_.push_back(g);
        return g;
    };
    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
    };

    // General.
    {
        QWidget* p = page();
        auto* v = new QVBoxLayout(p);
        auto* row = new QHBoxLayout;
        ComboBoxLan = new QComboBox(p);
        named(ComboBoxLan, "ComboBoxLan");
        ComboBoxLan->setIconSize(QSize(24, 16));
        for (int i = 0; i < kLanguageCount; ++i)
            ComboBoxLan->addItem(QIcon(LanguageFlag(i, QSize(24, 16))),
                                 QString::fromStdString(std::string(LanguageName(i))));
        ComboBoxWSize = new QComboBox(p);
        named(ComboBoxWSize, "ComboBoxWSize");
        row->addWidget(ComboBoxLan);
        row->addWidget(ComboBoxWSize);
        v->addLayout(row);
        CheckBoxNet = new QCheckBox(p);
        named(CheckBoxNet, "CheckBoxNet");
        v->addWidget(CheckBoxNet);
        QGroupBox* media = group(p);
        auto* g = new QGridLayout(media);
        CheckBox1 = new QCheckBox(media);
        CheckBox2 = new QCheckBox(media);
        CheckBox3 = new QCheckBox(media);
        CheckBox4 = new QCheckBox(media);
        CheckBoxCur = new QCheckBox(media);
        CheckBoxBut = new QCheckBox(media);
        named(CheckBox1, "CheckBox1");
        named(CheckBox2, "CheckBox2");
        named(CheckBox3, "CheckBox3");
        named(CheckBox4, "CheckBox4");
        named(CheckBoxCur, "CheckBoxCur");
        named(CheckBoxBut, "CheckBoxBut");
        g->addWidget(CheckBox1, 0, 0);
        g->addWidget(CheckBox2, 1, 0);
        g->addWidget(CheckBox3, 2, 0);
        g->addWidget(CheckBox4, 0, 1);
        g->addWidget(CheckBoxCur, 1, 1);
        g->addWidget(CheckBoxBut, 2, 1);
        v->addWidget(media);
        auto* buttons = new QHBoxLayout;
        Button3 = DialogButton(settings_, QString(), p);
        Button4 = DialogButton(settings_, QString(), p);
        named(Button3, "Button3");
        named(Button4, "Button4");
        buttons->addWidget(Button3);
        buttons->addWidget(Button4);
        v->addLayout(buttons);
        v->addStretch(1);

        connect(ComboBoxLan, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (filling_ || i < 0) return;
            settings_.Language = i;
            SetLanguage(i);
            ApplyLanguage();
            Effect(OptionEffect::Language);
        });
        connect(ComboBoxWSize, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (filling_ || i < 0) return;
            settings_.WindowMode = i + 1;
            if (settings_.WindowMode != 1) settings_.SaveGamesAsGif = false;
            filling_ = true;
            CheckBoxSG1->setChecked(settings_.SaveGamesAsGif);
            CheckBoxSG1->setEnabled(settings_.WindowMode == 1);
            ComboBoxSG1->setEnabled(settings_.SaveGamesAsGif);
            SpinEditSG1->setEnabled(settings_.SaveGamesAsGif);
            filling_ = false;
            static const char* const kHints[] = {"760 x 500", "", "990 x 650", "1290 x 850",
                                                 "1520 x 1000"};
            ComboBoxWSize->setToolTip(QString::fromLatin1(kHints[i]));
            Effect(OptionEffect::WindowSize);
        });
        const auto flag = [this](QCheckBox* box, bool Settings::*field, OptionEffect e) {
            connect(box, &QCheckBox::toggled, this, [this, field, e](bool on) {
                if (filling_) return;
                settings_.*field = on;
                Effect(e);
            });
        };
        flag(CheckBoxNet, &Settings::MultiplayerMode, OptionEffect::Multiplayer);
        flag(CheckBox1, &Settings::SoundOn, OptionEffect::Animation);
        flag(CheckBox2, &Settings::MusicOn, OptionEffect::Animation);
        flag(CheckBox3, &Settings::GifAnimationOn, OptionEffect::Animation);
        flag(CheckBox4, &Settings::FlyCardsOn, OptionEffect::Animation);
        flag(CheckBoxCur, &Settings::OwnCursor, OptionEffect::Cursors);
        flag(CheckBoxBut, &Settings::NewButtons, OptionEffect::Buttons);
        connect(Button4, &QPushButton::clicked, this, [this] {
            TFormServerInfo passport(settings_, this);
            passport.exec();
        });
        connect(Button3, &QPushButton::clicked, this, [this] {
            Firework(settings_.SaluteButtons);
            ShowSpeedDialog(settings_, this);
            Button3->setText(WordText(W::Speed) + QStringLiteral("=") +
                             QString::number(settings_.FlightSpeed));
        });
    }
    // Cards.
    {
        QWidget* p = page();
        auto* v = new QVBoxLayout(p);
        ComboBox1 = new QComboBox(p);
        named(ComboBox1, "ComboBox1");
        ComboBox1->setMaxVisibleItems(16);
        v->addWidget(ComboBox1);
        auto* row = new QHBoxLayout;
        for (int i = 0; i < 3; ++i) {
            auto* b = DialogButton(settings_, QStringLiteral("06") + QChar(u'A' + i), p);
            b->setObjectName(QStringLiteral("Download%1").arg(i));
            DownloadButtons.push_back(b);
            row->addWidget(b);
        }
        v->addLayout(row);
        preview_ = new QLabel(p);
        preview_->setObjectName(QStringLiteral("CardPreview"));
        preview_->setAlignment(Qt::AlignCenter);
        v->addWidget(preview_, 1);
        connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (filling_ || i < 0) return;
            settings_.CardStyle = i;
            CardGraphics cards(settings_);
            cards.SetNotice([this](const QString& text) { Notice(text); });
            if (!cards.LoadDeck()) settings_.CardStyle = 0; // the library cannot be used
            filling_ = true;
            ComboBox1->setCurrentIndex(settings_.CardStyle);
            filling_ = false;
            DrawPreview();
            Effect(OptionEffect::Cards);
        });
    }
    // Decks.
    {
        QWidget* p = page();
        auto* v = new QVBoxLayout(p);
        ComboBox2 = new QComboBox(p);
        named(ComboBox2, "ComboBox2");
        v->addWidget(ComboBox2);
        QGroupBox* g = group(p);
        auto* gl = new QVBoxLayout(g);
        for (int i = 0; i < 3; ++i) {
            auto* r = new QRadioButton(g);
            r->setObjectName(QStringLiteral("RadioGroup2_%1").arg(i));
            RadioGroup2.push_back(r);
            gl->addWidget(r);
            connect(r, &QRadioButton::toggled, this, [this, i](bool on) {
                if (filling_ || !on) return;
                settings_.DeckBackFixed = i == 1;
                Effect(OptionEffect::Cards);
            });
        }
        v->addWidget(g);
        v->addStretch(1);
        connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (filling_ || i < 0) return;
            settings_.DeckBack = i;
            CardGraphics cards(settings_);
            cards.SetNotice([this](const QString& text) { Notice(text); });
            if (!cards.LoadBacks()) settings_.DeckBack = 0;
            UpdateBackGroup();
            Effect(OptionEffect::Cards);
        });
    }
    // Game.
    {
        QWidget* p = page();
        auto* v = new QVBoxLayout(p);
        QGroupBox* main = group(p);
        auto* ml = new QVBoxLayout(main);
        CheckBox8 = new QCheckBox(main);
        named(CheckBox8, "CheckBox8");
        ml->addWidget(CheckBox8);
        v->addWidget(main);
        // Two radio buttons in a group; `chosen` hears the item the user turns on.
        const auto twoItems = [this, p, v](const char* name, std::vector<QRadioButton*>& items,
                                           std::function<void(int)> chosen) {
            auto* box = new QGroupBox(p);
            box->setObjectName(QString::fromLatin1(name));
            auto* layout = new QVBoxLayout(box);
            for (int i = 0; i < 2; ++i) {
                auto* r = new QRadioButton(box);
                r->setObjectName(box->objectName() + QStringLiteral("_%1").arg(i));
                items.push_back(r);
                layout->addWidget(r);
                connect(r, &QRadioButton::toggled, this, [this, i, chosen](bool on) {
                    if (!filling_ && on) chosen(i);
                });
            }
            v->addWidget(box);
            return box;
        };
        RadioGroup3 = twoItems("RadioGroup3", RadioGroup3Items, [this](int i) {
            // "To play" / "Long" is the first item.
            if (settings_.OrderMode)
                settings_.LongMatch = i == 0;
            else
                settings_.AllGames = i == 0;
        });
        RadioGroupLevel = twoItems("RadioGroupLevel", RadioLevel, [this](int i) {
            const ComputerLevel level = i == 1 ? ComputerLevel::kStrong : ComputerLevel::kStandard;
            if (!WriteComputerLevel(LevelFile, level)) {
                // The choice shown is always the one the computer will play by.
                ShowLevel();
                Notice(WordText(W::DiskWriteError));
                return;
            }
            Effect(OptionEffect::Computer);
        });
        v->addStretch(1);
        connect(CheckBox8, &QCheckBox::toggled, this, [this](bool on) {
            if (filling_) return;
            settings_.OrderMode = on;
            RecaptionGame();
        });
    }
    // Fonts.
    {
        QWidget* p = page();
        auto* v = new QVBoxLayout(p);
        ComboBoxFont = new QComboBox(p);
        named(ComboBoxFont, "ComboBoxFont");
        for (int i = 0; i < 4; ++i)
            ComboBoxFont->addItem(QString());
        FontComboBox1 = new QFontComboBox(p);
        named(FontComboBox1, "FontComboBox1");
        auto* row = new QHBoxLayout;
        scaleLabel_ = new QLabel(p);
        SpinEdit1 = new QSpinBox(p);
        named(SpinEdit1, "SpinEdit1");
        SpinEdit1->setRange(50, 150);
        Button2 = DialogButton(settings_, QString(), p);
        named(Button2, "Button2");
        row->addWidget(scaleLabel_);
        row->addWidget(SpinEdit1);
        row->addStretch(1);
        row->addWidget(Button2);
        warning_ = new QLabel(p);
        warning_->setWordWrap(true);
        warning_->setStyleSheet(QStringLiteral("color: #C00000;"));
        v->addWidget(ComboBoxFont);
        v->addWidget(FontComboBox1);
        v->addLayout(row);
        v->addWidget(warning_);
        v->addStretch(1);
        connect(ComboBoxFont, &QComboBox::currentIndexChanged, this,
                [this](int) { ShowFontRole(); });
        connect(FontComboBox1, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
            if (filling_) return;
            const FontRole& r = kRoles[std::clamp(ComboBoxFont->currentIndex(), 0, 3)];
            settings_.*r.name = Utf8ToCp1251(f.family().toStdString());
            Effect(OptionEffect::Fonts);
        });
        connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int value) {
            if (filling_) return;
            const FontRole& r = kRoles[std::clamp(ComboBoxFont->currentIndex(), 0, 3)];
            settings_.*r.scale = value;
            Effect(OptionEffect::Fonts);
        });
        connect(Button2, &QPushButton::clicked, this, [this] {
            const Settings defaults;
            for (const FontRole& r : kRoles) {
                settings_.*r.name = defaults.*r.name;
                settings_.*r.scale = defaults.*r.scale;
            }
            ShowFontRole();
            Effect(OptionEffect::Fonts);
        });
    }
    // BG.
    {
        QWidget* p = page();
        auto* v = new QVBoxLayout(p);
        QGroupBox* g = group(p);
        auto* gl = new QHBoxLayout(g);
        ComboBoxBG1 = new QComboBox(g);
        ComboBoxBG2 = new QComboBox(g);
        named(ComboBoxBG1, "ComboBoxBG1");
        named(ComboBoxBG2, "ComboBoxBG2");
        for (int i = 0; i < 10; ++i)
            ComboBoxBG1->addItem(QString());
        for (int i = 0; i < 7; ++i)
            ComboBoxBG2->addItem(QString());
        gl->addWidget(ComboBoxBG1);
        gl->addWidget(ComboBoxBG2);
        v->addWidget(g);
        auto* b = DialogButton(settings_, QStringLiteral("BackG03"), p);
        b->setObjectName(QStringLiteral("Download3"));
        DownloadButtons.push_back(b);
        v->addWidget(b, 0, Qt::AlignLeft);
        v->addStretch(1);
        const auto changed = [this] {
            if (filling_) return;
            settings_.BackgroundKind = ComboBoxBG1->currentIndex() + 1;
            settings_.BackgroundColour = ComboBoxBG2->currentIndex();
            if (settings_.MainMenuDesign != 1) {
                CardGraphics g(settings_);
                g.SetNotice([this](const QString& text) { Notice(text); });
                if (!g.LoadBackground(false)) {
                    settings_.BackgroundKind = 2;
                    settings_.BackgroundColour = 0;
                }
                filling_ = true;
                ComboBoxBG1->setCurrentIndex(settings_.BackgroundKind - 1);
                ComboBoxBG2->setCurrentIndex(settings_.BackgroundColour);
                filling_ = false;
                Effect(OptionEffect::Background);
            }
        };
        connect(ComboBoxBG1, &QComboBox::currentIndexChanged, this, changed);
        connect(ComboBoxBG2, &QComboBox::currentIndexChanged, this, changed);
    }
    // Save games.
    {
        QWidget* p = page();
        auto* v = new QVBoxLayout(p);
        CheckBoxSG1 = new QCheckBox(p);
        named(CheckBoxSG1, "CheckBoxSG1");
        ComboBoxSG1 = new QComboBox(p);
        named(ComboBoxSG1, "ComboBoxSG1");
        ComboBoxSG1->addItem(QString());
        ComboBoxSG1->addItem(QString());
        auto* row = new QHBoxLayout;
        SpinEditSG1 = new QSpinBox(p);
        named(SpinEditSG1, "SpinEditSG1");
        SpinEditSG1->setRange(10, 5000);
        delayLabel_ = new QLabel(p);
        row->addWidget(SpinEditSG1);
        row->addWidget(delayLabel_, 1);
        v->addWidget(CheckBoxSG1);
        v->addWidget(ComboBoxSG1);
        v->addLayout(row);
        v->addStretch(1);
        connect(CheckBoxSG1, &QCheckBox::toggled, this, [this](bool on) {
            if (filling_) return;
            settings_.SaveGamesAsGif = on && settings_.WindowMode == 1;
            ComboBoxSG1->setEnabled(settings_.SaveGamesAsGif);
            SpinEditSG1->setEnabled(settings_.SaveGamesAsGif);
        });
        connect(ComboBoxSG1, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (!filling_ && i >= 0) settings_.GifSource = i + 1;
        });
        connect(SpinEditSG1, &QSpinBox::valueChanged, this, [this](int ms) {
            if (!filling_) settings_.GifFrameDelay = ms;
        });
    }
    // DLL.
    {
        QWidget* p = page();
        auto* v = new QVBoxLayout(p);
        auto* grid = new QGridLayout;
        static const char* const kDllCaptions[] = {"Cards06A", "Cards06B",   "Cards06C",
                                                   "BackG03",  "Calendar01", "Radio.rad",
                                                   "Radio02",  "CVoice3",    "CGraph1"};
        std::vector<QPushButton*> pageButtons;
        for (int i = 0; i < 9; ++i) {
            auto* b = DialogButton(settings_, QString::fromLatin1(kDllCaptions[i]), p);
            b->setObjectName(QStringLiteral("DLL%1").arg(i + 1));
            b->setToolTip(QString::fromLatin1(kOptionalFiles[i]));
            grid->addWidget(b, i / 3, i % 3);
            pageButtons.push_back(b);
        }
        v->addLayout(grid);
        QGroupBox* g = group(p);
        auto* gl = new QVBoxLayout(g);
        for (int i = 0; i < 2; ++i) {
            auto* r = new QRadioButton(g);
            r->setObjectName(QStringLiteral("RGRadio_%1").arg(i));
            RGRadio.push_back(r);
            gl->addWidget(r);
            connect(r, &QRadioButton::toggled, this, [this, i](bool on) {
                if (filling_ || !on) return;
                settings_.RadioListFromServer = i == 0;
                Effect(OptionEffect::RadioList);
            });
        }
        v->addWidget(g);
        v->addStretch(1);
        DownloadButtons.insert(DownloadButtons.end(), pageButtons.begin(), pageButtons.end());
    }
    // Design.
    {
        QWidget* p = page();
        auto* v = new QVBoxLayout(p);
        auto* grid = new QGridLayout;
        ComboBoxD1 = new QComboBox(p);
        ComboBoxD2 = new QComboBox(p);
        ComboBoxD3 = new QComboBox(p);
        named(ComboBoxD1, "ComboBoxD1");
        named(ComboBoxD2, "ComboBoxD2");
        named(ComboBoxD3, "ComboBoxD3");
        for (int i = 0; i < 2; ++i)
            ComboBoxD1->addItem(QString()), ComboBoxD2->addItem(QString());
        for (int i = 0; i < 4; ++i)
            ComboBoxD3->addItem(QString());
        for (int i = 0; i < 3; ++i)
            grid->addWidget(label(p), i, 0);
        grid->addWidget(ComboBoxD1, 0, 1);
        grid->addWidget(ComboBoxD2, 1, 1);
        grid->addWidget(ComboBoxD3, 2, 1);
        v->addLayout(grid);
        QGroupBox* g = group(p);
        auto* gl = new QHBoxLayout(g);
        CheckBoxD1 = new QCheckBox(g);
        CheckBoxD2 = new QCheckBox(g);
        named(CheckBoxD1, "CheckBoxD1");
        named(CheckBoxD2, "CheckBoxD2");
        gl->addWidget(CheckBoxD1);
        gl->addWidget(CheckBoxD2);
        v->addWidget(g);
        v->addStretch(1);
        const auto graphics = [] { return OptionalFilePresent(kGraphicsLibrary); };
        connect(ComboBoxD1, &QComboBox::currentIndexChanged, this, [this, graphics](int i) {
            if (filling_ || i < 0) return;
            settings_.MainMenuDesign = i == 1 && graphics() ? 1 : 0;
            Effect(OptionEffect::Background);
        });
        connect(ComboBoxD2, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (!filling_ && i >= 0) settings_.TableDesign = i;
        });
        connect(ComboBoxD3, &QComboBox::currentIndexChanged, this, [this, graphics](int i) {
            if (filling_ || i < 0) return;
            static constexpr int kStyles[] = {2, 1, 3};
            if (i < 3) {
                settings_.AuxWindowCustom = false;
                settings_.AuxWindowStyle = kStyles[i];
            } else if (graphics()) {
                settings_.AuxWindowCustom = true;
            } else {
                settings_.AuxWindowCustom = false;
                settings_.AuxWindowStyle = 2;
                filling_ = true;
                ComboBoxD1->setCurrentIndex(0);
                ComboBoxD2->setCurrentIndex(0);
                ComboBoxD3->setCurrentIndex(0);
                filling_ = false;
                Notice(MissingFileNotice(QString::fromLatin1(kGraphicsLibrary)));
            }
        });
        connect(CheckBoxD1, &QCheckBox::toggled, this, [this](bool on) {
            if (!filling_) settings_.SaluteButtons = on;
        });
        connect(CheckBoxD2, &QCheckBox::toggled, this, [this](bool on) {
            if (!filling_) settings_.SaluteCards = on;
        });
    }
    // Downloads come from the club server.
    for (std::size_t i = 0; i < DownloadButtons.size() && i < std::size(kFileOfButton); ++i)
        connect(DownloadButtons[i], &QPushButton::clicked, this, [this, i] {
            StartDownload(QString::fromLatin1(kOptionalFiles[kFileOfButton[i]]));
        });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i >= 0) page_ = i;
    });
}

// Every page's tab stays in sight without scroll arrows: the tab font shrinks by the fitting
// rule's floor, and only then are the captions elided.
void TFormOptions::FitTabs() {
    QTabBar* bar = PageControl1->tabBar();
    bar->setUsesScrollButtons(false);
    bar->setElideMode(Qt::ElideRight);
    QFont font = bar->font();
    font.setPixelSize(kTabFontPx);
    const int room = width() - 16;
    const int perTab = 2 * 5 + 6; // padding and frame of a tab
    for (int px = kTabFontPx; px >= FitFloor(font); --px) {
        font.setPixelSize(px);
        const QFontMetrics fm(font);
        int total = 0;
        for (int i = 0; i < PageControl1->count(); ++i)
            total += fm.horizontalAdvance(PageControl1->tabText(i)) + perTab;
        if (total <= room) break;
    }
    bar->setFont(font);
}

void TFormOptions::ApplyLanguage() {
    setWindowTitle(WordText(W::Options));
    flag_->setPixmap(LanguageFlag(settings_.Language, flag_->size()));
    strip_->setText(WordText(W::Options));
    static const W kPages[] = {W::General, W::Cards,     W::Decks, W::Game,  W::Fonts,
                               W::BgPage,  W::SaveGames, W::Game,  W::Design};
    for (int i = 0; i < 9; ++i)
        PageControl1->setTabText(i, i == 7 ? QStringLiteral("DLL") : WordText(kPages[i]));
    FitTabs();
    ButtonOk->setText(WordText(W::Ok));
    const bool was = filling_;
    filling_ = true;
    const int wsize = ComboBoxWSize->currentIndex();
    ComboBoxWSize->clear();
    for (int mode : WindowSizeModes(screen_)) {
        static const W kSizes[] = {W::SmallWindow, W::FullScreen, W::AverageWindow1,
                                   W::AverageWindow2, W::LargeWindow};
        ComboBoxWSize->addItem(WordText(kSizes[mode - 1]));
    }
    ComboBoxWSize->setCurrentIndex(
        std::min(wsize >= 0 ? wsize : settings_.WindowMode - 1, ComboBoxWSize->count() - 1));
    CheckBoxNet->setText(WordText(W::Multiplayer));
    groups_[0]->setTitle(WordText(W::Multimedia));
    CheckBox1->setText(WordText(W::Sound));
    CheckBox2->setText(WordText(W::Music));
    CheckBox3->setText(WordText(W::GifAnimation));
    CheckBox4->setText(WordText(W::FlyCards));
    CheckBoxCur->setText(WordText(W::RedMouseCursor));
    CheckBoxBut->setText(WordText(W::NewButtons));
    Button3->setText(WordText(W::Speed) + QStringLiteral("=") +
                     QString::number(settings_.FlightSpeed));
    Button4->setText(WordText(W::Passport));
    const int face = ComboBox1->currentIndex();
    ComboBox1->clear();
    for (int i = 0; i < kFaceDesigns; ++i)
        ComboBox1->addItem(WordText(Offset(W::Classical1, i)));
    ComboBox1->setCurrentIndex(face >= 0 ? face : settings_.CardStyle);
    const int back = ComboBox2->currentIndex();
    ComboBox2->clear();
    for (int i = 0; i < kBackDesigns; ++i)
        ComboBox2->addItem(BackName(i));
    ComboBox2->setCurrentIndex(back >= 0 ? back : settings_.DeckBack);
    groups_[1]->setTitle(WordText(W::Modification));
    RadioGroup2[0]->setText(WordText(W::ChangeDecks));
    RadioGroup2[1]->setText(WordText(W::AlwaysOne));
    RadioGroup2[2]->setText(WordText(W::Random));
    groups_[2]->setTitle(WordText(W::Main));
    CheckBox8->setText(WordText(W::OrderedZorvan));
    RadioGroupLevel->setTitle(WordText(W::ComputerPlayer));
    RadioLevel[0]->setText(WordText(W::LevelStandard));
    RadioLevel[1]->setText(WordText(W::LevelStrong));
    static const W kRoleNames[] = {W::LargeFont, W::SmallFont, W::SpecialFont, W::SpecialFont};
    for (int i = 0; i < 4; ++i)
        ComboBoxFont->setItemText(i, WordText(kRoleNames[i]) +
                                         (i >= 2 ? QStringLiteral(" %1").arg(i - 1) : QString()));
    scaleLabel_->setText(WordText(W::ScalePercent));
    Button2->setText(WordText(W::Default));
    warning_->setText(WordText(W::FontsWarning));
    groups_[3]->setTitle(WordText(W::Background));
    for (int i = 0; i < 10; ++i)
        ComboBoxBG1->setItemText(i, WordText(Offset(W::Sun, i)));
    static const W kColours[] = {W::Green,     W::Red,      W::Orang, W::Yellow,
                                 W::LightBlue, W::DarkBlue, W::Violet};
    for (int i = 0; i < 7; ++i)
        ComboBoxBG2->setItemText(i, WordText(kColours[i]));
    CheckBoxSG1->setText(WordText(W::SaveGamesAsGifs));
    ComboBoxSG1->setItemText(0, WordText(W::SaveMainWindowOnly));
    ComboBoxSG1->setItemText(1, WordText(W::SaveScreenContents));
    delayLabel_->setText(WordText(W::FrameDelay));
    groups_[4]->setTitle(WordText(W::ReadingRadioList));
    RGRadio[0]->setText(WordText(W::FromServer));
    RGRadio[1]->setText(WordText(W::FromDisk));
    labels_[0]->setText(WordText(W::MainMenuDesign));
    labels_[1]->setText(WordText(W::GameTableDesign));
    labels_[2]->setText(WordText(W::AuxWindowDesign));
    for (QComboBox* c : {ComboBoxD1, ComboBoxD2}) {
        c->setItemText(0, WordText(W::Customizable));
        c->setItemText(1, WordText(W::Purple));
    }
    ComboBoxD3->setItemText(0, WordText(W::GrayAristocratic));
    ComboBoxD3->setItemText(1, WordText(W::GrayConcise));
    ComboBoxD3->setItemText(2, WordText(W::GrayRedRibbons));
    ComboBoxD3->setItemText(3, WordText(W::Purple));
    groups_[5]->setTitle(WordText(W::Salute));
    CheckBoxD1->setText(WordText(W::Buttons));
    CheckBoxD2->setText(WordText(W::SaluteCards));
    filling_ = was;
    RecaptionGame();
}

void TFormOptions::DrawPreview() {
    // Four sample cards of the chosen style, at the small window's size. A style whose library
    // is missing was refused (and told) when it was chosen: the built-in deck shows then.
    static constexpr Card kSamples[] = {
        {kAce, kSpades}, {kKing, kHearts}, {kQueen, kDiamonds}, {kTen, kClubs}};
    Settings style = settings_;
    CardGraphics cards(style);
    cards.SetNotice([](const QString&) {});
    cards.LoadDeck();
    std::array<QImage, 4> faces;
    for (int i = 0; i < 4; ++i)
        faces[i] = cards.FacePicture(kSamples[i]);
    QImage strip(4 * 80 - 11, 94, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (int i = 0; i < 4; ++i)
        p.drawImage(i * 80, 0, faces[i]);
    p.end();
    preview_->setPixmap(QPixmap::fromImage(strip));
}

void TFormOptions::RecaptionGame() {
    const bool was = filling_;
    filling_ = true;
    if (settings_.OrderMode) {
        RadioGroup3->setTitle(WordText(W::Duration));
        RadioGroup3Items[0]->setText(WordText(W::Long));
        RadioGroup3Items[1]->setText(WordText(W::Short));
        RadioGroup3Items[settings_.LongMatch ? 0 : 1]->setChecked(true);
    } else {
        RadioGroup3->setTitle(WordText(W::Eralash));
        RadioGroup3Items[0]->setText(WordText(W::ToPlay));
        RadioGroup3Items[1]->setText(WordText(W::Skip));
        RadioGroup3Items[settings_.AllGames ? 0 : 1]->setChecked(true);
    }
    filling_ = was;
}

void TFormOptions::ShowLevel() {
    const bool was = filling_;
    filling_ = true;
    RadioGroupLevel->setEnabled(!LevelFile.empty());
    RadioLevel[ReadComputerLevel(LevelFile) == ComputerLevel::kStrong ? 1 : 0]->setChecked(true);
    filling_ = was;
}

void TFormOptions::ShowFontRole() {
    const bool was = filling_;
    filling_ = true;
    const FontRole& r = kRoles[std::clamp(ComboBoxFont->currentIndex(), 0, 3)];
    FontComboBox1->setCurrentFont(QFont(Cp1251Text(settings_.*r.name)));
    SpinEdit1->setValue(settings_.*r.scale);
    filling_ = was;
}

void TFormOptions::UpdateBackGroup() {
    const bool was = filling_;
    filling_ = true;
    ComboBox2->setCurrentIndex(settings_.DeckBack);
    const bool random = settings_.DeckBack >= 8 && settings_.DeckBack <= 11;
    RadioGroup2[0]->setEnabled(!random);
    RadioGroup2[1]->setEnabled(!random);
    RadioGroup2[2]->setEnabled(random);
    RadioGroup2[random ? 2 : settings_.DeckBackFixed ? 1 : 0]->setChecked(true);
    filling_ = was;
}

void TFormOptions::CheckDownloads() {
    for (std::size_t i = 0; i < DownloadButtons.size() && i < std::size(kFileOfButton); ++i)
        DownloadButtons[i]->setEnabled(!download_ &&
                                       !OptionalFilePresent(kOptionalFiles[kFileOfButton[i]]));
    const bool graphics = OptionalFilePresent(kGraphicsLibrary);
    ComboBoxD1->setEnabled(graphics);
    ComboBoxD2->setEnabled(graphics);
    const bool purpleBoth = settings_.MainMenuDesign == 1 && settings_.TableDesign == 1;
    ComboBoxBG1->setEnabled(!purpleBoth);
    ComboBoxBG2->setEnabled(!purpleBoth);
}

void TFormOptions::StartDownload(const QString& fileName) {
    if (download_) return;
    download_ = std::make_unique<PackDownload>(
        fileName, QString::fromStdString(DownloadAddress(fileName.toStdString())),
        PackInstallFolder());
    connect(download_.get(), &PackDownload::Progress, this, [this](qint64 done, qint64 total) {
        if (total > 0)
            DownloadProgress->setValue(
                static_cast<int>(std::min<qint64>(done * 1000 / total, 1000)));
        else
            DownloadProgress->setRange(0, 0); // a size not announced: the bar only moves
    });
    connect(download_.get(), &PackDownload::Finished, this, &TFormOptions::DownloadEnded);
    DownloadProgress->setRange(0, 1000);
    DownloadProgress->setValue(0);
    DownloadProgress->show();
    ShowDownloadStatus(WordText(W::Downloading) + QLatin1Char(' ') + fileName);
    setCursor(Qt::WaitCursor);
    CheckDownloads();
    download_->Start();
}

void TFormOptions::DownloadEnded(bool installed) {
    const QString fileName = download_ ? download_->FileName() : QString();
    // The worker has emitted its last signal; it is joined once the event loop gets back.
    if (download_) download_.release()->deleteLater();
    unsetCursor();
    DownloadProgress->hide();
    ShowDownloadStatus(WordText(installed ? W::DownloadInstalled : W::DownloadFailed) +
                       QStringLiteral(": ") + fileName);
    PlaySoundEffect(installed ? QStringLiteral("WToMenK") : QStringLiteral("WWrongs"), false);
    CheckDownloads();
    if (installed) {
        // The new pack is used at once: the choices find it the next time they look, and what
        // shows now is drawn again.
        DrawPreview();
        if (fileName == QLatin1String(kOptionalFiles[4]))
            Effect(OptionEffect::Background);
        else if (fileName == QLatin1String(kOptionalFiles[5]) ||
                 fileName == QLatin1String(kOptionalFiles[6]))
            Effect(OptionEffect::RadioList);
    }
    if (OnDownloaded) OnDownloaded(installed);
}

void TFormOptions::ShowDownloadStatus(const QString& text) {
    const FittedText fit = FitText(text, statusFont_, DownloadStatus->width());
    DownloadStatus->setFont(fit.font);
    DownloadStatus->setText(fit.text);
    DownloadStatus->setToolTip(text);
}

TFormOptions::~TFormOptions() {
    // A download under way is stopped (its destructor waits for the worker); what it still
    // reports must not reach a dialog half taken down.
    if (download_) download_->disconnect(this);
}

void TFormOptions::FormShow() {
    filling_ = true;
    ComboBoxWSize->setCurrentIndex(-1);
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    ApplyLanguage();
    filling_ = true;
    ComboBoxLan->setCurrentIndex(std::clamp(settings_.Language, 0, kLanguageCount - 1));
    ComboBoxWSize->setCurrentIndex(std::min(settings_.WindowMode - 1, ComboBoxWSize->count() - 1));
    CheckBoxNet->setChecked(settings_.MultiplayerMode);
    CheckBox1->setChecked(settings_.SoundOn);
    CheckBox2->setChecked(settings_.MusicOn);
    CheckBox3->setChecked(settings_.GifAnimationOn);
    CheckBox4->setChecked(settings_.FlyCardsOn);
    CheckBoxCur->setChecked(settings_.OwnCursor);
    CheckBoxBut->setChecked(settings_.NewButtons);
    ComboBox1->setCurrentIndex(std::clamp(settings_.CardStyle, 0, kFaceDesigns - 1));
    UpdateBackGroup();
    filling_ = true;
    CheckBox8->setChecked(settings_.OrderMode);
    ComboBoxFont->setCurrentIndex(0);
    ComboBoxBG1->setCurrentIndex(std::clamp(settings_.BackgroundKind, 1, 10) - 1);
    ComboBoxBG2->setCurrentIndex(std::clamp(settings_.BackgroundColour, 0, 6));
    CheckBoxSG1->setChecked(settings_.SaveGamesAsGif);
    CheckBoxSG1->setEnabled(settings_.WindowMode == 1);
    ComboBoxSG1->setCurrentIndex(std::clamp(settings_.GifSource, 1, 2) - 1);
    ComboBoxSG1->setEnabled(settings_.SaveGamesAsGif);
    SpinEditSG1->setValue(settings_.GifFrameDelay);
    SpinEditSG1->setEnabled(settings_.SaveGamesAsGif);
    RGRadio[settings_.RadioListFromServer ? 0 : 1]->setChecked(true);
    ComboBoxD1->setCurrentIndex(settings_.MainMenuDesign == 1 ? 1 : 0);
    ComboBoxD2->setCurrentIndex(settings_.TableDesign == 1 ? 1 : 0);
    ComboBoxD3->setCurrentIndex(settings_.AuxWindowCustom       ? 3
                                : settings_.AuxWindowStyle == 1 ? 1
                                : settings_.AuxWindowStyle == 3 ? 2
                                                                : 0);
    CheckBoxD1->setChecked(settings_.SaluteButtons);
    CheckBoxD2->setChecked(settings_.SaluteCards);
    filling_ = false;
    ShowFontRole();
    RecaptionGame();
    ShowLevel();
    CheckDownloads();
    DrawPreview();
    PageControl1->setCurrentIndex(page_);
}

void TFormOptions::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFormOptions::Notice(const QString& text) {
    if (OnNotice)
        OnNotice(text);
    else
        ShowNotice(text);
}

void TFormOptions::Effect(OptionEffect e) {
    if (OnEffect) OnEffect(e);
}

} // namespace zorvan
