#pragma once
// The nine pages of the options dialog, in the order of their tabs.
#include "app/options_page.h"

#include <QSize>

class QVBoxLayout;

namespace zorvan {

// Language, window size, network play, multimedia switches, flight speed and the passport.
class GeneralPage : public OptionsPage {
  public:
    GeneralPage(OptionsContext& context, QSize screen);
    QString Title() const override;
    void Caption() override;
    void Fill() override;

    std::function<void()> OnLanguage;   // the language was chosen: caption everything again
    std::function<void()> OnWindowMode; // the window size was chosen

  private:
    void BuildControls();
    void Connect();
    QSize screen_;
    QGroupBox* media_;
};

// The card faces, their three packs and four sample cards.
class CardsPage : public OptionsPage {
  public:
    explicit CardsPage(OptionsContext& context);
    QString Title() const override;
    void Caption() override;
    void Fill() override;
    // Four sample cards of the chosen style.
    void DrawPreview();

  private:
    QLabel* preview_;
};

// The card backs and how they change between deals.
class DecksPage : public OptionsPage {
  public:
    explicit DecksPage(OptionsContext& context);
    QString Title() const override;
    void Caption() override;
    void Fill() override;

  private:
    void ShowBack();
    QGroupBox* change_;
};

// The kind of match and the computer's level.
class GamePage : public OptionsPage {
  public:
    // `levelFile`: the dialog's file of the computer's level, set by its caller after building.
    GamePage(OptionsContext& context, const std::filesystem::path& levelFile);
    QString Title() const override;
    void Caption() override;
    void Fill() override;

  private:
    QGroupBox* TwoItems(QVBoxLayout* page, const char* name, std::vector<QRadioButton*>& items,
                        std::function<void(int)> chosen);
    void CaptionMatchKind();
    void ShowLevel();
    const std::filesystem::path& levelFile_;
    QGroupBox* main_;
};

// The four font roles: a face and a scale each.
class FontsPage : public OptionsPage {
  public:
    explicit FontsPage(OptionsContext& context);
    QString Title() const override;
    void Caption() override;
    void Fill() override;

  private:
    void Connect();
    void ShowRole();
    QLabel* scaleLabel_;
    QLabel* warning_;
};

// The menu's background picture and colour, and its pack.
class BackgroundPage : public OptionsPage {
  public:
    explicit BackgroundPage(OptionsContext& context);
    QString Title() const override;
    void Caption() override;
    void Fill() override;

  private:
    void Changed();
    QGroupBox* group_;
};

// Matches recorded as animated pictures.
class SaveGamesPage : public OptionsPage {
  public:
    explicit SaveGamesPage(OptionsContext& context);
    QString Title() const override;
    void Caption() override;
    void Fill() override;
    // Recording is offered in the small window only.
    void ShowWindowMode();

  private:
    QLabel* delayLabel_;
};

// The nine optional packs and where the radio's station list is read from.
class PacksPage : public OptionsPage {
  public:
    explicit PacksPage(OptionsContext& context);
    QString Title() const override;
    void Caption() override;
    void Fill() override;

  private:
    QGroupBox* radioList_;
};

// The designs of the menu, the table and the small windows, and the salutes.
class DesignPage : public OptionsPage {
  public:
    explicit DesignPage(OptionsContext& context);
    QString Title() const override;
    void Caption() override;
    void Fill() override;

  private:
    void Connect();
    void AuxDesignChosen(int item);
    QLabel* labels_[3];
    QGroupBox* salute_;
};

} // namespace zorvan
