#pragma once
// The general modal notice with an optional link: missing files, connection messages.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace zorvan {

// The three texts of the last notice, kept for the whole run.
struct NoticeTexts {
    QString line1, line2, link;
};
NoticeTexts& LastNotice();

class TFormLink : public QDialog {
  public:
    explicit TFormLink(QWidget* parent = nullptr);

    QLabel* Label1() const { return label1_; }
    QLabel* Label2() const { return label2_; }
    QLabel* Label3() const { return label3_; }
    QPushButton* Button() const { return ok_; }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Sizes the dialog for the texts of LastNotice(); runs again on every show.
    void FormShow();

    QLabel* image1_;
    QLabel* label1_;
    QLabel* label2_;
    QLabel* label3_;
    QPushButton* ok_;
};

// Stores the texts, shows the dialog modally and returns when it is closed. Does nothing
// without a QApplication.
void ShowNotice(const QString& line1, const QString& line2 = {}, const QString& link = {});

} // namespace zorvan
