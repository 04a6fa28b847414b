#include "game/match_messages.h"
#include "game/rules.h"
#include "game/table_frames.h"
#include "kit/font_roles.h"
#include "kit/idle_work.h"
#include "kit/word_text.h"
#include "storage/folders.h"
#include "storage/history.h"
#include "storage/words.h"
#include "table/form1.h"
#include "table/gif_recorder.h"
#include "table/sprite_path.h"
#include "tests/table/shots.h"
#include "tests/table/table_fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace zorvan {
namespace {

TEST(TForm1, RegionsAtTheBaseSize) {
    Table t(1);
    t.form->StartComputerMatch();
    EXPECT_EQ(t.form->size(), QSize(760, 500));
    EXPECT_EQ(t.form->ImageCards1->geometry(), QRect(190, 10, 370, 96));
    EXPECT_EQ(t.form->ImageCards2->geometry(), QRect(125, 394, 500, 96));
    EXPECT_EQ(t.form->ImageStol->geometry(), QRect(343, 148, 74, 204));
    EXPECT_EQ(t.form->ImageKoloda->geometry(), QRect(611, 155, 100, 170));
    EXPECT_EQ(t.form->ImageSay2->geometry(), QRect(300, 370, 160, 20));
    EXPECT_EQ(t.form->Button7->geometry(), QRect(575, 310, 160, 30));
    EXPECT_TRUE(t.form->Button7->isVisible());
    EXPECT_TRUE(t.form->Button7->isEnabled());
    EXPECT_TRUE(t.form->Button8->isVisible());
    EXPECT_FALSE(t.form->Button8->isEnabled());
    EXPECT_FALSE(t.form->ImageMemo->isVisible());
    // A hand of eight in the lower strip: 60 pixels apart.
    const HandLayout h = t.form->LayoutOfHand(2);
    ASSERT_EQ(h.Count, 8);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(h.Left[i], 125 + 60 * (i - 1)) << i;
}

TEST(TForm1, RegionsAtModeThree) {
    Table t(3);
    t.form->StartComputerMatch();
    EXPECT_EQ(t.form->size(), QSize(990, 650));
    EXPECT_EQ(t.form->Cards().CardWidth, 92);
    EXPECT_EQ(t.form->Cards().CardHeight, 125);
    EXPECT_EQ(t.form->ImageCards2->geometry(), QRect(162, 512, 650, 125));
    EXPECT_EQ(t.form->Button7->geometry(), QRect(748, 403, 208, 39));
}

TEST(TForm1, HoverAndRightClickNeverPlay) {
    Table t(1);
    t.form->StartComputerMatch();
    QTest::mouseClick(t.form->Button7, Qt::LeftButton);
    for (int i = 0; i < 50 && t.S().State != kPlayer2ToPlay; ++i)
        t.form->Controller().TimerTick();
    ASSERT_EQ(t.S().State, kPlayer2ToPlay);
    const HandLayout h = t.form->LayoutOfHand(2);
    int legal = 0, illegal = 0;
    for (int i = 1; i <= h.Count; ++i) {
        const QPoint at(h.Left[i] - 125 + 5, 40);
        QTest::mouseMove(t.form->ImageCards2, at);
        QMouseEvent move(QEvent::MouseMove, QPointF(at),
                         t.form->ImageCards2->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(t.form->ImageCards2, &move);
        const bool hand = t.form->ImageCards2->cursor().shape() == Qt::PointingHandCursor;
        EXPECT_EQ(hand, t.form->Controller().CardPlayableAt(h.Left[i] + 5)) << i;
        (hand ? legal : illegal)++;
        QTest::mouseClick(t.form->ImageCards2, Qt::RightButton, {}, at);
        EXPECT_EQ(t.S().Deal.HandCount[2], 8);
    }
    EXPECT_GT(legal, 0);
    // Over the hands and the trick area the right button is free for the spoken names.
    EXPECT_EQ(t.form->ImageCards2->contextMenuPolicy(), Qt::PreventContextMenu);
    EXPECT_EQ(t.form->ImageStol->contextMenuPolicy(), Qt::PreventContextMenu);
    EXPECT_NE(t.form->ImageKon->contextMenuPolicy(), Qt::PreventContextMenu);
}

TEST(TForm1, ForecastKeyAndMatchMenuItems) {
    Table t(1);
    EXPECT_FALSE(t.form->Quit->isEnabled());
    t.form->StartComputerMatch();
    EXPECT_TRUE(t.form->Quit->isEnabled());
    EXPECT_TRUE(t.form->GenCount->isEnabled());
    QTest::keyClick(t.form->Button7, Qt::Key_F10);
    EXPECT_TRUE(t.form->windowTitle().endsWith(QStringLiteral(" Прогноз")));
    QTest::keyClick(t.form->Button7, Qt::Key_F10);
    EXPECT_EQ(t.form->windowTitle(), QStringLiteral("Zorvan-Duo"));
}

TEST(TForm1, HiddenNumberTogglesOpenCards) {
    Table t(1);
    t.form->StartComputerMatch();
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(t.form->BitBtn1, &in);
    QTest::keyClicks(t.form->BitBtn1, QStringLiteral("63905"));
    EXPECT_TRUE(t.form->OpenCards());
    QTest::keyClicks(t.form->BitBtn1, QStringLiteral("163905"));
    EXPECT_TRUE(t.form->OpenCards()); // the whole buffer must read the number
    QApplication::sendEvent(t.form->BitBtn1, &in);
    QTest::keyClicks(t.form->BitBtn1, QStringLiteral("63905"));
    EXPECT_FALSE(t.form->OpenCards());
}

// The pixels of a rectangle of a region's picture.
QImage Piece(const TImage* image, const QRect& r) {
    return image->Picture.copy(r);
}

TEST(TForm1, ScoreBoardFieldsWipeOrStay) {
    Table t(1);
    t.form->StartComputerMatch();
    TImage* board = t.form->ImageTab1;
    const QRect dealField(105, 50, 35, 31);
    t.form->DrawScoreBoard(1, false, true, -1000, -2000, -1000);
    const QImage clean = Piece(board, dealField);
    t.form->DrawScoreBoard(1, false, false, -104, -2000, 12);
    const QImage written = Piece(board, dealField);
    EXPECT_NE(written, clean);
    t.form->DrawScoreBoard(1, false, false, -2000, -2000, -2000); // leaves every field
    EXPECT_EQ(Piece(board, dealField), written);
    t.form->DrawScoreBoard(1, false, false, -1000, -2000, -2000); // wipes the deal points
    EXPECT_EQ(Piece(board, dealField), clean);
}

TEST(TForm1, NamePlateShrinksTheFontButNeverCuts) {
    Table t(1);
    t.form->StartComputerMatch();
    const auto width = [&t](const QString& text, int h) {
        return QFontMetrics(RoleFont(t.settings, "serif", h, true)).horizontalAdvance(text);
    };
    // The shortest run of letters too wide at 18 but not at 16 takes the middle size.
    QString middle = QStringLiteral("W");
    while (width(middle, 18) <= 150)
        middle += QLatin1Char('n');
    struct Case {
        QString name;
        int height;
    };
    const Case cases[] = {{QStringLiteral("Mr.X"), 18},
                          {QStringLiteral("Mr.X   "), 18}, // trailing blanks do not count
                          {QString(40, QLatin1Char('W')), 14}};
    for (const Case& c : cases) {
        t.form->DrawNamePanel(2, c.name, 'y');
        EXPECT_EQ(t.form->PlateFontHeight(2), c.height) << c.name.toStdString();
    }
    if (width(middle, 16) <= 150) {
        t.form->DrawNamePanel(2, middle, 'y');
        EXPECT_EQ(t.form->PlateFontHeight(2), 16);
    }
}

TEST(TForm1, AnnouncementColourFollowsTheHoldingNotTheWords) {
    Table t(1);
    t.form->StartComputerMatch();
    struct Case {
        const char* entry;
        bool holds;
        char colour;
    };
    const Case cases[] = {
        {"No Boys", true, 'r'}, {"There are Boys", false, 'g'}, {"No Boys", false, 'g'}};
    for (const Case& c : cases) {
        t.form->DrawNamePanel(2, Tr(c.entry), c.colour);
        const QImage want = t.form->ImageSay2->Picture.copy();
        t.form->DrawNamePanel(2, Tr(c.entry), c.colour == 'r' ? 'g' : 'r');
        ASSERT_NE(t.form->ImageSay2->Picture, want);
        t.form->SayAnnouncement(2, c.entry, c.holds);
        EXPECT_EQ(t.form->ImageSay2->Picture, want) << c.entry << " " << c.holds;
    }
}

TEST(TForm1, StockAndMemoPanel) {
    Table t(1);
    t.form->StartComputerMatch();
    TImage* stock = t.form->ImageKoloda;
    const QImage felt = t.form->Background().copy(stock->geometry());
    t.form->DrawStockCount(16);
    EXPECT_NE(stock->Picture, felt);
    t.form->DrawStockCount(0); // nothing left: only the table shows
    EXPECT_EQ(stock->Picture, felt);
    // The fifth line pushes the first one out; the prefix character is dropped.
    for (const char* line : {"1one", "1two", "2three", "3four", "4five"})
        t.form->AddMemoLine(1, QString::fromLatin1(line));
    EXPECT_EQ(t.form->MemoLine(1), QStringLiteral("two"));
    EXPECT_EQ(t.form->MemoLine(4), QStringLiteral("five"));
}

// The duel table at the guest: waiting for the host's first deal, the deal, chat both ways, and
// the open cards of an earlier match gone.
// The "Current game" balloons open on the screen.
std::vector<QLabel*> OpenBalloons() {
    std::vector<QLabel*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* label = qobject_cast<QLabel*>(w);
            label && label->isVisible() && label->text().contains(QLatin1String("Current game")))
            open.push_back(label);
    return open;
}

TEST(TForm1, DealPanelShowsTheCurrentGameBalloon) {
    struct Case {
        int matchNo;
        const char* inCycle;
    };
    for (const Case c :
         {Case{1, "cycle: 1"}, Case{20, "cycle: 20"}, Case{21, "cycle: 1"}, Case{45, "cycle: 5"}}) {
        SCOPED_TRACE(c.matchNo);
        Table t(1);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(t.form->ImageKon, &enter);
        EXPECT_TRUE(OpenBalloons().empty()); // nothing before a deal
        t.form->Controller().StartMatch(MatchMode::kComputer, {},
                                        MatchPlayer{.MatchNo = c.matchNo});
        EXPECT_TRUE(t.form->ImageKon->toolTip().isEmpty());
        QApplication::sendEvent(t.form->ImageKon, &enter);
        QApplication::sendEvent(t.form->ImageKon, &enter);
        const std::vector<QLabel*> balloons = OpenBalloons();
        ASSERT_EQ(balloons.size(), 1u); // the mouse came twice, one balloon
        const QString text = balloons[0]->text();
        EXPECT_TRUE(text.contains(QStringLiteral("General number of game: %1").arg(c.matchNo)));
        EXPECT_TRUE(text.contains(QLatin1String(c.inCycle))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("session")));
        balloons[0]->close();
        QApplication::processEvents();
    }
}

TEST(TForm1, DuelTableAtTheGuest) {
    Table t(1);
    std::vector<std::string> sent;
    t.form->OnSendToPeer = [&sent](std::string_view m) { sent.emplace_back(m); };
    t.form->SetOpponentName(QStringLiteral("Alice"));
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(t.form->BitBtn1, &in);
    QTest::keyClicks(t.form->BitBtn1, QStringLiteral("63905"));
    ASSERT_TRUE(t.form->OpenCards());

    t.form->Controller().StartMatch(MatchMode::kDuelGuest, {}, {});
    EXPECT_FALSE(t.form->OpenCards());
    ASSERT_TRUE(t.form->Edit1->isVisible());
    EXPECT_TRUE(t.form->ImageMemo->isVisible());
    EXPECT_FALSE(t.form->Edit1->isEnabled()); // no chat before the first deal
    EXPECT_EQ(t.form->Edit1->maxLength(), 15);
    const TImage* upper = t.form->ImageCards1;
    EXPECT_NE(upper->Picture, t.form->Background().copy(upper->geometry())); // the waiting line
    // The score boards and the deal panel wait for the deal: the table, never stray pixels.
    for (const TImage* board : {t.form->ImageTab1, t.form->ImageTab2, t.form->ImageKon})
        EXPECT_EQ(
            board->Picture.convertToFormat(QImage::Format_RGB32),
            t.form->Background().copy(board->geometry()).convertToFormat(QImage::Format_RGB32))
            << board->geometry().x() << "," << board->geometry().y();
    SaveShot(t.form->grab().toImage(), "duel_guest_waiting.png");

    DealState deal;
    std::mt19937_64 rng(3);
    Shuffle(deal, rng);
    ASSERT_TRUE(t.form->Controller().ReceiveDeal(DuelDealMessage(deal, {})));
    // The guest does not pace: its cue names who leads and whom it waits for.
    const QStringList cue = t.form->TurnCue();
    ASSERT_EQ(cue.size(), 2) << cue.join(u'|').toStdString();
    EXPECT_TRUE(cue[0] == QStringLiteral("Your lead") || cue[0] == QStringLiteral("Alice leads"))
        << cue[0].toStdString();
    EXPECT_EQ(cue[1], QStringLiteral("Waiting for Alice"));
    EXPECT_TRUE(t.form->ImageCue->isVisible());
    EXPECT_TRUE(t.form->Edit1->isEnabled());
    EXPECT_TRUE(t.form->BitBtn1->isEnabled());
    EXPECT_FALSE(t.form->MHint->isVisible()); // no hint against a person

    QTest::keyClicks(t.form->Edit1, QStringLiteral("0123456789abcdefghij"));
    QTest::keyClick(t.form->Edit1, Qt::Key_Return);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back(), "s0123456789abcde");
    EXPECT_TRUE(t.form->Edit1->text().isEmpty());
    EXPECT_EQ(t.form->MemoLine(1), QStringLiteral("0123456789abcde"));
    // A character without a byte on the wire travels, and shows, as '?'.
    t.form->Edit1->setText(QStringLiteral("日b"));
    t.form->BitBtn1->click();
    EXPECT_EQ(sent.back(), "s?b");
    EXPECT_EQ(t.form->MemoLine(2), QStringLiteral("?b"));
    t.form->Edit1->clear();
    t.form->SendChat(); // nothing to send
    EXPECT_EQ(sent.size(), 2u);
    t.form->ShowPeerChat(QStringLiteral("hi Bob"));
    EXPECT_EQ(t.form->MemoLine(3), QStringLiteral("hi Bob"));
    // Each line names its writer, not only by its colour; pointing shows them in full.
    EXPECT_EQ(t.form->MemoSender(1), QString::fromStdString(t.settings.PlayerName));
    EXPECT_EQ(t.form->MemoSender(3), QStringLiteral("Alice"));
    EXPECT_TRUE(t.form->ImageMemo->toolTip().contains(QStringLiteral("Alice: hi Bob")))
        << t.form->ImageMemo->toolTip().toStdString();
    QTest::qWait(100); // the cue is drawn on the window's tick
    SaveShot(t.form->grab().toImage(), "duel_guest_chat.png");

    t.form->ConnectionLost();
    EXPECT_FALSE(t.form->Edit1->isEnabled());
    t.form->Edit1->setText(QStringLiteral("late"));
    t.form->SendChat();
    EXPECT_EQ(sent.size(), 2u);
}

// The chat of a duel or a table takes the keyboard only when the player clicks into it: the
// table's keys work with the chat open, and Escape or a click on the table gives them back.
TEST(TForm1, ChatTakesTheKeysOnlyWhenClickedInto) {
    Table t(1);
    t.form->OnSendToPeer = [](std::string_view) {};
    int asked = 0;
    t.form->OnQuestion = [&asked](const QString&) { return ++asked, false; };
    t.form->show();
    t.form->activateWindow();
    t.form->Controller().StartMatch(MatchMode::kDuelGuest, {}, {});
    DealState deal;
    std::mt19937_64 rng(3);
    Shuffle(deal, rng);
    ASSERT_TRUE(t.form->Controller().ReceiveDeal(DuelDealMessage(deal, {})));
    ASSERT_TRUE(t.form->Edit1->isEnabled());
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), t.form->Edit1);

    QTest::mouseClick(t.form->Edit1, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), t.form->Edit1);
    QTest::keyClick(t.form->Edit1, Qt::Key_Escape);
    EXPECT_NE(QApplication::focusWidget(), t.form->Edit1);
    EXPECT_EQ(asked, 0); // Escape in the chat asks nothing

    QTest::mouseClick(t.form->Edit1, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), t.form->Edit1);
    QTest::mouseClick(t.form->ImageCards2, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_NE(QApplication::focusWidget(), t.form->Edit1);
}

// The mean difference per colour channel of two pictures of one size, inside `area`.
double MeanDifference(const QImage& a, const QImage& b, const QRect& area) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int py = area.top(); py <= area.bottom(); ++py)
        for (int px = area.left(); px <= area.right(); ++px) {
            const QRgb p = x.pixel(px, py), q = y.pixel(px, py);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * area.width() * area.height());
}

// The first frame of each deal's file is that deal's opening, read back by Qt's own GIF reader.
TEST(TForm1, EachGifFileOpensOnItsDealsOpening) {
    Table t(1);
    t.settings.SaveGamesAsGif = true;
    t.settings.GifFrameDelay = 100;
    QTemporaryDir folder;
    std::vector<std::pair<QImage, std::filesystem::path>> files;
    const auto takeDeal = [&] {
        ASSERT_TRUE(t.form->Recorder().Running()) << "deal " << t.S().DealNo;
        const QImage opening = t.form->grab().toImage();
        files.emplace_back(opening, t.form->Recorder().SaveRecording(folder.path().toStdString()));
        ASSERT_FALSE(files.back().second.empty());
    };
    t.form->StartComputerMatch();
    takeDeal();
    for (int steps = 0; t.S().DealNo < 2 && steps < 3000; ++steps)
        t.Step();
    ASSERT_EQ(t.S().DealNo, 2);
    takeDeal();
    for (std::size_t i = 0; i < files.size(); ++i) {
        QImageReader reader(QString::fromStdString(files[i].second.string()));
        const QImage first = reader.read();
        ASSERT_EQ(first.size(), QSize(760, 500)) << "file " << i + 1;
        const QImage& opening = files[i].first;
        const QRect whole = opening.rect();
        const QRect hand = t.form->ImageCards2->geometry();
        const QRect boards = t.form->ImageTab1->geometry().united(t.form->ImageKon->geometry());
        EXPECT_LT(MeanDifference(first, opening, whole), 6) << "file " << i + 1;
        EXPECT_LT(MeanDifference(first, opening, hand), 6) << "file " << i + 1 << ": the hand";
        EXPECT_LT(MeanDifference(first, opening, boards), 6) << "file " << i + 1 << ": the boards";
        SaveShot(first, i == 0 ? "gif_frame0_file1.png" : "gif_frame0_file2.png");
    }
}

struct FlightCase {
    int mode;
    const char* shot;
};

// A played card flies from its slot to its cell: half way it is on the window at the point of
// its path, the start is the table as it was, and after landing the card lies in the cell.
TEST(TForm1, PlayedCardFliesAlongItsPath) {
    for (const FlightCase c :
         {FlightCase{1, "flight_mode1.png"}, FlightCase{3, "flight_mode3.png"}}) {
        Table t(c.mode, true);
        t.form->StartComputerMatch();
        SaveShot(t.form->grab().toImage(), c.mode == 1 ? "table_mode1.png" : "table_mode3.png");
        const CaughtFlight f = PlayAndCatchHalfWay(t);
        ASSERT_FALSE(f.middle.isNull()) << "no flight at mode " << c.mode;
        SaveShot(f.middle, c.shot);
        // The card's face is white inside its border; the felt under it is not.
        const QRgb inside = f.middle.pixel(f.at.x + t.form->Cards().CardWidth / 2, f.at.y + 4);
        EXPECT_GT(qRed(inside) + qGreen(inside) + qBlue(inside), 600) << "mode " << c.mode;
        EXPECT_FALSE(t.form->Flight().CardInFlight());
        // After landing the card is in the trick area and the hand has one card less.
        EXPECT_EQ(t.S().Deal.HandCount[2], 7);
        const QImage after = t.form->grab().toImage();
        const QRgb landed = after.pixel(f.to.x() + t.form->Cards().CardWidth / 2, f.to.y() + 4);
        EXPECT_GT(qRed(landed) + qGreen(landed) + qBlue(landed), 600) << "mode " << c.mode;
    }
}

// Texts are looked up by their entries, so entries that share an English text, or whose
// English text differs from an old caption, still show their own words in every language.
TEST(TForm1, CaptionAndMenuTextsFollowTheLanguage) {
    Table t(1);
    for (int language : {kEnglish, kRussian, kJapanese}) {
        SetLanguage(language);
        t.form->ApplyLanguage();
        const auto word = [language](W w) { return QString::fromUtf8(Word(w, language)); };
        EXPECT_EQ(t.form->windowTitle(), word(W::Title)) << language;
        EXPECT_EQ(t.form->GenCount->text(), word(W::GeneralScore)) << language;
        EXPECT_EQ(t.form->ChangeName->text(), word(W::ChangeName)) << language;
        EXPECT_EQ(t.form->MHint->text(), word(W::Hint)) << language;
        EXPECT_EQ(t.form->Quit->text(), word(W::ExitToMenu)) << language;
        EXPECT_EQ(t.form->MenuPlay->text(), word(W::Game)) << language;
    }
    SetLanguage(kEnglish);
}

// The rules' own word on a slot, without the controller's help.
std::vector<int> LegalSlots(const MatchState& s) {
    std::vector<int> legal;
    for (int slot = 1; slot <= s.Deal.HandCount[2]; ++slot)
        if (CardLegality(s.Deal, 2, slot, s.Game) == kLegal) legal.push_back(slot);
    return legal;
}

bool InHand(const MatchState& s, Card card) {
    for (int slot = 1; slot <= kHandSlots; ++slot)
        if (s.Deal.Hands[2][slot] == card) return true;
    return false;
}

TEST(TForm1, WholeMatchByKeys) {
    Table t(1);
    const auto key = [&t](Qt::Key k) { QTest::keyClick(t.form.get(), k); };
    t.form->StartComputerMatch();
    int turns = 0, rings = 0;
    for (int step = 0; step < 5000 && t.form->Controller().InMatch(); ++step) {
        const MatchState& s = t.S();
        const std::vector<int> legal = LegalSlots(s);
        if (s.State != kPlayer2ToPlay || s.ButtonMode != 2) {
            if (t.form->Button7->isEnabled() || t.form->Button8->isEnabled()) {
                key(Qt::Key_Return);
            } else {
                QTest::qWait(5);
                t.form->Controller().TimerTick();
            }
            continue;
        }
        // Both ways the keyboard visits every playable card once and then starts again; it
        // never stops on one the rules forbid.
        for (Qt::Key way : {Qt::Key_Right, Qt::Key_Left}) {
            std::vector<int> seen;
            for (std::size_t i = 0; i <= legal.size(); ++i) {
                key(way);
                const int at = t.form->OwnHandMarks().Focus;
                ASSERT_TRUE(std::find(legal.begin(), legal.end(), at) != legal.end())
                    << "focus on slot " << at << " in deal " << s.DealNo;
                seen.push_back(at);
            }
            EXPECT_EQ(seen.back(), seen.front());
            seen.pop_back();
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(seen, legal);
        }
        // The focused card stands in front, ringed in yellow.
        const int focus = t.form->OwnHandMarks().Focus;
        const HandLayout h = t.form->LayoutOfHand(2);
        const QRgb top = t.form->ImageCards2->Picture.pixel(
            h.Left[focus] - t.form->ImageCards2->x() + h.CardWidth / 2, 1);
        rings += (top & 0xFFFFFF) == 0xFFFF00;
        // Enter and Space take turns to play it.
        const Card card = s.Deal.Hands[2][focus];
        key(turns++ % 2 == 0 ? Qt::Key_Return : Qt::Key_Space);
        ASSERT_FALSE(InHand(s, card)) << card.Utf8();
        EXPECT_TRUE(s.Deal.TrickCards[1] == card || s.Deal.TrickCards[2] == card);
    }
    EXPECT_FALSE(t.form->Controller().InMatch()) << "deal " << t.S().DealNo;
    EXPECT_TRUE(t.form->MenuPlay->isVisible()); // Enter pressed "Exit to menu" at the end
    EXPECT_GT(turns, 90);
    EXPECT_EQ(rings, turns);
}

// A button with the focus does not take the table's keys; Escape asks the leave question of the
// pop-up's "Exit to menu".
TEST(TForm1, KeysOverTheButtonsAndEscape) {
    Table t(1);
    std::vector<QString> asked;
    bool leave = false;
    t.form->OnQuestion = [&](const QString& q) {
        asked.push_back(q);
        return leave;
    };
    QTest::keyClick(t.form.get(), Qt::Key_Escape); // no match: nothing to leave
    EXPECT_TRUE(asked.empty());
    t.form->StartComputerMatch();
    ASSERT_TRUE(t.form->Button7->isEnabled()); // "To Begin of Round"
    QTest::keyClick(t.form->Button7, Qt::Key_Space);
    EXPECT_EQ(t.S().ButtonMode, 1);
    QTest::keyClick(t.form->Button7, Qt::Key_Escape);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].startsWith(Tr(W::LeaveToMenuQuestion)));
    EXPECT_TRUE(t.form->Controller().InMatch());
    QTest::keyClick(t.form->Button7, Qt::Key_Return);
    EXPECT_EQ(t.S().ButtonMode, 2);
    leave = true;
    QTest::keyClick(t.form.get(), Qt::Key_Escape);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(t.form->Controller().InMatch());
    EXPECT_TRUE(t.form->MenuPlay->isVisible());
}

TEST(TForm1, HintLiftsTheCardAndEnterPlaysIt) {
    Table t(1);
    EXPECT_FALSE(t.form->MHint->isEnabled()); // no match
    t.form->StartComputerMatch();
    QTest::keyClick(t.form.get(), Qt::Key_Return);
    for (int i = 0; i < 50 && t.S().State != kPlayer2ToPlay; ++i)
        t.form->Controller().TimerTick();
    ASSERT_EQ(t.S().State, kPlayer2ToPlay);
    TImage* strip = t.form->ImageCards2;
    const int height = strip->height();
    QTest::keyClick(t.form.get(), Qt::Key_H);
    EXPECT_TRUE(t.form->MHint->isEnabled());
    const HandMarks marks = t.form->OwnHandMarks();
    ASSERT_NE(marks.Lifted, 0);
    EXPECT_EQ(CardLegality(t.S().Deal, 2, marks.Lifted, t.S().Game), kLegal);
    EXPECT_EQ(marks.Focus, marks.Lifted); // Enter plays the hint
    // The hinted card stands above the others, which step down into the room below them. (It
    // is also the keyboard's card, in front of its right neighbour: that one is looked at on
    // its right edge.)
    EXPECT_EQ(strip->height(), height + 10);
    const HandLayout h = t.form->LayoutOfHand(2);
    for (int slot = 1; slot <= h.Count; ++slot) {
        const int dx = slot > marks.Lifted ? h.CardWidth - 3 : 3;
        const QPoint at(h.Left[slot] - strip->x() + dx, 4);
        const bool table =
            strip->Picture.pixel(at) == t.form->Background().pixel(strip->pos() + at);
        EXPECT_EQ(table, slot != marks.Lifted) << slot;
    }
    SaveShot(t.form->grab().toImage(), "hint_lifted.png");
    // The pop-up item gives the same card.
    t.form->MHint->trigger();
    EXPECT_EQ(t.form->OwnHandMarks().Lifted, marks.Lifted);
    const Card hinted = t.S().Deal.Hands[2][marks.Lifted];
    QTest::keyClick(t.form.get(), Qt::Key_Return);
    EXPECT_FALSE(InHand(t.S(), hinted));
    EXPECT_EQ(strip->height(), height);
    EXPECT_FALSE(t.form->MHint->isEnabled()); // not the player's turn
}

// Ten seconds at the table between moves, driven tick by tick: fifty steps of the 200 ms timer
// and, each second, both move clocks as the online table sets them. Only what changes is drawn
// again: at a computer match nothing, at an online table the running clock's face once a second.
// Pinned like the search's node count: a change that makes the waiting table do more fails
// here with its new figure, and may pin it only with the reason in its commit.
TEST(TForm1, TenSecondsBetweenMovesArePinned) {
    const auto tenSeconds = [](TForm1& form) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        const auto paint = [&form] {
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(&form, &request);
        };
        paint();
        const IdleWork before = form.Work();
        for (int second = 1; second <= 10; ++second) {
            for (int k = 0; k < 5; ++k) {
                form.TableTick();
                paint();
            }
            for (int player = 1; player <= 2; ++player)
                form.DrawMoveTimer(player, player == 2 ? 26 - second : -1);
            paint();
        }
        return form.Work() - before;
    };

    Table computer(1);
    computer.form->StartComputerMatch();
    QTest::keyClick(computer.form.get(), Qt::Key_Return);
    for (int i = 0; i < 50 && computer.S().State != kPlayer2ToPlay; ++i)
        computer.form->Controller().TimerTick();
    ASSERT_EQ(computer.S().State, kPlayer2ToPlay);
    const IdleWork atComputer = tenSeconds(*computer.form);
    EXPECT_EQ(atComputer, (IdleWork{50, 0, 0, 0, 0})) << "a computer match now does " << atComputer;

    Settings s;
    TForm1 online(s, nullptr, WindowOptions{});
    online.show();
    online.Controller().StartMatch(MatchMode::kOnlineSeat2, TableRules(4), {});
    ASSERT_TRUE(online.ImTimer2->isVisible());
    const IdleWork atTable = tenSeconds(online);
    // The running clock's face each second; the other one once, when it is first cleared; the
    // turn cue once, when its lines first stand.
    EXPECT_EQ(atTable, (IdleWork{50, 12, 12, 12232, 0})) << "an online table now does " << atTable;
}

TEST(TForm1, WholeMatchByClicks) {
    Table t(1);
    t.form->StartComputerMatch();
    int steps = 0;
    while (!t.S().MatchOver && steps < 5000) {
        t.Step();
        if (testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "deal " << t.S().DealNo << " trick " << t.S().TrickNo << " state "
                          << t.S().State << " hand " << t.S().Deal.HandCount[2] << " layout "
                          << t.form->LayoutOfHand(2).Count;
            return;
        }
        ++steps;
    }
    ASSERT_TRUE(t.S().MatchOver) << "deal " << t.S().DealNo << " state " << t.S().State;
    EXPECT_EQ(t.S().DealNo, 12);
    EXPECT_TRUE(t.form->Button8->isEnabled());
    // Once the match is over both totals are drawn again, red (final) and no longer magenta.
    for (TImage* board : {t.form->ImageTab1, t.form->ImageTab2}) {
        int red = 0, magenta = 0;
        const QImage& pic = board->Picture;
        for (int y = 15; y < 46; ++y)
            for (int x = 15; x < 140; ++x) {
                const QRgb c = pic.pixel(x, y) & 0xFFFFFF;
                red += c == 0xFF0000;
                magenta += c == 0xFF00FF;
            }
        EXPECT_GT(red, 0);
        EXPECT_EQ(magenta, 0);
    }
    // Closing the window now records the finished match as "Exit to menu" would, unasked.
    const auto records = [] {
        return ReadHistoryFile(HistoryFilePath(ProgramFolder(), 'I', 1)).records;
    };
    const int before = records();
    t.form->OnQuestion = [](const QString& q) {
        ADD_FAILURE() << "asked " << q.toStdString();
        return false;
    };
    EXPECT_TRUE(t.form->close());
    EXPECT_EQ(records(), before + 1);
    EXPECT_FALSE(t.form->Controller().InMatch());
}

} // namespace
} // namespace zorvan
