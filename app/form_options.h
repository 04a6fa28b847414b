#pragma once
// The options dialog: nine pages of controls, each writing its setting the moment it changes
// and applying its visible effect at once. One "Ok" button, no Cancel.
#include "app/options_page.h"

#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace zorvan {

struct Settings;
class CardsPage;
class PackDownload;

// The window modes the size list offers on a screen: "Large window" needs 1520 x 1020,
// "Average window 2" 1290 x 870, "Average window 1" 990 x 670 (both figures).
std::vector<int> WindowSizeModes(QSize screen);

// The nine optional files, which the dialog's download buttons fetch.
extern const char* const kOptionalFiles[9];
// Whether an optional library's pack is where the window looks for it.
bool OptionalFilePresent(const char* name);

// The flag of a language (its large flag, scaled), as the language list and the dialog show it.
QPixmap LanguageFlag(int language, QSize size);

// The dialog is the frame around its pages (the title strip, the tabs, the download state and
// "Ok") and the packs' downloads; each page builds, captions and fills itself.
class TFormOptions : public QDialog, public OptionsControls {
  public:
    TFormOptions(Settings& settings, QWidget* parent = nullptr, QSize screen = {});
    ~TFormOptions() override;

    std::function<void(OptionEffect)> OnEffect;
    // Shows a notice (a missing library); tests replace the modal dialog.
    std::function<void(const QString&)> OnNotice;
    // Called when a download has ended, installed or not (tests wait for it).
    std::function<void(bool installed)> OnDownloaded;
    // The file that keeps the computer's level (storage/computer_level.h); the level's choice
    // is disabled without one.
    std::filesystem::path LevelFile;

    // Re-captions every control in the current language.
    void ApplyLanguage();

    // The page shown first, and the page last shown; the caller keeps it between openings.
    void SetPage(int page) { page_ = page; }
    int Page() const { return page_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BuildFrame();
    void BuildFoot(QVBoxLayout* layout);
    void BuildPages();
    void FormShow();
    void Effect(OptionEffect e);
    void Notice(const QString& text);
    void CheckDownloads();
    void StartDownload(const QString& fileName);
    void DownloadEnded(bool installed);
    void ShowDownloadStatus(const QString& text);
    void FitTabs();

    OptionsContext context_;
    QSize screen_;
    int page_ = 0;
    std::vector<OptionsPage*> pages_; // children of the tabs
    CardsPage* cards_;
    QLabel* strip_;
    static constexpr int kTabFontPx = 11;
    QLabel* flag_;
    QFont statusFont_;
    std::unique_ptr<PackDownload> download_; // the one download under way
};

} // namespace zorvan
