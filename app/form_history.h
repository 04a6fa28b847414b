#pragma once
// The history of games: the history files of the folder in a list, newest first and a page at a
// time, and the records of the chosen file in a grid. Viewing never writes a file.
#include "kit/dialog_frame.h"
#include "kit/text_fit.h"

#include <QStringList>

#include <filesystem>

class QListWidget;
class QTableWidget;
class QToolButton;

namespace zorvan {

class HistoryBrowser;

class TFHistory : public TDialogFrame {
  public:
    TFHistory(Settings& settings, HistoryBrowser& browser, QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QTableWidget* SG;
    QLabel* RxGIFAnimator1;
    QLabel* PageLabel;
    QToolButton* PagePrev;
    QToolButton* PageNext;
    TVelCardsButton* Button1;
    // The review of the chosen row's match, when its deals were recorded.
    TVelCardsButton* ButtonReview;
    std::filesystem::path RecordOfRow() const;
    void ReviewRow();

    void FillList();
    void FillGrid();
    // A column's heading fitted to the column.
    FittedText HeaderFit(int column) const;

  private:
    void BuildFileList(int top);
    void BuildGrid(int top);
    void BuildAnimation(int y);
    void BuildButtons(int top, int buttonY);
    void Connect();
    int HeaderRoom(int column) const;

    void UpdateReviewButton();
    Settings& settings_;
    HistoryBrowser& browser_;
    QStringList headers_;
    std::vector<QImage> anim_;
    int frame_ = 0;
    bool filling_ = false;
};

// The list and the grid as shown, one line each ("history: [item] ...", "history-row: [cell]
// ..."), for scripts that drive the program.
QStringList HistoryTrace(const TFHistory& view);

// The view over the program folder's history, its choice of file and row kept for the run;
// `trace` prints what it shows on standard output when it opens.
void ShowHistory(Settings& settings, QWidget* parent, bool trace = false);

} // namespace zorvan
