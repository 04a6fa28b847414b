#pragma once
// The ordering dialog: the human leader of a deal in ordered mode picks the game here.
#include "game/ordering_dialog.h"
#include "storage/settings.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace zorvan {

class TFormZorvan : public QDialog {
  public:
    // Buttons, marks and answers come from the dialog's model, built from player 2's
    // `GamesUsed`; the design and fonts from the settings.
    TFormZorvan(OrderingDialog& model, const Settings& settings, QWidget* parent = nullptr);
    ~TFormZorvan() override;

    // Plays the opening sound, shows the dialog modally over `parent` and returns the chosen
    // number 1..8, or 0 after a forced close.
    static int Run(OrderingDialog& model, const Settings& settings, QWidget* parent);
    // Closes the open dialog (if any) without an order: the connection broke.
    static void ForcedClose();

    int Chosen() const { return model_.Chosen(); }
    bool Answered() const { return model_.Answered(); }
    QPushButton* Button(int k) const { return buttons_[k]; }
    QLabel* Image(int k) const { return images_[k]; }
    // Whether Image(k) shows the "ordered" mark.
    bool MarkSet(int k) const { return marks_[k]; }
    QLabel* Label1() const { return label1_; }

    // Escape must not dismiss the dialog before an order either.
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    // The digits 1..8 press the button of that number.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void ButtonClick(int k);

    OrderingDialog& model_;
    bool purple_ = false;
    QLabel* label1_ = nullptr;
    std::array<QPushButton*, 9> buttons_{};
    std::array<QLabel*, 9> images_{};
    std::array<bool, 9> marks_{};
    QImage* background_ = nullptr;
};

} // namespace zorvan
