#pragma once
// The main window: the table face with its regions, the painters, the mouse and the keys over
// the cards, the card flights, and the match controller's view.
#include "computer/hint_adviser.h"
#include "game/match_controller.h"
#include "game/match_view.h"
#include "kit/idle_work.h"
#include "kit/table_layout.h"
#include "kit/text_fit.h"
#include "storage/settings.h"
#include "table/sharp_cards.h"
#include "table/sprite.h"
#include "table/table_host.h"
#include "table/window_support.h"

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QMenu;
class QAction;
class QTimer;
class QLabel;
class QLineEdit;

namespace zorvan {

class GifRecorder;

// The deal panel's first line: "Round:" and the deal number.
QString DealPanelRound(int dealNo);

// One region of the table: an opaque picture of its own size, painted by the form's painters.
class TImage : public QWidget {
  public:
    explicit TImage(QWidget* parent);
    QImage Picture;
    // Resizes the control and its picture.
    void Place(const Rect& r);
    // Shows the picture at once.
    void Refresh();

    std::function<void(QMouseEvent*)> OnMouseMove;
    std::function<void(QMouseEvent*)> OnMouseUp;

  protected:
    void paintEvent(QPaintEvent* event) override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The marks of the own hand, by slot (0: none): the keyboard's place and the hinted card.
struct HandMarks {
    int Focus = 0;
    int Lifted = 0;
    bool operator==(const HandMarks&) const = default;
};

struct WindowOptions {
    std::uint64_t Seed = 0; // 0: from the clock
    bool FlightsOff = false;
    bool NoPauses = false; // scripted runs skip the fixed waits
    std::string DataDir;
};

class TForm1 : public QWidget, public MatchView, public MatchEndHandler {
  public:
    TForm1(Settings& settings, MatchOpponent* opponent, const WindowOptions& options);
    ~TForm1() override;

    // The program around the table; none for the window alone.
    void SetHost(TableHost* host) { host_ = host; }

    MatchController& Controller() { return *controller_; }
    const MatchState& S() const { return controller_->State(); }

    // Window size and table geometry.
    void ApplyWindowMode();
    // Reloads the cursors after the own-cursor setting changed and gives the window its arrow.
    void ApplyCursors();
    // The pointer of the wait role in the player's chosen style.
    const QCursor& WaitCursor() const;
    void SetupTableLayout();
    const TableLayout& Layout() const { return layout_; }
    const CardGeometry& Cards() const { return cards_; }
    const LayoutScale& Scale() const { return scale_; }
    int Scaled(int v) const { return scale_.Scaled(v); }

    // The window's caption and menu texts in the current language.
    void ApplyLanguage();
    // The lines of the deal panel's "Current game" balloon: the match's general number, its
    // number in the cycle of 20 and, in a duel, the deal of the session.
    QString CurrentGameText() const;

    // Starts a match against the computer with the settings' rules.
    void StartComputerMatch();

    // Duel: the peer's name on the upper plate ("PC" against the computer).
    void SetOpponentName(const QString& name);
    const QString& OpponentName() const { return opponentName_; }
    // Online table: the own plate shows the account's nick instead of the member's name.
    void SetOwnName(const QString& name) { ownName_ = name; }
    // At an online table: the picture of the player on plate 1 (upper) or 2 (lower), shown in
    // a balloon while pointing at the plate; null when there is none.
    std::function<QImage(int plate)> PlayerPicture;
    // The balloon over a name plate while it is open.
    QWidget* PlateBalloon() const { return plateBalloon_; }
    // The own plate's name: the table's nick at an online table, else the player's name.
    QString OwnName() const;
    // Online table: the move timer beside `player`'s plate; -1 clears it. A timer that already
    // shows `seconds` is left alone.
    void DrawMoveTimer(int player, int seconds);
    // One step of the table's timer (Timer1).
    void TableTick();
    // What the window has done so far: the timer's steps, the repaints of the window and every
    // region and control on it.
    const IdleWork& Work() const { return work_; }
    // Duel: one whole message for the peer; whoever holds the connection writes it.
    std::function<void(std::string_view)> OnSendToPeer;
    // Duel chat: a line of the peer's (already safe to show), the input's state, and Enter in
    // the input or the send button ("s" + the text to the peer and onto the own panel).
    // At a table `kind` is the sender's seat as the server names it, which picks the colour.
    void ShowPeerChat(const QString& text, int kind = -1);
    void SetChatEnabled(bool enabled);
    void SendChat();
    // Duel: the connection is gone; the chat stays off until the next match.
    void ConnectionLost();

    // Painters.
    void DrawHand(int player, bool reveal) override;
    void PaintCardFace(int x, int y, const std::string& code, QImage& image);
    void PaintCardBack(int x, int y, QImage& image);
    void PaintCardBackRotated(int x, int y, QImage& image);
    void DrawStockCount(int count);
    void DrawNamePanel(int player, const QString& text, char colour);
    void DrawDealPanelNow();
    // The deal panel's first line fitted into the panel.
    FittedText FitDealRound(int dealNo) const;
    // One line of the game's title on the deal panel; the lines stand kDealTitleStep apart.
    static constexpr int kDealTitleStep = 15;
    // The deal panel's frame takes 7 points a side; its texts keep 2 more clear of it.
    static constexpr int kDealPanelInset = 9;
    FittedText FitDealTitle(const QString& line) const;
    void DrawScoreBoard(int player, bool leadShown, bool repaintFrame, int dealPoints, int middle,
                        int matchTotal);
    void ClearTable(int slot);
    // `sender`: the writer's name, shown before the text.
    void AddMemoLine(int kind, const QString& text, const QString& sender = {});
    void ClearToBackground(TImage& image);

    // Controls by their design names (for tests and the end-to-end script).
    TImage* ImageCards1;
    TImage* ImageCards2;
    TImage* ImageTab1;
    TImage* ImageTab2;
    TImage* ImageSay1;
    TImage* ImageSay2;
    TImage* ImageKoloda;
    TImage* ImageStol;
    TImage* ImageKon;
    TImage* ImageMemo;
    TImage* ImTimer1;
    TImage* ImTimer2;
    // Duel and online tables: whose lead or turn it is, and who presses the main button.
    TImage* ImageCue;
    QStringList TurnCue() const;
    // Online table: a seat's connection is away; the turn cue gives way to `text` (in two lines
    // where it needs them) until an empty text clears it.
    void ShowTableNotice(const QString& text);
    const QString& TableNotice() const { return notice_; }
    FittedText FitTableNotice(const QString& text) const;
    TVelCardsButton* Button7;
    TVelCardsButton* Button8;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QTimer* Timer1;
    QMenu* PopupMenu1;
    QAction* Quit;
    QAction* GenCount;
    QAction* ChangeName;
    // The items that open the periphery's windows; the program connects them.
    QAction* MSpeed;
    QAction* Help;
    QAction* About;
    QAction* MRadio;
    QAction* MChat;
    // The hint: the card the computer would play in the player's seat lifts in the hand (also
    // the key H). Only against the computer.
    QAction* MHint;
    // The review of the deal just played (the pop-up item and the button beside Button7 and
    // Button8 once a deal has ended).
    QAction* MReview;
    TVelCardsButton* ButtonReview;
    void OpenDealReview();
    // The match's record of deals, written beside the history after every deal; empty before
    // the first deal of a match has ended.
    const std::filesystem::path& DealRecordFile() const { return dealRecordFile_; }
    const MatchRecord& DealRecords() const { return dealRecords_; }
    // The hint searches as the computer of `level` would.
    void SetHintLevel(ComputerLevel level) { adviser_.SetLevel(level); }
    std::function<void()> OnSpeed, OnHelp, OnAbout, OnRadio, OnChat;
    // The minimal menu face until the menu screen exists: start a match, leave the program.
    TVelCardsButton* MenuPlay;
    TVelCardsButton* MenuExit;

    bool OpenCards() const { return openCards_; }
    // The marks the own hand shows now.
    HandMarks OwnHandMarks() const;
    SpriteFlight& Flight() { return flight_; }
    int PlateFontHeight(int player) const { return plateFontHeight_[player]; }
    const QString& MemoLine(int j) const { return memoText_[j]; }
    const QString& MemoSender(int j) const { return memoSender_[j]; }
    const QImage& Background() const { return background_; }
    GifRecorder& Recorder() { return *gif_; }
    // The deck, backs and background of the window's size, which the menu shares.
    const CardGraphics& Pictures() const { return pictures_; }

    // MatchView.
    void ShowTable() override;
    void ShowMenu() override;
    void DrawTable() override;
    void DrawStock() override;
    void DrawDealPanel() override;
    void DrawScores() override;
    void DrawNames() override;
    void Say(int player, std::string_view entry) override;
    void SayAnnouncement(int player, std::string_view entry, bool holds) override;
    void FlyToTable(int player, int slot, Card card) override;
    void FlyTrickTo(int winner) override;
    void FlyToSide(int player, int slot, Card card, bool faceUp) override;
    void FlyFromStock(int player, int slot, Card card) override;
    bool Animated() const override;
    void Pause(int ms) override;
    void PlaySound(std::string_view name) override;
    void SpeakCard(Card card) override;
    void SetButton7(std::string_view caption, bool visible, bool enabled) override;
    void SetButton8(std::string_view caption, bool visible, bool enabled) override;
    void SetTimer(int intervalMs, bool running) override;
    void SetCaptionSuffix(std::string_view suffixUtf8) override;
    void SetMatchMenuItems(bool enabled) override;
    void ShowProgress(int percent) override;
    int RunOrderingDialog(OrderingDialog& dialog) override;
    void CloseOrderingDialog() override;
    bool AskLeave() override;
    void OpenScoreSheet(const ScoreSheetInfo& info) override;
    void SendToPeer(std::string_view cp1251) override;
    void MoveClockTo(int player) override;
    HandLayout LayoutOfHand(int player) const override;
    void DealShown() override;
    void DealEnded() override;
    void LegalCardChosen() override;

    // Tests: answers the questions of the window instead of a modal box.
    std::function<bool(const QString&)> OnQuestion;
    bool AskYesNo(const QString& text);
    // The player is being asked whether to leave the match.
    bool AskingToLeave() const { return asking_; }

    // MatchEndHandler.
    void FinishMatch(const MatchSummary& summary) override;
    void AbandonMatch(const MatchSummary& summary) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The settings record of the run, owned by the program.
    Settings& settings_;
    CardGraphics pictures_{settings_};
    SharpCards sharp_; // the large pictures of the small class on a screen of smaller pixels
    TableHost* host_ = nullptr;

    // A failure the user must hear of (a file that could not be written).
    void ReportFailure(const QString& text);
    // `ShowScoreSheet`: the table alone shows the bare figures; the program shows its sheet.
    void ShowScoreSheet(const ScoreSheetInfo& info);
    QPointer<QWidget> balloon_;
    void RecordDeal();
    void SetReviewAvailable(bool available);
    MatchRecord dealRecords_;
    std::filesystem::path dealRecordFile_;
    QPointer<QWidget> plateBalloon_;
    void CreateControls();
    void CreateImages();
    void CreateTurnButtons();
    void CreateChatLine();
    void CreatePopupMenu();
    void ChangeNameClick();
    void Cards2MouseMove(QMouseEvent* e);
    void Cards2MouseUp(QMouseEvent* e);
    void Cards1MouseUp(QMouseEvent* e);
    void StolMouseUp(QMouseEvent* e);
    void RoundedCard(QPainter& p, const QImage& picture, int x, int y, int w, int h);
    // A face or back as a screen of `ratio` shows it at its own size.
    QImage FaceFor(qreal ratio, Card card) const;
    QImage BackFor(qreal ratio, bool turned) const;
    void DrawHandCards(int player, const Hand& hand, bool faceUp, HandMarks marks = {});
    // Keys at the table: true when the key belongs to the table (even if it does nothing now).
    bool TableKey(int key);
    void ShowHint(bool byKey);
    // Redraws the own hand when its marks have changed, and the hint item with them.
    void RefreshMarks();
    void UpdateHintItem();
    void PaintTableCard(int player, Card card);
    bool AskToLeave(const QString& text);
    void RepaintMemo();
    void DrawWaitingForServer();
    // The picture name for the base window size or, in every other size and on a screen of
    // smaller pixels, the large one.
    QString BySize(const char* base, const char* large) const;
    bool BasePictures() const;
    void DrawProgress();
    void LoadCursors();
    void SetCursorRole(QWidget* w, int role);
    int StripMiddle(int player) const;
    QPoint CellPos(int player) const;
    void Fly(int x0, int y0, int x1, int y1, bool erase, const std::string& code);
    void HideTableControls();
    // The recording's plain table gives way to the table background again.
    void RestoreMenuBackground();
    void EndBusy();

    WindowOptions options_;
    HintAdviser adviser_;
    std::unique_ptr<MatchController> controller_;
    LayoutScale scale_;
    CardGeometry cards_;
    TableLayout layout_;
    QImage background_;
    bool tableShown_ = false;
    bool openCards_ = false;
    bool clearingHalf_ = false; // a thrown-in half is being cleared away
    int progress_ = -1;
    std::string captionSuffix_;
    QString keyBuffer_;
    QString opponentName_ = QStringLiteral("PC");
    QString ownName_;
    bool chatLost_ = false; // the connection broke: the chat stays off until the next match
    std::array<QString, 5> memoText_{};
    std::array<int, 5> memoKind_{};
    std::array<QString, 5> memoSender_{};
    QStringList cueShown_; // what ImageCue shows
    QString notice_;       // shown on ImageCue instead of the turn cue
    void RefreshCue();
    std::array<HandPositions, 3> handX_{};
    std::array<std::array<int, kHandSlots + 1>, 3> slotX_{}; // x of each slot in the last drawing
    std::array<int, 3> handCount_{};
    std::array<bool, 3> lastReveal_{};
    std::array<int, 3> plateFontHeight_{};
    std::array<QImage, 3> boardClean_{};
    std::array<Card, 3> cellCard_{};   // the card in each player's cell of the trick area
    std::array<Hand, 3> dealtSoFar_{}; // second half: the cards that have reached each hand
    std::array<int, 3> trickOwner_{};  // the player of trick card 1 and 2
    int stockFlown_ = 0;
    int busy_ = 0; // nested waits and dialogs under way
    bool closeRequested_ = false;
    bool asking_ = false;
    SpriteFlight flight_;
    GifRecorder* gif_;
    bool gifBackground_ = false; // the recording's plain table is up
    QCursor cursors_[4];         // arrow, hand, wait, edit
    bool keysOn_ = false;        // the keyboard plays: its place in the hand is shown
    int keyFocus_ = 0;           // the slot the keyboard rests on
    bool byKey_ = false;         // a key, not a click, acts: no firework at the mouse pointer
    Card hintCard_;              // the hinted card until the next card is played
    HandMarks drawnMarks_;       // the marks of the own hand as last drawn
    static constexpr int kNoTimer = -2; // below every value a move timer shows
    std::array<int, 3> moveTimerShown_{kNoTimer, kNoTimer, kNoTimer}; // as each one shows now
    IdleWork work_;
};

} // namespace zorvan
