#pragma once
// What the pages of the options dialog share: the controls the dialog and its callers reach by
// name, the record they write, and the page each tab is.
#include "storage/word_table.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace zorvan {

struct Settings;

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

// A button that downloads one of the optional packs.
struct PackButton {
    QPushButton* button;
    const char* file; // one of kOptionalFiles
};

// The dialog's controls by their names; each page sets those it builds.
struct OptionsControls {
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
    // The download buttons of the cards, background and library pages.
    std::vector<PackButton> PackButtons;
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
};

// What a page works with. `filling` is set while controls are being set from the record, so that
// their change signals write nothing back.
struct OptionsContext {
    Settings& settings;
    OptionsControls& controls;
    std::function<void(OptionEffect)> effect;
    std::function<void(const QString&)> notice;
    bool filling = false;
};

// Marks the controls as being filled for its lifetime and then puts back what was there, so
// that fillings may nest.
class FillingScope {
  public:
    explicit FillingScope(OptionsContext& context) : flag_(context.filling), was_(flag_) {
        flag_ = true;
    }
    ~FillingScope() { flag_ = was_; }
    FillingScope(const FillingScope&) = delete;
    FillingScope& operator=(const FillingScope&) = delete;

  private:
    bool& flag_;
    bool was_;
};

// One tab of the dialog: it builds its controls, gives its tab title and captions in the current
// language, and shows the record in its controls.
class OptionsPage : public QWidget {
  public:
    // Adds itself as the next tab before any control is built, so that the focus moves through
    // the pages in their order.
    explicit OptionsPage(OptionsContext& context);

    virtual QString Title() const = 0;
    // Captions every control; lists are filled again and keep their choice.
    virtual void Caption() = 0;
    // Shows the record; called while `filling` is set.
    virtual void Fill() = 0;

  protected:
    // Radio buttons named PREFIX_0, PREFIX_1, ... in a column of `box`; `chosen` hears the item
    // the user turns on.
    void AddRadioItems(QGroupBox* box, const QString& prefix, int count,
                       std::vector<QRadioButton*>& items, std::function<void(int)> chosen);
    Settings& settings() const { return context_.settings; }
    OptionsControls& controls() const { return context_.controls; }
    bool Filling() const { return context_.filling; }
    void Effect(OptionEffect e) const {
        if (context_.effect) context_.effect(e);
    }
    void Notice(const QString& text) const {
        if (context_.notice) context_.notice(text);
    }

    OptionsContext& context_;
};

// The name that tests and scripts find a control by.
void Named(QWidget* w, const char* name);

// The word `k` places after `first`, for lists whose entries stand in a row in the word table.
W NthWord(W first, int k);

} // namespace zorvan
