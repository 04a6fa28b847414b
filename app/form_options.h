#pragma once
// The options dialog: nine pages of controls, each writing its setting the moment it changes
// and applying its visible effect at once. One "Ok" button, no Cancel.
#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QGroupBox;

namespace zorvan {

struct Settings;
class PackDownload;

// The window modes the size list offers on a screen: "Large window" needs 1520 x 1020,
// "Average window 2" 1290 x 870, "Average window 1" 990 x 670 (both figures).
std::vector<int> WindowSizeModes(QSize screen);

// The nine optional files and the download buttons of the dialog.
extern const char* const kOptionalFiles[9];
// Whether an optional library's pack is where the window looks for it.
bool OptionalFilePresent(const char* name);

// What the main window must redo after a change.
enum class OptionEffect {
    Language,    // re-caption everything, redraw the menu
    WindowSize,  // resize the window and rebuild the menu
    Multiplayer, // switch the club table to the other club file
    Buttons,     // repaint every button in the new look
    Cursors,     // reassign the cursors
    Fonts,       // re-apply the fonts
    Background,  // rebuild the background and redraw the menu
    Cards,       // reload card faces or backs
    Animation,   // start or stop the menu animations
    Computer,    // the computer plays at the level now saved in the level file
    RadioList,   // read the radio's station list again from the chosen source
};

// The flag of a language (its large flag, scaled), as the language list and the dialog show it.
QPixmap LanguageFlag(int language, QSize size);

class TFormOptions : public QDialog {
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

    QTabWidget* PageControl1;
    QComboBox* ComboBoxLan;
    QComboBox* ComboBoxWSize;
    QCheckBox* CheckBoxNet;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBoxCur;
    QCheckBox* CheckBoxBut;
    QPushButton* Button3;
    QPushButton* Button4;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    std::vector<QRadioButton*> RadioGroup2; // to change, always one, random
    QCheckBox* CheckBox8;
    QGroupBox* RadioGroup3;
    std::vector<QRadioButton*> RadioGroup3Items; // to play / long, skip / short
    QGroupBox* RadioGroupLevel;
    std::vector<QRadioButton*> RadioLevel; // standard, strong
    QComboBox* ComboBoxFont;
    QFontComboBox* FontComboBox1;
    QSpinBox* SpinEdit1;
    QPushButton* Button2;
    QComboBox* ComboBoxBG1;
    QComboBox* ComboBoxBG2;
    QCheckBox* CheckBoxSG1;
    QComboBox* ComboBoxSG1;
    QSpinBox* SpinEditSG1;
    std::vector<QPushButton*> DownloadButtons;
    std::vector<QRadioButton*> RGRadio;
    QComboBox* ComboBoxD1;
    QComboBox* ComboBoxD2;
    QComboBox* ComboBoxD3;
    QCheckBox* CheckBoxD1;
    QCheckBox* CheckBoxD2;
    QPushButton* ButtonOk;
    // A download's file name and state, and its progress while it runs.
    QLabel* DownloadStatus;
    QProgressBar* DownloadProgress;

    // Re-captions every control in the current language.
    void ApplyLanguage();

    // The page shown first, and the page last shown; the caller keeps it between openings.
    void SetPage(int page) { page_ = page; }
    int Page() const { return page_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BuildPages();
    void FormShow();
    void Effect(OptionEffect e);
    void Notice(const QString& text);
    void RecaptionGame();
    void ShowLevel();
    void ShowFontRole();
    void CheckDownloads();
    void StartDownload(const QString& fileName);
    void DownloadEnded(bool installed);
    void ShowDownloadStatus(const QString& text);
    void UpdateBackGroup();
    void DrawPreview();

    Settings& settings_;
    QSize screen_;
    bool filling_ = false; // controls are being set from the record
    int page_ = 0;
    std::vector<QLabel*> labels_;
    std::vector<QGroupBox*> groups_;
    QLabel* strip_;
    static constexpr int kTabFontPx = 11;
    void FitTabs();
    QLabel* flag_;
    QLabel* warning_;
    QLabel* scaleLabel_;
    QLabel* delayLabel_;
    QLabel* preview_;
    QFont statusFont_;
    std::unique_ptr<PackDownload> download_; // the one download under way
};

} // namespace zorvan
