/*
 * Builds and runs the history dialog: a paged list of history files on the left, a grid of the
 * chosen file's records on the right, an animation, and the Ok and review buttons. The constructor
 * places the controls from a table chosen by the header style, wires the signals, reloads the
 * browser and fills the list and then the grid. The HistoryBrowser holds the page, the chosen file
 * and the remembered row, and the widgets only mirror it. The filling_ flag keeps the signals
 * raised while widgets are cleared and refilled from writing back into the browser. ShowHistory
 * creates one browser and keeps it, so the choice survives reopening the dialog.
 */
#include "app/form_history.h"

#include "game/deal_record.h"
#include "kit/animated_picture.h"
#include "kit/builtin_resources.h"
#include "kit/dialog_button.h"
#include "kit/font_roles.h"
#include "kit/notice.h"
#include "kit/sound_player.h"
#include "kit/text_fit.h"
#include "kit/word_text.h"
#include "storage/folders.h"
#include "storage/history_browser.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "table/review_window.h"
#include "table/window_support.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace zorvan {
namespace {

// The column order is time, date, player, games, result, rating, type; headers_, the cells array
// in FillGrid and kWidths all follow it.
constexpr int kColumns = 7;
// The widths total 555 pixels, inside the grid's 566. FillGrid resets them on each fill, because
// an earlier fill may have narrowed the player column to 190.
constexpr int kWidths[kColumns] = {45, 65, 210, 45, 55, 55, 80};
constexpr int kPlayerColumn = 2;
// Used both in the header stylesheet and in HeaderRoom; if the two drifted apart, headings would
// be fitted to the wrong room.
constexpr int kHeaderPadding = 2;
const QColor kPurpleList(0x88, 0x00, 0xE2);

// Where the controls stand in each grey header style (style 3 keeps the designed places).
struct HistoryPlaces {
    // client is the dialog's height, panel the frame's panel top, top the y of the list and grid,
    // anim the animation's y and button the Ok button's y.
    int client, panel, top, anim, button;
};
// Indexed by Style() - 1 for the grey styles; purple always takes the third entry. For example,
// style 1 gives a 770 by 475 dialog with the list and grid at y 75 and Ok at y 435.
constexpr HistoryPlaces kPlaces[3] = {
    {475, 60, 75, 355, 435}, {490, 75, 90, 370, 450}, {530, 121, 130, 410, 490}};

// The colour applies to every cell of a row. Any other type, the empty string included, is drawn
// in black.
QColor TypeColour(const QString& type) {
    if (type == QLatin1String("Net")) return QColor(0x00, 0x80, 0x00);
    if (type == QLatin1String("Account")) return QColor(0xFF, 0x00, 0x00);
    if (type == QLatin1String("Tourney")) return QColor(0x00, 0x00, 0xFF);
    return QColor(Qt::black);
}

// The grid's cells: the fill of the row (the current one coloured once there is a choice of
// rows), the text in its type's colour, the player from the left and the rest centred.
class HistoryCells : public QStyledItemDelegate {
  public:
    HistoryCells(bool purple, QObject* parent) : QStyledItemDelegate(parent), purple_(purple) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto* grid = qobject_cast<const QTableWidget*>(option.widget);
        // The fill rectangle starts 4 pixels left of the cell, and the text is placed within this
        // widened rectangle.
        QRect r = option.rect.adjusted(-4, 0, 0, 0);
        // A grid with a single row never shows a current row, so a placeholder row or a one-record
        // file keeps the plain fill.
        const bool current = grid && grid->rowCount() > 1 && grid->currentRow() == index.row();
        const QColor fill = current
                                ? (purple_ ? QColor(0xFF, 0xFF, 0xB4) : QColor(0xFF, 0xCC, 0xCC))
                                : (purple_ ? QColor(0xE3, 0xB9, 0xFF) : QColor(Qt::white));
        p->fillRect(r, fill);
        // The pen takes the colour FillGrid set on the item with setForeground.
        p->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        const bool player = index.column() == kPlayerColumn;
        // The room is the rectangle less 4 pixels, leaving 2 on each side, which matches the
        // player text's 2-pixel left offset.
        const FittedText fit = FitText(index.data().toString(), option.font, r.width() - 4);
        p->setFont(fit.font);
        const QFontMetrics metrics(fit.font);
        // A shrunk text keeps the row's baseline.
        const int base = r.top() + 3 + option.fontMetrics.ascent();
        if (player)
            p->drawText(r.left() + 2, base, fit.text);
        else
            p->drawText(r.left() + (r.width() - metrics.horizontalAdvance(fit.text)) / 2, base,
                        fit.text);
    }

  private:
    bool purple_;
};

// The language code appends to the names of the header and overlay pictures, so each language gets
// its own artwork. The panel tops are copied from kPlaces so the frame and the controls read one
// table.
FrameDesign HistoryDesign(const Settings& s) {
    FrameDesign d;
    d.header = QRect(80, 5, 610, 48);
    d.headerHeights[0] = 48;
    d.headerHeights[1] = 64;
    d.headerHeights[2] = 116;
    const std::string_view code = PictureLanguageCode(s.Language);
    const QString language = QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
    d.skinHeader = QStringLiteral("History") + language;
    d.caption = QStringLiteral("GCap610");
    d.captionSize = QSize(610, 64);
    d.title = Tr("History of games").toUpper();
    d.titleFont = 40;
    d.titleY = 10;
    d.ribbon = QStringLiteral("GLenta590x116");
    d.ribbonAt = QPoint(10, 0);
    d.ribbonSize = QSize(590, 116);
    d.ribbonOverlay = QStringLiteral("GFormHistory") + language;
    d.overlayAt = QPoint(0, -5);
    d.overlaySize = QSize(590, 100);
    for (int k = 0; k < 3; ++k)
        d.panelTops[k] = kPlaces[k].panel;
    d.background = QStringLiteral("GFormHistory");
    d.overlay = QStringLiteral("GFormHistory") + language;
    d.iconStrip = QStringLiteral("GIcon48History");
    d.iconFrames = 12;
    d.icons = {QPoint(25, 23), QPoint(697, 23)};
    d.iconMs = 100;
    return d;
}

} // namespace

TFHistory::TFHistory(Settings& settings, HistoryBrowser& browser, QWidget* parent)
    : TDialogFrame(settings, HistoryDesign(settings), parent), settings_(settings),
      browser_(browser),
      headers_({Tr(W::Time), Tr(W::Date), Tr(W::HistoryPlayer), Tr(W::HistoryGames), Tr(W::Result),
                Tr(W::HistoryRating), Tr(W::Type)}) {
    setWindowTitle(Tr("History of games"));
    // Style() is expected to be 1 or 2 here; any other grey value would index outside kPlaces.
    const HistoryPlaces places = Purple() ? kPlaces[2] : kPlaces[Style() - 1];
    setFixedSize(770, places.client);
    if (!Purple()) PaintGreyHeader(); // the stripe needs the final width

    // The order matters. BuildGrid sets ListBox1's cursor and stylesheet, so the list must exist
    // first. FillGrid resizes ListBox1 and Button1, so it runs after the buttons. The browser is
    // reloaded before anything is filled.
    BuildFileList(places.top);
    BuildGrid(places.top);
    BuildAnimation(places.anim);
    BuildButtons(places.top, places.button);
    Connect();
    browser_.Reload();
    FillList();
    FillGrid();
}

// The files of the history, a page at a time.
void TFHistory::BuildFileList(int top) {
    // A height of 239 (265 - 26) leaves room for the page row at top + 241, which is 24 high, so
    // the list and the page row end together at top + 265.
    ListBox1 = new QListWidget(this);
    ListBox1->setGeometry(5, top, 193, 265 - 26);
    QFont listFont = RoleFont(settings_, "fixed", 10);
    listFont.setPixelSize(10); // a height in pixels, not a font size
    ListBox1->setFont(listFont);
    PagePrev = new QToolButton(this);
    PagePrev->setText(QStringLiteral("<"));
    // The page row runs from x 5 to 198: "<" at 5–35, the label at 37–166 and ">" at 168–198,
    // under the 193-wide list.
    PagePrev->setGeometry(5, top + 265 - 24, 30, 24);
    PageNext = new QToolButton(this);
    PageNext->setText(QStringLiteral(">"));
    PageNext->setGeometry(168, top + 265 - 24, 30, 24);
    PageLabel = new QLabel(this);
    PageLabel->setAlignment(Qt::AlignCenter);
    PageLabel->setGeometry(37, top + 265 - 24, 129, 24);
    if (Purple()) PageLabel->setStyleSheet(QStringLiteral("QLabel { color: #FFFF00; }"));
}

// The records of the chosen file.
void TFHistory::BuildGrid(int top) {
    // The grid starts at x 200, just right of the list's right edge at 198.
    SG = new QTableWidget(this);
    SG->setGeometry(200, top, 566, 391);
    SG->setColumnCount(kColumns);
    SG->setHorizontalHeaderLabels(headers_);
    SG->horizontalHeader()->setHighlightSections(false);
    SG->verticalHeader()->hide();
    SG->setSelectionBehavior(QAbstractItemView::SelectRows);
    SG->setSelectionMode(QAbstractItemView::SingleSelection);
    SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SG->setFont(RoleFont(settings_, "serif", 17));
    // The delegate is parented to the grid and is destroyed with it.
    SG->setItemDelegate(new HistoryCells(Purple(), SG));
    SG->setCursor(Qt::PointingHandCursor);
    ListBox1->setCursor(Qt::PointingHandCursor);
    const QString headerStyle =
        QStringLiteral("QHeaderView::section { padding: 0px %1px; border: 1px solid #A0A0A0;"
                       " border-width: 0px 1px 1px 0px; background: %2; color: %3; }")
            .arg(kHeaderPadding)
            .arg(Purple() ? QStringLiteral("#8800E2") : QStringLiteral("#E6E6FF"))
            .arg(Purple() ? QStringLiteral("#FFFF00") : QStringLiteral("#800000"));
    SG->horizontalHeader()->setStyleSheet(headerStyle);
    if (Purple()) {
        ListBox1->setStyleSheet(
            QStringLiteral("QListWidget { background: #8800E2; color: #FFFF00; }"
                           " QListWidget::item:selected { background: #5A0096; color: #FFFF00; }"));
        SG->setStyleSheet(QStringLiteral("QTableWidget { background: #8800E2; color: #FFFF00; }"));
    }
}

void TFHistory::BuildAnimation(int y) {
    RxGIFAnimator1 = new QLabel(this);
    RxGIFAnimator1->setGeometry(65, y, 70, 70);
    // The frames are cut from the built-in picture at 70 by 70 and scaled for the screen's pixel
    // ratio.
    anim_ = StripFrames(BuiltinPicture(QStringLiteral("GHistAnim"), devicePixelRatioF()),
                        QSize(70, 70));
    auto* animTimer = new QTimer(this);
    connect(animTimer, &QTimer::timeout, this, [this] {
        if (anim_.empty()) return;
        // The frame number wraps. With 5 frames, frame 4 steps back to 0.
        frame_ = (frame_ + 1) % static_cast<int>(anim_.size());
        RxGIFAnimator1->setPixmap(QPixmap::fromImage(anim_[frame_]));
    });
    if (!anim_.empty()) RxGIFAnimator1->setPixmap(QPixmap::fromImage(anim_[0]));
    animTimer->start(100); // runs whatever the animation setting says
    // Stops the ticks once the dialog closes, while the view still exists until ShowHistory
    // returns.
    connect(this, &QDialog::finished, animTimer, &QTimer::stop);
}

void TFHistory::BuildButtons(int top, int buttonY) {
    Button1 = MakeOk(QRect(5, buttonY, 190, 30), 24);
    if (!Purple()) StyleButton(settings_, Button1, DRed, QColor(Qt::yellow), QColor(Qt::white));
    ButtonReview = new TVelCardsButton(Tr(W::Review), this);
    // At top + 272, the review button sits just under the page row, which ends at top + 265.
    ButtonReview->setGeometry(5, top + 272, 190, 30);
    StyleButton(settings_, ButtonReview, Purple() ? DCards : DRed, QColor(Qt::white),
                QColor(Qt::yellow));
    ButtonReview->SetGrayDis(true);
    ButtonReview->setFont(RoleFace(settings_, "decor", 16, true));
    connect(ButtonReview, &QPushButton::clicked, this, [this] { ReviewRow(); });
}

void TFHistory::Connect() {
    // Rows reported while FillList clears or reselects are ignored. The list row maps to the
    // absolute file index page × kHistoryPageSize + row. Remembering row 1 opens the newly chosen
    // file at its first record.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_ || row < 0) return;
        browser_.Select(browser_.Page() * kHistoryPageSize + row);
        browser_.RememberRow(1);
        FillGrid();
    });
    // Paging refills only the list. The grid keeps showing the chosen file, even when that file
    // lies on another page.
    connect(PagePrev, &QToolButton::clicked, this, [this] {
        browser_.SetPage(browser_.Page() - 1);
        FillList();
    });
    connect(PageNext, &QToolButton::clicked, this, [this] {
        browser_.SetPage(browser_.Page() + 1);
        FillList();
    });
    // The first argument is the new current row. It is remembered one-based. The whole viewport is
    // repainted because the delegate's fill depends on which row is current, so the old row must
    // lose its colour too.
    connect(SG, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!filling_ && row >= 0) browser_.RememberRow(row + 1);
        SG->viewport()->update();
        UpdateReviewButton();
    });
}

void TFHistory::FillList() {
    filling_ = true;
    ListBox1->clear();
    const std::vector<HistoryFileItem> items = browser_.PageItems();
    // With no files, the list holds a single disabled placeholder, which row 0 at the end of the
    // method highlights.
    if (items.empty()) {
        ListBox1->addItem(Tr("No History Files"));
        ListBox1->setEnabled(false);
    } else {
        ListBox1->setEnabled(true);
        for (const HistoryFileItem& item : items) {
            auto* row = new QListWidgetItem(QString::fromStdString(item.Text("File ")));
            // Invalid files stay selectable. They are greyed and struck out, and a tooltip names
            // them as incorrect.
            if (item.state != HistoryFileItem::State::Valid) {
                // Shown, never repaired: the file stays as it is.
                row->setForeground(QColor(0x99, 0x99, 0x99));
                QFont f = ListBox1->font();
                f.setStrikeOut(true);
                row->setFont(f);
                row->setToolTip(Tr("The incorrect file"));
            } else if (Purple()) {
                row->setForeground(QColor(Qt::yellow));
            }
            ListBox1->addItem(row);
        }
    }
    const int selected = browser_.Selected();
    // The selection shows only when the chosen file lies on the page in view. The quotient of its
    // index by the page size gives the page, and the remainder gives the row.
    if (selected >= 0 && selected / kHistoryPageSize == browser_.Page())
        ListBox1->setCurrentRow(selected % kHistoryPageSize);
    else if (items.empty())
        ListBox1->setCurrentRow(0);
    // Pages are shown one-based, for example "1 / 3" on the first page.
    PageLabel->setText(QString::number(browser_.Page() + 1) + QStringLiteral(" / ") +
                       QString::number(browser_.PageCount()));
    PagePrev->setEnabled(browser_.Page() > 0);
    // Next is disabled on the last page, and also when the page count is 0.
    PageNext->setEnabled(browser_.Page() + 1 < browser_.PageCount());
    filling_ = false;
}

void TFHistory::FillGrid() {
    filling_ = true;
    SG->clearContents();
    // The grid always keeps at least one row, so the incorrect-file notice and the empty state
    // both have row 0 to stand in.
    SG->setRowCount(1);
    const HistoryFileItem chosen = browser_.SelectedItem();
    const std::vector<HistoryRow>& rows = browser_.Rows();
    const auto put = [this](int row, int column, const std::string& text, QColor colour) {
        // The record pads its fields with blanks; shown, they would push the text off the cell.
        auto* cell = new QTableWidgetItem(Cp1251Text(text).trimmed());
        cell->setForeground(colour);
        SG->setItem(row, column, cell);
    };
    // The red notice goes in the player cell of row 0. If the file still yields records, the loop
    // below overwrites that cell.
    if (browser_.Selected() >= 0 && chosen.state != HistoryFileItem::State::Valid) {
        auto* cell = new QTableWidgetItem(Tr("The incorrect file"));
        cell->setForeground(QColor(0xFF, 0x00, 0x00));
        SG->setItem(0, kPlayerColumn, cell);
    }
    // The row count is set before the cells are added, and an empty record list keeps the single
    // row from above.
    if (!rows.empty()) SG->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const HistoryRow& h = rows[static_cast<std::size_t>(r)];
        const QColor colour = TypeColour(QString::fromStdString(h.type));
        const std::string cells[kColumns] = {h.time,   h.date,   h.player, h.games,
                                             h.result, h.rating, h.type};
        for (int c = 0; c < kColumns; ++c)
            put(r, c, cells[c], colour);
    }
    for (int c = 0; c < kColumns; ++c)
        SG->setColumnWidth(c, kWidths[c]);
    // The player column gives way to the scroll bar when there is one to see.
    if (SG->verticalScrollBar()->maximum() > 0) SG->setColumnWidth(kPlayerColumn, 190);
    for (int c = 0; c < kColumns; ++c) {
        const FittedText fit = HeaderFit(c);
        QTableWidgetItem* header = SG->horizontalHeaderItem(c);
        header->setText(fit.text);
        header->setFont(fit.font);
    }
    // The remembered row is one-based, and it is clamped to the rows now shown. For example, a
    // remembered 9 with 4 rows selects index 3, and a 0 selects index 0.
    const int row = std::clamp(browser_.RememberedRow(), 1, SG->rowCount()) - 1;
    // This runs while filling_ is set, so the cell-changed handler does not overwrite the
    // remembered row. The explicit update below covers the case where the current cell does not
    // change and no signal fires.
    SG->setCurrentCell(row, 0);
    UpdateReviewButton();
    // The list and the Ok button take 180 pixels when the chosen file's number is 16 or less, and
    // 193 otherwise.
    const int width = chosen.number <= 16 ? 180 : 193;
    ListBox1->resize(width, ListBox1->height());
    Button1->resize(width, Button1->height());
    filling_ = false;
}

// Walks the columns in order and adopts a smaller font only when that heading fits whole at it.
// Later columns then start from the shrunk font, and a heading that cannot fit even unelided
// leaves the size alone and is elided alone. The loop runs again on every call, so one fill
// repeats it once per column.
FittedText TFHistory::HeaderFit(int column) const {
    // One size for the whole header row, the largest at which every heading fits whole.
    QFont font = SG->font();
    for (int c = 0; c < kColumns; ++c) {
        const FittedText fit = FitText(headers_[c], font, HeaderRoom(c));
        if (!fit.elided) font = fit.font;
    }
    return FitText(headers_[column], font, HeaderRoom(column));
}

// For example, a 45-pixel column leaves 45 − 4 − 1 = 40 pixels for its heading.
int TFHistory::HeaderRoom(int column) const {
    // The section's own border takes a pixel besides its padding.
    return SG->columnWidth(column) - 2 * kHeaderPadding - 1;
}

// Cells without an item print as "[]", so every row line has one bracket per column.
QStringList HistoryTrace(const TFHistory& view) {
    QStringList lines;
    QString list = QStringLiteral("history:");
    for (int i = 0; i < view.ListBox1->count(); ++i)
        list += QStringLiteral(" [") + view.ListBox1->item(i)->text() + u']';
    lines << list;
    for (int r = 0; r < view.SG->rowCount(); ++r) {
        QString row = QStringLiteral("history-row:");
        for (int c = 0; c < view.SG->columnCount(); ++c) {
            const QTableWidgetItem* cell = view.SG->item(r, c);
            row += QStringLiteral(" [") + (cell ? cell->text() : QString()) + u']';
        }
        lines << row;
    }
    return lines;
}

// The current grid row is matched to a match record by its time, date and player. A row beyond the
// records, such as the placeholder row, gives an empty path, and so does no current row.
std::filesystem::path TFHistory::RecordOfRow() const {
    const auto& rows = browser_.Rows();
    const int row = SG->currentRow();
    if (row < 0 || row >= static_cast<int>(rows.size())) return {};
    const HistoryRow& r = rows[static_cast<std::size_t>(row)];
    return FindMatchRecord(browser_.Folder(), r.time, r.date, r.player);
}

void TFHistory::UpdateReviewButton() {
    ButtonReview->setEnabled(!RecordOfRow().empty());
}

void TFHistory::ReviewRow() {
    const std::filesystem::path file = RecordOfRow();
    // A missing file, an unreadable record and a record without deals all end in the same notice.
    // Otherwise the review opens at deal 0.
    const auto record = file.empty() ? std::nullopt : ReadMatchRecord(file);
    if (!record || record->Deals.empty()) {
        ShowNotice(Tr(W::ReviewNone));
        return;
    }
    OpenReview(settings_, *record, 0, this);
}

void ShowHistory(Settings& settings, QWidget* parent, bool trace) {
    static std::unique_ptr<HistoryBrowser> browser; // the choice lasts for the run
    if (!browser) browser = std::make_unique<HistoryBrowser>(ProgramFolder());
    // The sound starts before the dialog is built.
    PlaySoundEffect(QStringLiteral("WOpenFo"), false);
    TFHistory view(settings, *browser, parent);
    // The trace is taken after the constructor's fill and before exec, so it shows the dialog as
    // it first opens. The flush lets a script reading a pipe see it at once.
    if (trace) {
        for (const QString& line : HistoryTrace(view))
            std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    }
    view.exec();
}

} // namespace zorvan
