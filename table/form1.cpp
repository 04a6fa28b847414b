#include "table/form1.h"

#include "game/hand_focus.h"
#include "game/match_end.h"
#include "game/match_messages.h"
#include "game/settings_rules.h"
#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/dialog_frame.h"
#include "kit/font_roles.h"
#include "kit/notice.h"
#include "kit/paint_util.h"
#include "kit/sound_player.h"
#include "kit/word_text.h"
#include "storage/cp1251.h"
#include "storage/folders.h"
#include "storage/words.h"
#include "table/form_zorvan.h"
#include "table/gif_recorder.h"
#include "table/move_timer.h"
#include "table/review_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <chrono>

namespace zorvan {
namespace {

constexpr int kCursorArrow = 0, kCursorHand = 1, kCursorWait = 2, kCursorEdit = 3;

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Sounds the rules wait for before going on.
bool SoundWaits(std::string_view name) {
    return name == "WSays40" || name == "WHodsDo" || name == "WDiPlay" || name == "WDiPass" ||
           name == "WKoGutX" || name == "WKoBadX" || name == "WKoGood" || name == "WKoBads";
}

} // namespace

// ---- TImage ---------------------------------------------------------------------------------

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    hide();
}

void TImage::Place(const Rect& r) {
    setGeometry(r.left, r.top, r.width, r.height);
    // The picture holds the screen's pixels, so nothing of it is stretched on the way there.
    const qreal ratio = devicePixelRatioF();
    const QSize size(std::max(1, r.width), std::max(1, r.height));
    if (LogicalSize(Picture) != size || Picture.devicePixelRatio() != ratio) {
        Picture = DeviceImage(size, ratio);
        Picture.fill(Qt::black); // the form clears it to the table before showing it
    }
}

void TImage::Refresh() {
    if (isVisible()) repaint();
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Picture);
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) OnMouseMove(event);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    if (OnMouseUp) OnMouseUp(event);
}

QString DealPanelRound(int dealNo) {
    return Tr(W::RoundLabel) + QStringLiteral(" ") + QString::number(dealNo);
}

// ---- TForm1: creation and layout ---------------------------------------------------------

TForm1::TForm1(Settings& settings, MatchOpponent* opponent, const WindowOptions& options)
    : settings_(settings), options_(options), flight_(this) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Sounds follow this window's settings (sound switch, language) while it exists.
    SoundPlayer::Instance().BindSettings(&settings_);
    pictures_.SetNotice([](const QString& text) { ShowNotice(text); });
    gif_ = new GifRecorder(this, settings_);
    gif_->BannerBackground = [this] { return background_; };
    gif_->OnFailure = [](const QString& line1, const QString& line2) { ShowNotice(line1, line2); };
    controller_ = std::make_unique<MatchController>(
        *this, *this, opponent, options_.Seed != 0 ? options_.Seed : ClockSeed());
    controller_->SetAdviser(&adviser_);
    CreateControls();
    new PaintTally(this, work_);
    ApplyCursors();
    ApplyWindowMode();
}

TForm1::~TForm1() {
    if (SoundPlayer::Instance().BoundSettings() == &settings_)
        SoundPlayer::Instance().BindSettings(nullptr);
}

void TForm1::CreateControls() {
    CreateImages();
    CreateTurnButtons();
    CreateChatLine();
    MenuPlay = new TVelCardsButton(this);
    MenuExit = new TVelCardsButton(this);
    connect(MenuPlay, &QPushButton::clicked, this, [this] { StartComputerMatch(); });
    connect(MenuExit, &QPushButton::clicked, this, &QWidget::close);
    MenuPlay->hide();
    MenuExit->hide();

    Timer1 = new QTimer(this);
    Timer1->setInterval(20);
    connect(Timer1, &QTimer::timeout, this, [this] { TableTick(); });

    CreatePopupMenu();
    SetMatchMenuItems(false);
    ApplyLanguage();
}

void TForm1::CreateImages() {
    TImage** images[] = {&ImageCards1, &ImageCards2, &ImageTab1, &ImageTab2, &ImageSay1,
                         &ImageSay2,   &ImageKoloda, &ImageStol, &ImageKon,  &ImageMemo,
                         &ImTimer1,    &ImTimer2,    &ImageCue};
    for (TImage** img : images)
        *img = new TImage(this);
    // Over the hands and the trick area the right button speaks, so no pop-up menu there.
    for (TImage* img : {ImageCards1, ImageCards2, ImageStol})
        img->setContextMenuPolicy(Qt::PreventContextMenu);
    ImageCards2->OnMouseMove = [this](QMouseEvent* e) { Cards2MouseMove(e); };
    ImageCards2->OnMouseUp = [this](QMouseEvent* e) { Cards2MouseUp(e); };
    ImageCards1->OnMouseUp = [this](QMouseEvent* e) { Cards1MouseUp(e); };
    ImageStol->OnMouseUp = [this](QMouseEvent* e) { StolMouseUp(e); };
    ImageKon->installEventFilter(this);  // the "Current game" balloon
    ImageSay1->installEventFilter(this); // the players' pictures at an online table
    ImageSay2->installEventFilter(this);
}

// The two buttons of the turn and the deal's review under them.
void TForm1::CreateTurnButtons() {
    Button7 = new TVelCardsButton(this);
    Button8 = new TVelCardsButton(this);
    ButtonReview = new TVelCardsButton(this);
    ButtonReview->hide();
    ButtonReview->installEventFilter(this);
    connect(ButtonReview, &QPushButton::clicked, this, [this] { OpenDealReview(); });
    Button7->hide();
    Button8->hide();
    // A button with the focus must not take the table's keys (Space would press it).
    Button7->installEventFilter(this);
    Button8->installEventFilter(this);
    connect(Button7, &QPushButton::clicked, this, [this] {
        if (busy_ != 0) return;
        if (!byKey_) Firework(settings_.SaluteButtons);
        controller_->Button7Click();
        RefreshMarks();
    });
    connect(Button8, &QPushButton::clicked, this, [this] {
        if (busy_ != 0) return;
        if (!byKey_) Firework(settings_.SaluteButtons);
        controller_->Button8Click();
        RefreshMarks();
    });
}

void TForm1::CreateChatLine() {
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(15); // a chat line is at most 15 bytes on the wire
    // Typing goes to the chat only after a click into it: otherwise the table's keys would end
    // up there whenever the window takes the focus back.
    Edit1->setFocusPolicy(Qt::ClickFocus);
    Edit1->installEventFilter(this);
    Edit1->hide();
    auto* send = new TVelCardsButton(QStringLiteral(">"), this);
    StyleButton(settings_, send, DRed, QColor(Qt::white), QColor(Qt::yellow));
    BitBtn1 = send;
    BitBtn1->hide();
    BitBtn1->installEventFilter(this);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { SendChat(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { SendChat(); });
}

void TForm1::CreatePopupMenu() {
    PopupMenu1 = new QMenu(this);
    Quit = PopupMenu1->addAction(QString());
    GenCount = PopupMenu1->addAction(QString());
    ChangeName = PopupMenu1->addAction(QString());
    MHint = PopupMenu1->addAction(QString());
    MReview = PopupMenu1->addAction(QString());
    MReview->setEnabled(false);
    connect(MReview, &QAction::triggered, this, [this] { OpenDealReview(); });
    PopupMenu1->addSeparator();
    MSpeed = PopupMenu1->addAction(QString());
    Help = PopupMenu1->addAction(QString());
    About = PopupMenu1->addAction(QString());
    MRadio = PopupMenu1->addAction(QString());
    MChat = PopupMenu1->addAction(QString());
    // The radio and the chat come with the menu, after the intro.
    MRadio->setEnabled(false);
    MChat->setEnabled(false);
    const auto hook = [this](QAction* item, std::function<void()> TForm1::*handler) {
        connect(item, &QAction::triggered, this, [this, handler] {
            if (this->*handler) (this->*handler)();
        });
    };
    hook(MSpeed, &TForm1::OnSpeed);
    hook(Help, &TForm1::OnHelp);
    hook(About, &TForm1::OnAbout);
    hook(MRadio, &TForm1::OnRadio);
    hook(MChat, &TForm1::OnChat);
    connect(Quit, &QAction::triggered, this, [this] { controller_->QuitMenu(); });
    connect(GenCount, &QAction::triggered, this, [this] { controller_->ScoreSheetMenu(); });
    connect(MHint, &QAction::triggered, this, [this] { ShowHint(false); });
    connect(ChangeName, &QAction::triggered, this, [this] { ChangeNameClick(); });
}

// The name at the table: at most 12 characters, trailing blanks dropped; empty keeps the old one.
void TForm1::ChangeNameClick() {
    QInputDialog dialog(this);
    dialog.setWindowTitle(Tr(W::ChangeName));
    dialog.setLabelText(Tr(W::EnterYourName));
    dialog.setOkButtonText(Tr(W::Ok));
    dialog.setCancelButtonText(Tr(W::Cancel));
    dialog.setTextValue(Cp1251Text(settings_.PlayerName));
    const bool ok = dialog.exec() == QDialog::Accepted;
    const QString name = dialog.textValue();
    if (ok && !TrimRight(name).isEmpty()) {
        settings_.PlayerName = Utf8ToCp1251(TrimRight(name).left(12).toStdString());
        if (tableShown_) DrawNames();
    }
}

void TForm1::ApplyLanguage() {
    setWindowTitle(Tr(W::Title) + Utf8Text(captionSuffix_));
    MenuPlay->setText(Tr(W::Game));
    MenuExit->setText(Tr(W::Exit));
    Quit->setText(Tr(W::ExitToMenu));
    GenCount->setText(Tr(W::GeneralScore));
    ChangeName->setText(Tr(W::ChangeName));
    MHint->setText(Tr(W::Hint));
    MReview->setText(Tr(W::Review));
    ButtonReview->setText(Tr(W::Review));
    MSpeed->setText(Tr(W::Speed));
    Help->setText(Tr(W::Help));
    About->setText(Tr(W::About));
    MRadio->setText(Tr(W::Radio));
    MChat->setText(Tr(W::Chat));
}

void TForm1::LoadCursors() {
    const Qt::CursorShape system[4] = {Qt::ArrowCursor, Qt::PointingHandCursor, Qt::WaitCursor,
                                       Qt::IBeamCursor};
    const char* names[4] = {"CURARROW", "CURHAND", "CURWAIT", "CUREDIT"};
    const QPoint hotspots[4] = {{1, 1}, {9, 1}, {16, 16}, {16, 16}};
    for (int r = 0; r < 4; ++r) {
        cursors_[r] = QCursor(system[r]);
        if (!settings_.OwnCursor) continue;
        const QImage strip = BuiltinPicture(QString::fromLatin1(names[r]), devicePixelRatioF());
        // The first frame of an animated strip stands for the whole cursor.
        const int side = LogicalSize(strip).height();
        if (!strip.isNull() && side > 0)
            cursors_[r] = QCursor(QPixmap::fromImage(ImagePart(strip, QRect(0, 0, side, side))),
                                  hotspots[r].x(), hotspots[r].y());
    }
}

void TForm1::ApplyCursors() {
    LoadCursors();
    SetCursorRole(this, kCursorArrow);
}

const QCursor& TForm1::WaitCursor() const {
    return cursors_[kCursorWait];
}

void TForm1::SetCursorRole(QWidget* w, int role) {
    w->setCursor(cursors_[role]);
}

void TForm1::ApplyWindowMode() {
    const int mode = std::clamp(settings_.WindowMode, kMinWindowMode, kMaxWindowMode);
    ClientSize client = ClientSizeForMode(mode);
    if (mode == 2) {
        // Maximised: the client area is measured from the screen's work area.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 760, 500);
        client = {std::max(work.width(), 1), std::max(work.height() - 30, 1)};
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    setFixedSize(client.width, client.height);
    scale_ = LayoutScale::ForMode(mode, client);
    // The card size class decides which pictures are loaded, and the deck then whether the
    // cards are wide.
    cards_ = CardSizeFor(scale_, mode, true);
    const qreal ratio = devicePixelRatioF();
    PrepareTablePictures(pictures_, settings_.TableDesign == 1, cards_.Class, client.width,
                         client.height, ratio);
    sharp_.Prepare(settings_, pictures_, ratio);
    cards_ = CardSizeFor(scale_, mode, pictures_.WideCards());
    layout_ = ComputeTableLayout(scale_, cards_);
    background_ = TableBackground(pictures_, client.width, client.height, ratio);
    update();
}

void TForm1::HideTableControls() {
    for (TImage* img : {ImageCards1, ImageCards2, ImageTab1, ImageTab2, ImageSay1, ImageSay2,
                        ImageKoloda, ImageStol, ImageKon, ImageMemo, ImTimer1, ImTimer2, ImageCue})
        img->hide();
    Button7->hide();
    Button8->hide();
    ButtonReview->hide();
    Edit1->hide();
    BitBtn1->hide();
}

void TForm1::SetupTableLayout() {
    // The menu face goes.
    MenuPlay->hide();
    MenuExit->hide();
    const bool purple = settings_.TableDesign == 1;
    for (TVelCardsButton* b : {Button7, Button8, ButtonReview}) {
        // A disabled command button shows a grey caption, so the player sees which one acts.
        b->SetGrayDis(true);
        StyleButton(settings_, b, purple ? DCards : DRed,
                    purple ? QColor(0xC8, 0xAF, 0x32) : QColor(Qt::white), QColor(Qt::yellow));
    }
    layout_ = ComputeTableLayout(scale_, cards_);
    ImageCards1->Place(layout_.Cards[1]);
    ImageCards2->Place(layout_.Cards[2]);
    ImageTab1->Place(layout_.Tab[1]);
    ImageTab2->Place(layout_.Tab[2]);
    ImageSay1->Place(layout_.Say[1]);
    ImageSay2->Place(layout_.Say[2]);
    ImageKoloda->Place(layout_.Koloda);
    ImageStol->Place(layout_.Stol);
    ImageKon->Place(layout_.Kon);
    ImageMemo->Place(layout_.Memo);
    ImTimer1->Place(layout_.Timer[1]);
    ImTimer2->Place(layout_.Timer[2]);
    moveTimerShown_.fill(kNoTimer);
    ImageCue->Place(layout_.Cue);
    const auto place = [](QWidget* w, const Rect& r) {
        w->setGeometry(r.left, r.top, r.width, r.height);
    };
    place(Edit1, layout_.Edit1);
    place(BitBtn1, layout_.BitBtn1);
    Edit1->setFont(RoleFace(settings_, "serif", Scaled(14)));
    place(Button7, layout_.Button7);
    place(Button8, layout_.Button8);
    // The review's button stands above the two, the same size, where the empty stock leaves room.
    place(ButtonReview, {layout_.Button7.left, layout_.Button7.top - 3 * layout_.Button7.height / 2,
                         layout_.Button7.width, layout_.Button7.height});
    const int buttonFont = MenuButtonFontHeight(settings_, scale_.CardScale());
    Button7->setFont(RoleFace(settings_, "decor", buttonFont));
    Button8->setFont(RoleFace(settings_, "decor", buttonFont, true));
    ButtonReview->setFont(RoleFace(settings_, "decor", buttonFont, true));
    // Nothing of the previous table's hands and cells carries over.
    handX_ = {};
    slotX_ = {};
    handCount_ = {};
    boardClean_ = {};
    cellCard_ = {};
}

void TForm1::StartComputerMatch() {
    openCards_ = false;
    SetLanguage(settings_.Language);
    controller_->StartMatch(MatchMode::kComputer, MatchRulesOf(settings_),
                            MatchPlayer{.MatchNo = 1});
}

// ---- Events ---------------------------------------------------------------------------------

void TForm1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, background_);
    if (!tableShown_) {
        p.setFont(RoleFace(settings_, "decor", Scaled(48), true));
        p.setPen(QColor(0xFF, 0xE0, 0x40));
        const QString title = Tr(W::Title);
        CentreText(p, title, 0, width(), height() / 4);
    }
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    if (busy_ != 0) return;
    UpdateHintItem();
    PopupMenu1->popup(event->globalPos());
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // What is typed into the chat stays there: its Enter sends the line, not the main button.
    if (QApplication::focusWidget() == Edit1 || !TableKey(event->key()))
        QWidget::keyPressEvent(event);
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    if (Edit1->hasFocus()) Edit1->clearFocus(); // a click on the table gives its keys back
    QWidget::mousePressEvent(event);
}

bool TForm1::TableKey(int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool play = enter || key == Qt::Key_Space;
    if (!tableShown_ || !(play || key == Qt::Key_Left || key == Qt::Key_Right ||
                          key == Qt::Key_Escape || key == Qt::Key_H))
        return false;
    if (busy_ > 0 || flight_.CardInFlight()) return true;
    const std::uint16_t playable = controller_->PlayableSlots();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // The first press shows the keyboard's place at the end it points from.
        keyFocus_ = MoveFocus(playable, keysOn_ ? keyFocus_ : 0, key == Qt::Key_Left ? -1 : 1);
        keysOn_ = true;
    } else if (play && playable != 0) {
        // Only the card the player sees marked is played; otherwise the mark shows first.
        if (keysOn_ && keyFocus_ != 0 && drawnMarks_.Focus == keyFocus_ &&
            (playable >> keyFocus_ & 1u) != 0) {
            byKey_ = true;
            controller_->PlaySlot(keyFocus_);
            byKey_ = false;
        }
        keysOn_ = true;
    } else if (enter) {
        byKey_ = true;
        if (Button7->isVisible() && Button7->isEnabled())
            Button7->click();
        else if (Button8->isVisible() && Button8->isEnabled())
            Button8->click();
        byKey_ = false;
    } else if (key == Qt::Key_Escape) {
        // The same question as the pop-up's "Exit to menu"; a finished match leaves by Button8.
        if (controller_->InMatch() && !S().MatchOver) controller_->QuitMenu();
    } else if (key == Qt::Key_H) {
        ShowHint(true);
    }
    RefreshMarks();
    return true;
}

void TForm1::ShowHint(bool byKey) {
    if (!tableShown_ || busy_ > 0) return;
    const int slot = controller_->HintSlot();
    if (slot == 0) return;
    hintCard_ = S().Deal.Hands[2][slot];
    // From the keyboard the hinted card is also where Enter plays.
    if (byKey) {
        keysOn_ = true;
        keyFocus_ = slot;
    }
    RefreshMarks();
}

HandMarks TForm1::OwnHandMarks() const {
    HandMarks marks;
    const std::uint16_t playable = controller_->PlayableSlots();
    if (!tableShown_ || playable == 0) return marks;
    if (keysOn_) marks.Focus = MoveFocus(playable, keyFocus_, 0);
    for (int slot = 1; slot <= kHandSlots; ++slot)
        if (!hintCard_.IsEmpty() && S().Deal.Hands[2][slot] == hintCard_) marks.Lifted = slot;
    return marks;
}

void TForm1::RefreshMarks() {
    UpdateHintItem();
    if (!tableShown_) return;
    const HandMarks marks = OwnHandMarks();
    if (marks.Focus != 0) keyFocus_ = marks.Focus;
    if (marks != drawnMarks_) DrawHand(2, lastReveal_[2]);
}

void TForm1::UpdateHintItem() {
    // Fair play: against a person there is no hint at all, not even a greyed one.
    MHint->setVisible(!(controller_->InMatch() && IsNetwork(S().Mode)));
    MHint->setEnabled(controller_->HintAvailable());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ImageKon && event->type() == QEvent::Enter && tableShown_ && S().DealNo > 0) {
        // One balloon at a time, however often the mouse comes back.
        if (balloon_) balloon_->close();
        balloon_ = ShowBalloon(Tr(W::CurrentGame), CurrentGameText(), ImageKon, 1,
                               RoleFont(settings_, "decor", 9));
    }
    if ((watched == ImageSay1 || watched == ImageSay2) && tableShown_ && IsOnline(S().Mode) &&
        PlayerPicture) {
        if (event->type() == QEvent::Enter) {
            if (plateBalloon_) plateBalloon_->close();
            // The upper plate's balloon hangs below it, the lower one's above.
            const bool upper = watched == ImageSay1;
            plateBalloon_ = ShowPictureBalloon(PlayerPicture(upper ? 1 : 2),
                                               static_cast<QWidget*>(watched), upper ? 2 : 3);
        } else if (event->type() == QEvent::Leave && plateBalloon_) {
            plateBalloon_->close();
        }
    }
    if (watched == Edit1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Edit1->clearFocus(); // back to the table, not its leave question
        return true;
    }
    if (watched == BitBtn1) {
        // Digits typed while the send button has the focus: "63905" toggles the open cards.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            keyBuffer_.clear();
        } else if (event->type() == QEvent::KeyPress) {
            keyBuffer_ += static_cast<QKeyEvent*>(event)->text();
            // The table server sends both hands; the tournament must not show the other one.
            if (keyBuffer_ == QStringLiteral("63905") && !IsOnline(S().Mode)) {
                openCards_ = !openCards_;
                keyBuffer_.clear();
                if (tableShown_) DrawHand(1, lastReveal_[1]);
            }
        }
    } else if (watched == Button7 && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_F10) {
        if (busy_ == 0) controller_->ForecastKey();
        return true;
    } else if ((watched == Button7 || watched == Button8) && event->type() == QEvent::KeyPress &&
               TableKey(static_cast<QKeyEvent*>(event)->key())) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (host_ && !host_->WritesOnClose()) {
        event->accept();
        return;
    }
    // A nested wait or dialog is still on the stack: close once it has returned.
    if (busy_ > 0) {
        closeRequested_ = true;
        event->ignore();
        return;
    }
    if (controller_->InMatch() && !S().MatchOver) {
        // Leaving a match has consequences (a member leaving early leaves the club): only a
        // confirmed close leaves it, a refused one keeps the window and the match.
        ++busy_;
        const bool leave = AskToLeave(Tr(W::LeaveGameQuestion));
        --busy_;
        closeRequested_ = false; // a second click while asking was the same request
        if (!leave) {
            event->ignore();
            return;
        }
        Timer1->stop();
        if (S().Mode == MatchMode::kComputer) AbandonMatch(MatchSummary{});
    } else if (controller_->InMatch()) {
        // A finished match waiting for "Exit to menu" is recorded as that button would.
        controller_->Button8Click();
    }
    // The deal on the table still gives its file.
    if (gif_->Running()) gif_->SaveRecording(ProgramFolder());
    const std::string error =
        SaveSettings(settings_, std::filesystem::path(ProgramFolder()) / kSettingsFileName);
    if (!error.empty()) ReportFailure(Tr(W::CantSaveOptions));
    event->accept();
    if (host_) host_->Closed();
}

void TForm1::ReportFailure(const QString& text) {
    if (host_)
        host_->ReportFailure(text);
    else
        ShowNotice(text);
}

bool TForm1::AskYesNo(const QString& text) {
    if (OnQuestion) return OnQuestion(text);
    return QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void TForm1::EndBusy() {
    --busy_;
    if (busy_ == 0 && closeRequested_) {
        closeRequested_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void TForm1::Cards2MouseMove(QMouseEvent* e) {
    const int x = ImageCards2->x() + static_cast<int>(e->position().x());
    SetCursorRole(ImageCards2,
                  busy_ == 0 && controller_->CardPlayableAt(x) ? kCursorHand : kCursorArrow);
}

void TForm1::Cards2MouseUp(QMouseEvent* e) {
    if (busy_ > 0 || flight_.CardInFlight()) return;
    const int x = ImageCards2->x() + static_cast<int>(e->position().x());
    if (e->button() == Qt::RightButton) {
        controller_->CardClick(x, MouseButton::kRight);
    } else if (e->button() == Qt::LeftButton) {
        keysOn_ = false; // the mouse plays: the keyboard's mark goes
        controller_->CardClick(x, MouseButton::kLeft);
        SetCursorRole(ImageCards2, controller_->CardPlayableAt(x) ? kCursorHand : kCursorArrow);
        RefreshMarks();
    }
}

void TForm1::Cards1MouseUp(QMouseEvent* e) {
    if (busy_ > 0 || e->button() != Qt::RightButton) return;
    controller_->OpponentHandClick(ImageCards1->x() + static_cast<int>(e->position().x()),
                                   MouseButton::kRight);
}

void TForm1::StolMouseUp(QMouseEvent* e) {
    if (busy_ > 0 || e->button() != Qt::RightButton) return;
    const int y = static_cast<int>(e->position().y());
    const int player = y >= layout_.CellY[2] ? 2 : 1;
    const Card card = cellCard_[player];
    if (card.IsEmpty()) return;
    for (int pos = 1; pos <= 2; ++pos)
        if (S().Deal.TrickCards[pos] == card) controller_->TableClick(pos, MouseButton::kRight);
}

// ---- Flights --------------------------------------------------------------------------------

int TForm1::StripMiddle(int player) const {
    const Rect& r = layout_.Cards[player];
    // round(left + (right - left) / 2 - CardWidth / 2)
    return RoundHalfEven(2 * r.left + r.width - cards_.CardWidth, 2);
}

QPoint TForm1::CellPos(int player) const {
    return {layout_.Stol.left + layout_.CellX[player], layout_.Stol.top + layout_.CellY[player]};
}

void TForm1::Fly(int x0, int y0, int x1, int y1, bool erase, const std::string& code) {
    const std::optional<Card> card = Card::FromCode(code);
    const qreal ratio = devicePixelRatioF();
    const bool back = code == "00", face = card && !card->IsEmpty();
    QImage picture;
    if (cards_.Class == 1) {
        picture = back ? BackFor(ratio, false) : face ? FaceFor(ratio, *card) : QImage();
    } else {
        picture = back ? CardBack(pictures_, false) : face ? CardFace(pictures_, *card) : QImage();
        const QSize size(cards_.CardWidth, cards_.CardHeight);
        if (!picture.isNull() && (ratio != 1 || picture.size() != size))
            picture = ResampleForDevice(picture, size, ratio);
    }
    flight_.Fly(x0, y0, x1, y1, erase, picture, cards_.Class, cards_.CardWidth, cards_.CardHeight,
                Scaled(8), std::clamp(settings_.FlightSpeed, kMinFlightSpeed, kMaxFlightSpeed));
}

bool TForm1::Animated() const {
    return settings_.FlyCardsOn && !options_.FlightsOff;
}

void TForm1::FlyToTable(int player, int slot, Card card) {
    // The cell x of the slot is taken before the hand is redrawn.
    const int fromX = player == 1
                          ? StripMiddle(1)
                          : layout_.Cards[2].left + slotX_[player][std::clamp(slot, 1, kHandSlots)];
    const int position = std::clamp(S().Deal.TrickLen - 1, 1, 2);
    trickOwner_[position] = player;
    hintCard_ = Card::Empty(); // a hint answers one position only
    if (position == 1) trickOwner_[2] = 0;
    DrawHand(player, lastReveal_[player]);
    if (Animated()) {
        const QPoint to = CellPos(player);
        Fly(fromX, layout_.Cards[player].top, to.x(), to.y(), false, card.Code());
    }
    PaintTableCard(player, card);
    flight_.Release();
}

void TForm1::FlyTrickTo(int winner) {
    if (Animated()) {
        const int toY = winner == 1 ? -cards_.CardHeight : height();
        for (int player = 1; player <= 2; ++player) {
            const Card card = cellCard_[player];
            if (card.IsEmpty()) continue;
            ClearTable(player);
            const QPoint from = CellPos(player);
            Fly(from.x(), from.y(), StripMiddle(winner), toY, false, card.Code());
        }
        flight_.Release();
    }
    ClearTable(0);
    DrawNames();
}

void TForm1::FlyToSide(int player, int slot, Card card, bool faceUp) {
    const int fromX = layout_.Cards[player].left + slotX_[player][std::clamp(slot, 1, kHandSlots)];
    // The strip is redrawn without outlines while the half is cleared away.
    clearingHalf_ = true;
    DrawHandCards(player, S().Deal.Hands[player], player == 2 || openCards_);
    clearingHalf_ = false;
    if (Animated()) {
        const int toY = player == 1 ? -cards_.CardHeight : height();
        Fly(fromX, layout_.Cards[player].top, fromX, toY, true, faceUp ? card.Code() : "00");
    }
}

void TForm1::FlyFromStock(int player, int slot, Card card) {
    if (stockFlown_ >= 2 * kHandSlots) {
        stockFlown_ = 0;
        dealtSoFar_ = {};
    }
    ++stockFlown_;
    if (!Animated()) {
        if (stockFlown_ == 2 * kHandSlots) stockFlown_ = 0, dealtSoFar_ = {};
        return;
    }
    // The card enters the hand and the stock shrinks, then the card flies, then the hand shows.
    dealtSoFar_[player][std::clamp(slot, 1, kHandSlots)] = card;
    DrawStockCount(2 * kHandSlots - stockFlown_);
    Fly(layout_.Koloda.left + Scaled(12), layout_.Koloda.top, StripMiddle(player),
        layout_.Cards[player].top, true, "00");
    Hand shown = dealtSoFar_[player];
    SortHand(shown);
    DrawHandCards(player, shown, player == 2 || openCards_);
    if (stockFlown_ == 2 * kHandSlots) stockFlown_ = 0, dealtSoFar_ = {};
}

// ---- The rest of the view -------------------------------------------------------------------

void TForm1::ShowTable() {
    SetReviewAvailable(false);
    tableShown_ = true;
    SetupTableLayout();
    for (TImage* img : {ImageCards1, ImageCards2, ImageTab1, ImageTab2, ImageSay1, ImageSay2,
                        ImageKoloda, ImageStol, ImageKon})
        img->show();
    const MatchState& s = S();
    const bool duel = IsNetwork(s.Mode); // the chat: duels and online tables
    ImTimer1->setVisible(IsOnline(s.Mode));
    ImTimer2->setVisible(IsOnline(s.Mode));
    ImageCue->setVisible(IsNetwork(s.Mode));
    cueShown_.clear();
    if (!IsOnline(s.Mode)) ownName_.clear();
    // The table comes before the deal counter moves: 0 is a new match, and at the guest also
    // the wait for the host's first deal (the deal panel turns the chat on once it is there).
    const bool waiting = s.Mode == MatchMode::kDuelGuest && s.DealNo == 0;
    hintCard_ = Card::Empty();
    keyFocus_ = 0;
    if (s.DealNo == 0) {
        openCards_ = false;
        memoText_ = {};
        memoKind_ = {};
        memoSender_ = {};
        chatLost_ = false;
    }
    ImageMemo->setVisible(duel);
    Edit1->setVisible(duel);
    BitBtn1->setVisible(duel);
    if (duel) {
        RepaintMemo();
        SetChatEnabled(!waiting && !chatLost_);
    }
    stockFlown_ = 0;
    dealtSoFar_ = {};
    if (gif_->Wanted()) {
        // A plain table while recording: it keeps the files small. It stays until the menu.
        QImage plain = DeviceImage(size(), devicePixelRatioF());
        plain.fill(Qt::black);
        QPainter(&plain).drawImage(0, 0, NamedPicture(QStringLiteral("GIFBackGr")));
        background_ = plain;
        gifBackground_ = true;
    }
    ClearTable(0);
    DrawNamePanel(1, {}, 'n');
    DrawNamePanel(2, {}, 'n');
    // Nothing of a new or resized picture, nor of the last deal, shows until it is drawn again.
    for (TImage* img : {ImageKoloda, ImageCards1, ImageCards2, ImageTab1, ImageTab2, ImageKon,
                        ImTimer1, ImTimer2, ImageCue})
        ClearToBackground(*img);
    if (waiting) DrawWaitingForServer();
    update();
}

QStringList TForm1::TurnCue() const {
    const MatchState& s = S();
    if (!tableShown_ || !IsNetwork(s.Mode) || !controller_->InMatch() || s.MatchOver) return {};
    const QString named = OpponentName().trimmed();
    const QString other = named.isEmpty() ? Tr(W::CueOpponent) : named;
    QStringList lines;
    if (s.State == kPlayer1ToPlay || s.State == kPlayer2ToPlay) {
        const bool own = s.State == kPlayer2ToPlay;
        if (s.Deal.TrickLen <= 1) // nothing on the table yet
            lines << (own ? Tr(W::CueYourLead) : Tr(W::CueTheirLead).arg(other));
        else
            lines << (own ? Tr(W::CueYourTurn) : Tr(W::CueTheirTurn).arg(other));
    }
    if (Button7->isVisible()) {
        // The pacing side presses at a deal's start, a trick's end and a deal's end; the other
        // side sees its button greyed and waits for it.
        const bool pacingPoint =
            s.ButtonMode == 1 || s.ButtonMode == 3 || s.State == kTrickComplete || s.DealNo == 0;
        if (Button7->isEnabled())
            lines << Tr(W::CuePress).arg(Button7->text());
        else if (pacingPoint)
            lines << Tr(W::CueWaitFor).arg(other);
    }
    return lines;
}

void TForm1::ShowTableNotice(const QString& text) {
    if (text == notice_) return;
    notice_ = text;
    RefreshCue();
}

FittedText TForm1::FitTableNotice(const QString& text) const {
    return FitTwoLines(text, RoleFace(settings_, "decor", Scaled(16), true),
                       ImageCue->width() - Scaled(4));
}

void TForm1::RefreshCue() {
    if (!ImageCue->isVisible()) return;
    // The names' yellow in the decor face, made smaller until the longest line fits.
    QFont font = RoleFace(settings_, "decor", Scaled(16), true);
    QStringList lines;
    if (notice_.isEmpty()) {
        lines = TurnCue();
        const int room = ImageCue->width() - Scaled(4);
        while (font.pixelSize() > 8) {
            const QFontMetrics m(font);
            int widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, m.horizontalAdvance(line));
            if (widest <= room) break;
            font.setPixelSize(font.pixelSize() - 1);
        }
    } else {
        const FittedText fit = FitTableNotice(notice_);
        font = fit.font;
        lines = fit.text.split(u'\n');
    }
    if (lines == cueShown_) return;
    cueShown_ = lines;
    ClearToBackground(*ImageCue);
    QPainter p(&ImageCue->Picture);
    p.setFont(font);
    p.setPen(QColor(Qt::yellow));
    // Each line centred in its half; CentreText takes the top of the text, not its baseline.
    const int step = ImageCue->height() / 2;
    for (int i = 0; i < lines.size() && i < 2; ++i)
        CentreText(p, lines[i], 0, ImageCue->width(),
                   i * step + (step - p.fontMetrics().height()) / 2);
    p.end();
    ImageCue->Refresh();
}

void TForm1::DealShown() {
    // The first frame is the deal's own opening, not the table on its way there.
    if (gif_->Wanted()) gif_->StartRecording();
}

void TForm1::DealEnded() {
    RecordDeal();
    if (gif_->Running()) {
        gif_->CaptureFinal();
        gif_->SaveRecording(ProgramFolder());
        ImageStol->Refresh();
    }
    if (host_) host_->DealEnded();
}

void TForm1::RestoreMenuBackground() {
    if (!gifBackground_) return;
    gifBackground_ = false;
    background_ = TableBackground(pictures_, width(), height(), devicePixelRatioF());
    update();
}

// "Expectation of the server..." across the opponent's hand until the first deal arrives.
void TForm1::DrawWaitingForServer() {
    QImage& pic = ImageCards1->Picture;
    QPainter p(&pic);
    const QString text = Tr(W::ExpectationOfServer);
    QFont font = RoleFace(settings_, "decor", Scaled(20), true);
    while (font.pixelSize() > 8) {
        p.setFont(font);
        if (p.fontMetrics().horizontalAdvance(text) <= ImageCards1->width() - Scaled(8)) break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    p.setFont(font);
    p.setPen(QColor(Qt::yellow));
    CentreText(p, text, 0, ImageCards1->width(),
               (ImageCards1->height() + p.fontMetrics().ascent()) / 2);
    p.end();
    ImageCards1->Refresh();
}

QString TForm1::OwnName() const {
    return ownName_.isEmpty() ? Cp1251Text(settings_.PlayerName) : ownName_;
}

void TForm1::SetOpponentName(const QString& name) {
    opponentName_ = name;
}

void TForm1::ConnectionLost() {
    chatLost_ = true;
    SetChatEnabled(false);
}

void TForm1::SetChatEnabled(bool enabled) {
    Edit1->setEnabled(enabled);
    BitBtn1->setEnabled(enabled);
}

void TForm1::SendChat() {
    if (!Edit1->isVisible() || !Edit1->isEnabled() || Edit1->text().isEmpty()) return;
    // One byte a character on the wire; what has no byte there shows as '?' on both sides.
    const std::string bytes =
        Utf8ToCp1251(Edit1->text().toStdString()).substr(0, static_cast<std::size_t>(15));
    // A table frame is padded and signed with the seat like every step; the duel sends it bare.
    SendToPeer(IsOnline(S().Mode) ? WireMessage(S().Mode, ChatStep(bytes)) : "s" + bytes);
    AddMemoLine(OwnRole(S().Mode), QStringLiteral("s") + Cp1251Text(bytes), OwnName());
    Edit1->clear();
}

void TForm1::ShowPeerChat(const QString& text, int kind) {
    Sfx("WToMenK", false);
    // At a table the server names the seat; a duel's peer is always the opponent.
    const bool own = kind >= 0 && kind == OwnRole(S().Mode);
    AddMemoLine(kind < 0 ? OwnRole(S().Mode) : kind, QStringLiteral("s") + text,
                own ? OwnName() : OpponentName());
}

void TForm1::TableTick() {
    ++work_.ticks;
    if (busy_ != 0 || flight_.CardInFlight()) return;
    controller_->TimerTick();
    // The player's turn may have come: the keyboard's place shows on the hand.
    RefreshMarks();
    RefreshCue();
}

void TForm1::DrawMoveTimer(int player, int seconds) {
    TImage* image = player == 1 ? ImTimer1 : ImTimer2;
    if (!tableShown_ || !image->isVisible()) return;
    // The clock calls every second for both timers; the one not running stays as it is.
    if (moveTimerShown_[player] == seconds) return;
    moveTimerShown_[player] = seconds;
    ClearToBackground(*image);
    image->Picture =
        MoveTimerPicture(image->Picture, seconds, RoleFont(settings_, "serif", Scaled(18), true));
    image->Refresh();
}

void TForm1::ShowMenu() {
    // A deal left early still gives its file.
    if (gif_->Running()) gif_->SaveRecording(ProgramFolder());
    RestoreMenuBackground();
    tableShown_ = false;
    keysOn_ = false;
    notice_.clear();
    SetReviewAvailable(false);
    HideTableControls();
    if (host_) {
        update();
        host_->MenuShown(); // the program's menu instead of the table's own two buttons
        return;
    }
    const int w = RoundHalfEven(scale_.ScaleX().num * 200, scale_.ScaleX().den);
    const int h = Scaled(40);
    MenuPlay->setGeometry((width() - w) / 2, height() / 2 - h, w, h);
    MenuExit->setGeometry((width() - w) / 2, height() / 2 + h / 2, w, h);
    for (TVelCardsButton* b : {MenuPlay, MenuExit}) {
        StyleButton(settings_, b, DNavy, QColor(0x00, 0xFF, 0xFF), QColor(Qt::yellow));
        b->setFont(RoleFont(settings_, "decor", Scaled(20), true));
        b->show();
    }
    update();
}

void TForm1::DrawTable() {
    ClearTable(0);
    const DealState& d = S().Deal;
    for (int pos = 1; pos < d.TrickLen && pos <= 2; ++pos) {
        // Once the trick is complete `Leader` is its winner, so the players are remembered.
        const int owner = trickOwner_[pos] != 0 ? trickOwner_[pos]
                          : pos == 1            ? d.Leader
                                                : OtherPlayer(d.Leader);
        PaintTableCard(owner, d.TrickCards[pos]);
    }
}

void TForm1::DrawStock() {
    const int pos = S().Deal.DeckPos;
    DrawStockCount(pos == kDeckPosStockEmpty ? 0 : 33 - pos);
}

void TForm1::DrawDealPanel() {
    DrawDealPanelNow();
    if (IsNetwork(S().Mode) && S().DealNo > 0 && !chatLost_) SetChatEnabled(true);
    if (host_) host_->DealPanelDrawn();
}

QString TForm1::CurrentGameText() const {
    const int match = S().MatchNo;
    QString text = Tr(W::GeneralNumberOfGame) + u' ' + QString::number(match) + u'\n' +
                   Tr(W::RoundInCycle) + u' ' +
                   QString::number(match > 0 ? (match - 1) % 20 + 1 : 0);
    // A duel counts its deals too: both sides deal in step, so both show the same figure.
    if (IsDuel(S().Mode))
        text += u'\n' + Tr(W::RoundInSession) + u' ' + QString::number(S().DealNo);
    return text;
}

void TForm1::DrawScores() {
    const MatchState& s = S();
    // The lead marker shows who took the last trick.
    const bool trickTaken = s.State == kTrickComplete || s.TrickNo > 1;
    for (int p = 1; p <= 2; ++p)
        DrawScoreBoard(p, trickTaken && s.Deal.Leader == p, false, s.DealScore[p], -2000,
                       s.MatchScore[p]);
}

void TForm1::DrawNames() {
    DrawNamePanel(1, opponentName_, 'y');
    DrawNamePanel(2, OwnName(), 'y');
}

void TForm1::Say(int player, std::string_view entry) {
    if (player < 1 || player > 2) return;
    if (entry.empty()) {
        // The speech is over: the plate shows the name again.
        DrawNamePanel(player, player == 1 ? opponentName_ : OwnName(), 'y');
        return;
    }
    // Orders and thinking are violet.
    DrawNamePanel(player, TrimRight(Tr(entry)), 'o');
}

void TForm1::SayAnnouncement(int player, std::string_view entry, bool holds) {
    if (player < 1 || player > 2) return;
    DrawNamePanel(player, TrimRight(Tr(entry)), holds ? 'r' : 'g');
}

void TForm1::Pause(int ms) {
    if (ms <= 0 || options_.NoPauses) return;
    ++busy_;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    EndBusy();
}

void TForm1::PlaySound(std::string_view name) {
    Sfx(name, SoundWaits(name));
}

void TForm1::SpeakCard(Card card) {
    SpeakCardName(card);
}

void TForm1::SetButton7(std::string_view caption, bool visible, bool enabled) {
    if (!caption.empty()) Button7->setText(Tr(caption));
    Button7->setVisible(visible && tableShown_);
    Button7->setEnabled(enabled);
}

void TForm1::SetButton8(std::string_view caption, bool visible, bool enabled) {
    if (!caption.empty()) Button8->setText(Tr(caption));
    Button8->setVisible(visible && tableShown_);
    Button8->setEnabled(enabled);
}

void TForm1::SetTimer(int intervalMs, bool running) {
    Timer1->setInterval(intervalMs);
    // Between matches the timer has nothing to do (the menu face has a timer of its own): it
    // would only wake the program 50 times a second.
    if (running && controller_ && controller_->InMatch())
        Timer1->start();
    else
        Timer1->stop();
}

void TForm1::SetCaptionSuffix(std::string_view suffixUtf8) {
    captionSuffix_ = suffixUtf8;
    setWindowTitle(Tr(W::Title) + Utf8Text(suffixUtf8));
}

void TForm1::SetMatchMenuItems(bool enabled) {
    Quit->setEnabled(enabled);
    GenCount->setEnabled(enabled);
    ChangeName->setEnabled(enabled);
    UpdateHintItem();
}

void TForm1::ShowProgress(int percent) {
    const bool was = progress_ >= 0;
    progress_ = percent;
    if (percent >= 0) {
        if (!was) setCursor(cursors_[kCursorWait]);
        DrawProgress();
        ImageKon->Refresh();
    } else if (was) {
        SetCursorRole(this, kCursorArrow);
        DrawDealPanelNow();
    }
}

int TForm1::RunOrderingDialog(OrderingDialog& dialog) {
    ++busy_;
    const int chosen = TFormZorvan::Run(dialog, settings_, this);
    EndBusy();
    return chosen;
}

void TForm1::CloseOrderingDialog() {
    TFormZorvan::ForcedClose();
}

bool TForm1::AskLeave() {
    ++busy_;
    const bool leave =
        AskToLeave(Tr(W::LeaveToMenuQuestion) + QStringLiteral("\n") + Tr(W::AllDataLost));
    EndBusy();
    return leave;
}

bool TForm1::AskToLeave(const QString& text) {
    asking_ = true;
    const bool leave = AskYesNo(text);
    asking_ = false;
    if (host_) host_->LeaveAnswered(leave);
    return leave;
}

void TForm1::OpenScoreSheet(const ScoreSheetInfo& info) {
    ++busy_;
    ShowScoreSheet(info);
    EndBusy();
}

void TForm1::ShowScoreSheet(const ScoreSheetInfo& info) {
    if (host_) return host_->ShowScoreSheet(info);
    ShowNotice(Tr(W::Game) + QStringLiteral(": ") + QString::number(info.MatchNo),
               Tr(W::Score) + QStringLiteral(": ") + QString::number(info.RunningScore));
}

void TForm1::LegalCardChosen() {
    if (!byKey_) Firework(settings_.SaluteCards);
}

void TForm1::SendToPeer(std::string_view cp1251) {
    if (OnSendToPeer) OnSendToPeer(cp1251);
}

void TForm1::MoveClockTo(int player) {
    if (host_) host_->MoveClockTo(player);
}

HandLayout TForm1::LayoutOfHand(int player) const {
    HandLayout h;
    if (player < 1 || player > 2) return h;
    h.Count = std::min(handCount_[player], kHandSlots);
    h.CardWidth = cards_.CardWidth;
    for (int i = 1; i <= h.Count; ++i)
        h.Left[i] = layout_.Cards[player].left + handX_[player][i];
    return h;
}

void TForm1::FinishMatch(const MatchSummary& summary) {
    if (host_) return host_->FinishMatch(summary);
    MatchEnd end;
    end.result = summary.MatchScore[2];
    end.playerName = settings_.PlayerName;
    end.programFolder = ProgramFolder();
    end.dealRecord = DealRecordFile();
    const MatchEndOutcome out = ProcessMatchEnd(end, LocalNow());
    Sfx(out.sound, false);
    if (!out.history.message.empty()) ShowNotice(Tr(out.history.message));
}

void TForm1::AbandonMatch(const MatchSummary& summary) {
    if (host_) host_->AbandonMatch(summary);
}

} // namespace zorvan

namespace zorvan {

// Each finished deal joins the match's record, rewritten whole beside the history, so that the
// match can be reviewed later; a deal that does not replay is left out rather than kept wrong.
void TForm1::RecordDeal() {
    const RecordedDeal& deal = Controller().DealRecord();
    if (!ReplayDeal(deal)) {
        SetReviewAvailable(false);
        return;
    }
    const MatchState& s = S();
    if (deal.DealNo <= 1 || dealRecords_.Deals.empty() || dealRecordFile_.empty()) {
        dealRecords_ = MatchRecord{};
        dealRecords_.MatchNo = s.MatchNo;
        dealRecords_.Mode = IsDuel(s.Mode) ? "duel" : IsOnline(s.Mode) ? "table" : "computer";
        dealRecords_.Rules = s.Rules;
        dealRecords_.Player = settings_.PlayerName;
        dealRecords_.Started = LocalNow();
        dealRecordFile_ = DealRecordPath(ProgramFolder(), dealRecords_.Started);
    }
    dealRecords_.Deals.push_back(deal);
    // A failed write costs only the later review; the match goes on.
    if (!WriteMatchRecord(dealRecordFile_, dealRecords_))
        qWarning("the record of the deals could not be written");
    SetReviewAvailable(true);
}

void TForm1::SetReviewAvailable(bool available) {
    MReview->setEnabled(available);
    ButtonReview->setVisible(available && tableShown_);
    ButtonReview->setEnabled(available);
}

void TForm1::OpenDealReview() {
    if (dealRecords_.Deals.empty()) return;
    OpenReview(settings_, dealRecords_, static_cast<int>(dealRecords_.Deals.size()) - 1, this);
}

} // namespace zorvan
