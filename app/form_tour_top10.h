#pragma once
// The tournament's top ten by score, rating or matches, with the own place as a medal.
#include "online/table_requests.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace zorvan {

struct Settings;

class TFormTourTop10 : public QDialog {
  public:
    // `own` holds the player's tournament figures for the own place.
    TFormTourTop10(const Settings& settings, WebClient& client, std::string tablesAddress,
                   const TVelClient& own, QWidget* parent = nullptr);

    void ShowList(TourList list);
    TourList List() const { return list_; }

    std::array<QPushButton*, 3> ListButtons{}; // Score, Rating, Games
    QLabel* Image1;
    QLabel* Medal;
    QLabel* Place;
    QPushButton* OkButton;

  private:
    const Settings& settings_;
    WebClient& client_;
    std::string address_;
    TVelClient own_;
    TourList list_;
};

} // namespace zorvan
