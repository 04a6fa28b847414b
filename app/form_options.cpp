/*
 * Builds the options dialog: a title strip with the language's flag, nine option pages in tabs,
 * and a footer with the download state, a progress bar and Ok. The pages share context_, through
 * which they send effects and notices back; the dialog forwards them to OnEffect and OnNotice when
 * these are set. Each show relabels and refills every page, checks again which packs may be
 * downloaded and restores the last tab. A pack button starts one PackDownload at a time, whose
 * progress and end update the footer, re-enable the buttons and redraw what the new pack changes.
 */
#include "app/form_options.h"

#include "app/options_pages.h"
#include "app/pack_download.h"
#include "kit/builtin_resources.h"
#include "kit/dialog_button.h"
#include "kit/notice.h"
#include "kit/picture_sources.h"
#include "kit/resource_pack.h"
#include "kit/sound_player.h"
#include "kit/text_fit.h"
#include "kit/word_text.h"
#include "online/club_addresses.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zorvan {

// DownloadEnded picks its effects by position in this array: entry 4 redraws the background, and
// entries 5 and 6 refresh the radio list.
const char* const kOptionalFiles[9] = {"VelCards06A.dll", "VelCards06B.dll",   "VelCards06C.dll",
                                       "VelBackG03.dll",  "VelCalendar01.dll", "VelRadio.rad",
                                       "VelRadio02.dll",  "VelCVoice3.dll",    "VelCGraph1.dll"};

bool OptionalFilePresent(const char* name) {
    // The same search as the window's, so that the dialog offers exactly the packs it lacks.
    return !FindPack(QString::fromLatin1(name)).isEmpty();
}

// Modes 1 and 2 are always offered. For example, a 1280 by 1024 screen is narrower than 1520, so 5
// is dropped; it is narrower than 1290, so 4 goes too; it is not below 990 by 670, so the result
// is {1, 2, 3}.
std::vector<int> WindowSizeModes(QSize screen) {
    std::vector<int> modes = {1, 2, 3, 4, 5};
    const auto smaller = [&](int w, int h) { return screen.width() < w || screen.height() < h; };
    if (smaller(1520, 1020)) modes.pop_back();
    if (smaller(1290, 870)) modes.erase(std::remove(modes.begin(), modes.end(), 4), modes.end());
    if (smaller(990, 670)) modes.erase(std::remove(modes.begin(), modes.end(), 3), modes.end());
    return modes;
}

TFormOptions::TFormOptions(Settings& settings, QWidget* parent, QSize screen)
    : QDialog(parent), OptionsControls(), context_{settings, *this, {}, {}}, screen_(screen) {
    // Without a size from the caller, the primary screen's size is used, or 1600 by 1200 when
    // there is no screen.
    if (screen_.isEmpty()) {
        const QScreen* s = QGuiApplication::primaryScreen();
        screen_ = s ? s->size() : QSize(1600, 1200);
    }
    // The pages' effects and notices pass through the dialog, so that its handlers can intercept
    // them.
    context_.effect = [this](OptionEffect e) { Effect(e); };
    context_.notice = [this](const QString& text) { Notice(text); };
    setFixedSize(500, 400);
    BuildFrame();
    BuildPages();
}

// The image is scaled to exactly the given size, with the aspect ratio ignored.
QPixmap LanguageFlag(int language, QSize size) {
    const QString name =
        QStringLiteral("FlagO") +
        QString::fromLatin1(VoiceLanguageCode(language).data(),
                            static_cast<qsizetype>(VoiceLanguageCode(language).size()));
    return QPixmap::fromImage(
        BuiltinPicture(name).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TFormOptions::BuildFrame() {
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
    BuildFoot(layout);
    // The last tab chosen is kept in page_, and FormShow restores it on each show; the −1 reported
    // when there are no tabs is ignored.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i >= 0) page_ = i;
    });
}

// The download's state and progress beside "Ok".
void TFormOptions::BuildFoot(QVBoxLayout* layout) {
    // The button has no text until ApplyLanguage sets it.
    ButtonOk = DialogButton(context_.settings, QString(), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true);
    ButtonOk->setMinimumWidth(120);
    auto* bottom = new QHBoxLayout;
    DownloadStatus = new QLabel(this);
    DownloadStatus->setObjectName(QStringLiteral("DownloadStatus"));
    DownloadStatus->setMinimumWidth(10);
    // The unshrunk font is kept so that each status is fitted from full size, rather than from the
    // last shrunk font.
    statusFont_ = DownloadStatus->font();
    DownloadProgress = new QProgressBar(this);
    DownloadProgress->setObjectName(QStringLiteral("DownloadProgress"));
    DownloadProgress->setFixedWidth(90);
    // The range of 1000 steps gives tenths of a percent, and the format shows whole percents.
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
}

void TFormOptions::BuildPages() {
    auto* general = new GeneralPage(context_, screen_);
    cards_ = new CardsPage(context_);
    auto* decks = new DecksPage(context_);
    auto* game = new GamePage(context_, LevelFile);
    auto* fonts = new FontsPage(context_);
    auto* background = new BackgroundPage(context_);
    auto* saveGames = new SaveGamesPage(context_);
    auto* packs = new PacksPage(context_);
    auto* design = new DesignPage(context_);
    // The order of pages_ is the tab order; ApplyLanguage titles the tabs by this index.
    pages_ = {general, cards_, decks, game, fonts, background, saveGames, packs, design};
    general->OnLanguage = [this] { ApplyLanguage(); };
    // A change of window mode on the general page refreshes the save-games page.
    general->OnWindowMode = [saveGames] { saveGames->ShowWindowMode(); };
    // Downloads come from the club server.
    for (const PackButton& pack : PackButtons)
        connect(pack.button, &QPushButton::clicked, this,
                [this, file = pack.file] { StartDownload(QString::fromLatin1(file)); });
}

// Every page's tab stays in sight without scroll arrows: the tab font shrinks by the fitting
// rule's floor, and only then are the captions elided.
void TFormOptions::FitTabs() {
    QTabBar* bar = PageControl1->tabBar();
    bar->setUsesScrollButtons(false);
    bar->setElideMode(Qt::ElideRight);
    QFont font = bar->font();
    font.setPixelSize(kTabFontPx);
    // For the fixed 500-pixel width, the room is 484 pixels, and each tab counts its text plus 16.
    const int room = width() - 16;
    const int perTab = 2 * 5 + 6; // padding and frame of a tab
    // Stops at the largest size at which all tabs fit. If none fits, the font stays at the floor
    // and ElideRight shortens the captions.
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
    flag_->setPixmap(LanguageFlag(context_.settings.Language, flag_->size()));
    strip_->setText(WordText(W::Options));
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i)
        PageControl1->setTabText(i, pages_[static_cast<std::size_t>(i)]->Title());
    FitTabs();
    ButtonOk->setText(WordText(W::Ok));
    const FillingScope filling(context_);
    for (OptionsPage* page : pages_)
        page->Caption();
}

void TFormOptions::CheckDownloads() {
    for (const PackButton& pack : PackButtons)
        pack.button->setEnabled(!download_ && !OptionalFilePresent(pack.file));
    const bool graphics = OptionalFilePresent(kGraphicsLibrary);
    ComboBoxD1->setEnabled(graphics);
    ComboBoxD2->setEnabled(graphics);
    // Both backgrounds are locked when the main menu and the table both use design 1.
    const bool purpleBoth =
        context_.settings.MainMenuDesign == 1 && context_.settings.TableDesign == 1;
    ComboBoxBG1->setEnabled(!purpleBoth);
    ComboBoxBG2->setEnabled(!purpleBoth);
}

void TFormOptions::StartDownload(const QString& fileName) {
    // One download at a time; later clicks are ignored until it ends.
    if (download_) return;
    download_ = std::make_unique<PackDownload>(
        fileName, QString::fromStdString(DownloadAddress(fileName.toStdString())),
        PackInstallFolder());
    connect(download_.get(), &PackDownload::Progress, this, [this](qint64 done, qint64 total) {
        // For example, 512000 of 2048000 bytes gives 250, shown as 25%. The min caps the value at
        // 1000 if more arrives than was announced.
        if (total > 0)
            DownloadProgress->setValue(
                static_cast<int>(std::min<qint64>(done * 1000 / total, 1000)));
        else
            DownloadProgress->setRange(0, 0); // a size not announced: the bar only moves
    });
    connect(download_.get(), &PackDownload::Finished, this, &TFormOptions::DownloadEnded);
    // A previous download may have left the bar in its moving-only (0, 0) range.
    DownloadProgress->setRange(0, 1000);
    DownloadProgress->setValue(0);
    DownloadProgress->show();
    ShowDownloadStatus(WordText(W::Downloading) + QLatin1Char(' ') + fileName);
    setCursor(Qt::WaitCursor);
    // download_ is already set here, so this disables every pack button.
    CheckDownloads();
    download_->Start();
}

void TFormOptions::DownloadEnded(bool installed) {
    // The name is read before the download object is released.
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
        cards_->DrawPreview();
        if (fileName == QLatin1String(kOptionalFiles[4]))
            Effect(OptionEffect::Background);
        else if (fileName == QLatin1String(kOptionalFiles[5]) ||
                 fileName == QLatin1String(kOptionalFiles[6]))
            Effect(OptionEffect::RadioList);
    }
    if (OnDownloaded) OnDownloaded(installed);
}

void TFormOptions::ShowDownloadStatus(const QString& text) {
    // The status is fitted to the label's current width, and the full text stays in the tooltip.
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
    {
        const FillingScope filling(context_);
        ApplyLanguage();
        for (OptionsPage* page : pages_)
            page->Fill();
    }
    CheckDownloads();
    PageControl1->setCurrentIndex(page_);
}

void TFormOptions::showEvent(QShowEvent* event) {
    // The pages are filled before the base class shows the dialog.
    FormShow();
    QDialog::showEvent(event);
}

void TFormOptions::Notice(const QString& text) {
    // Without a handler, the notice is shown directly.
    if (OnNotice)
        OnNotice(text);
    else
        ShowNotice(text);
}

void TFormOptions::Effect(OptionEffect e) {
    // Without a handler, the effect is dropped.
    if (OnEffect) OnEffect(e);
}

} // namespace zorvan
