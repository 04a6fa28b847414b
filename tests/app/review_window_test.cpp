// The review window: it fills in off the GUI thread, the keys walk the tricks, every text fits in
// every language at the smallest and largest window sizes, and the history view opens the
// review of a recorded match. With ZORVAN_REVIEW_SHOTS=DIR the windows are also saved as PNG.
#include "app/form_history.h"
#include "computer/deal_review.h"
#include "game/deal_record.h"
#include "game/match_end.h"
#include "kit/text_fit.h"
#include "kit/vel_cards_button.h"
#include "storage/history_browser.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "table/review_window.h"

#include <QApplication>
#include <QComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <bit>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

MatchRecord Match(bool ordered) {
    std::mt19937_64 gen(41);
    MatchRecord r;
    r.MatchNo = 2;
    r.Rules.OrderMode = ordered;
    r.Player = "Anna";
    r.Started = {2026, 12, 13, 10, 0, 0};
    for (int d = 1; d <= 3; ++d) {
        RecordedDeal deal =
            PlayRandomDeal(ordered ? kTakeTricks : static_cast<GameKind>(d), ordered, 2, gen,
                           ordered ? GamesUsedOf({2}) : GamesUsedSet{});
        deal.DealNo = d;
        r.Deals.push_back(deal);
    }
    return r;
}

// A card as the English window writes it.
QString English(Card c) {
    const char* ranks[] = {"", "7", "8", "9", "10", "J", "Q", "K", "A"};
    const char16_t signs[] = u" \u2665\u2666\u2663\u2660";
    return QString::fromLatin1(ranks[c.rank]) + QChar(signs[c.suit]);
}

QString English(CardMask cards) {
    QStringList out;
    for (CardMask m = cards; m; m &= m - 1)
        out << English(CardOfBit(std::countr_zero(m)));
    return out.join(u' ');
}

void Shot(QWidget& w, const std::string& name) {
    const QByteArray dir = qgetenv("ZORVAN_REVIEW_SHOTS");
    if (dir.isEmpty()) return;
    w.grab().save(QString::fromUtf8(dir) + u'/' + QString::fromStdString(name) + ".png");
}

TEST(ReviewWindow, FillsInAndWalksTheTricksByKey) {
    Settings settings;
    const MatchRecord record = Match(true);
    TFReview w(settings, record, 0, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Complete(); }, 20000));
    QApplication::processEvents();

    // The lines of every trick are those of the command-line review.
    const DealReview r = ReviewDeal(record.Deals[0]);
    for (int t = 1; t <= w.TrickCount(); ++t) {
        w.ShowTrick(t);
        const QStringList lines = w.Lines();
        for (const CardReview& c : r.Cards) {
            if (c.Trick != t || c.Player != 2) continue;
            const QString want = QStringLiteral("You %1  value %2;  best %3 = %4;  cost %5")
                                     .arg(English(c.Played))
                                     .arg(c.Value)
                                     .arg(English(c.BestCards))
                                     .arg(c.BestValue)
                                     .arg(c.Cost);
            EXPECT_TRUE(lines.join(u'\n').contains(want))
                << t << " " << lines.join(u'|').toStdString();
        }
    }
    QTest::keyClick(&w, Qt::Key_Home);
    EXPECT_EQ(w.Trick(), 1);
    EXPECT_TRUE(w.Lines().join(u'\n').contains(QStringLiteral("Order, first half:")));
    QTest::keyClick(&w, Qt::Key_Right);
    EXPECT_EQ(w.Trick(), 2);
    QTest::keyClick(&w, Qt::Key_End);
    EXPECT_EQ(w.Trick(), w.TrickCount());
    QTest::keyClick(&w, Qt::Key_Left);
    EXPECT_EQ(w.Trick(), w.TrickCount() - 1);
    EXPECT_FALSE(w.OpponentSide());
    w.BSide->click();
    EXPECT_TRUE(w.OpponentSide());
    EXPECT_TRUE(w.Lines().last().startsWith(QStringLiteral("Opponent.")));
    EXPECT_EQ(r.Lost[1] == 0, !w.Lines().last().contains(QStringLiteral("costliest")));

    // Another deal of the match starts its own computation.
    w.ShowDeal(2);
    EXPECT_EQ(w.DealBox->currentIndex(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Complete(); }, 20000));
}

// Closing the window while values are still coming must not touch it afterwards.
TEST(ReviewWindow, ClosesWhileComputing) {
    Settings settings;
    for (int i = 0; i < 5; ++i) {
        auto* w = new TFReview(settings, Match(false), i % 3, nullptr);
        w->show();
        w->close(); // deletes on close
        QApplication::processEvents();
    }
    QTest::qWait(50);
}

TEST(ReviewWindow, EveryTextFitsInEveryLanguage) {
    for (int mode : {1, 3}) {
        for (int language = 0; language < kLanguageCount; ++language) {
            Settings settings;
            settings.WindowMode = mode;
            SetLanguage(language);
            TFReview w(settings, Match(true), 0, nullptr);
            w.setAttribute(Qt::WA_DeleteOnClose, false);
            for (const TFReview::Placed& t : w.PlacedTexts()) {
                const FittedText fit = t.height ? FitTextInBox(t.text, t.font, {t.width, t.height})
                                                : FitText(t.text, t.font, t.width);
                EXPECT_FALSE(fit.elided)
                    << "language " << language << " size " << mode << ": " << t.text.toStdString();
            }
            if (language <= 1) {
                w.show();
                ASSERT_TRUE(QTest::qWaitFor([&] { return w.Complete(); }, 20000));
                QApplication::processEvents();
                w.ShowTrick(1);
                Shot(w, "review_" + std::to_string(language) + "_size" + std::to_string(mode));
            }
        }
    }
    SetLanguage(0);
}

// A match recorded as the program records it: deals written after each deal, the history row
// written at the end and named in the record; the history view's button opens its review.
TEST(ReviewWindow, HistoryViewOpensTheReviewOfARecordedMatch) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    Settings settings;
    const MatchRecord record = Match(false);
    const auto file = DealRecordPath(folder, record.Started);
    ASSERT_TRUE(WriteMatchRecord(file, record));
    MatchEnd end;
    end.result = 5;
    end.playerName = "Anna";
    end.programFolder = folder;
    end.dealRecord = file;
    ASSERT_NE(ProcessMatchEnd(end, {2026, 12, 13, 10, 31, 0}).history.fileNumber, 0);
    // An older match without a record: it has no review.
    MatchEnd older = end;
    older.dealRecord.clear();
    ASSERT_NE(ProcessMatchEnd(older, {2026, 12, 12, 9, 0, 0}).history.fileNumber, 0);

    HistoryBrowser browser(folder);
    TFHistory view(settings, browser, nullptr);
    view.show();
    ASSERT_EQ(view.SG->rowCount(), 2);
    view.SG->setCurrentCell(1, 0);
    EXPECT_FALSE(view.ButtonReview->isEnabled());
    view.SG->setCurrentCell(0, 0);
    ASSERT_TRUE(view.ButtonReview->isEnabled());
    QTest::mouseClick(view.ButtonReview, Qt::LeftButton);
    TFReview* review = view.findChild<TFReview*>();
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return review->Complete(); }, 20000));
    EXPECT_EQ(review->Lines().first(), QStringLiteral("Review of deal 1"));
    EXPECT_EQ(review->DealBox->count(), 3);
    Shot(*review, "review_from_history");
    review->close();
}

} // namespace
} // namespace zorvan
