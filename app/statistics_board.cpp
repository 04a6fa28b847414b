/*
 * Reads and draws one page of the menu's statistics board. ReadBoardPage picks the source by page
 * number: the statistics file for pages 1 and 2, the world top-ten list for pages 3 to 5 through
 * BestOf, the account session for page 6 and the account count for page 7. It fills a BoardPage
 * whose value, unit, hint and flag DrawBoardPage later paints, with no network work in drawing.
 * ShortenFigure keeps figures short enough for the column rows of Columns. The digit sets, icons,
 * labels and separators are arrays indexed by page minus one, so each must keep seven entries in
 * page order.
 */
#include "app/statistics_board.h"

#include "app/wall_clock.h"
#include "kit/builtin_resources.h"
#include "kit/word_text.h"
#include "online/account_requests.h"
#include "online/account_session.h"
#include "online/country_flags.h"
#include "online/world_requests.h"
#include "storage/cipher.h"
#include "storage/settings.h"

#include <QFont>
#include <QPainter>

#include <cmath>

namespace zorvan {
namespace {

// The digit set of each page, page 1 first; ClockDigits::Set loads each one with its ten digits,
// minus sign and colon.
constexpr const char* kDigitSets[] = {"GRClock", "GAClock", "GGClock", "GYClock",
                                      "GVClock", "GLClock", "GNClock"};
// The small icon drawn at the board's top left for each page, in the same page order.
constexpr const char* kIcons[] = {"Windows",   "Windows",  "Windows",  "Android",
                                  "Account48", "GVels128", "Account48"};

// The x of each character by the figure's length.
const std::vector<int>& Columns(std::size_t length) {
    // Row n holds the x of each of n characters, packed tighter as the figure grows; for example
    // "42" draws its digits at 38 and 58.
    static const std::vector<int> kColumns[] = {{50},
                                                {38, 58},
                                                {29, 49, 69},
                                                {27, 42, 57, 72},
                                                {28, 40, 52, 64, 76},
                                                {15, 24, 33, 42, 51, 60}};
    // A length of 0 falls to the one-column row and any length above six to the six-column row;
    // DrawBoardPage draws no more characters than the row has columns.
    return kColumns[std::clamp<std::size_t>(length, 1, 6) - 1];
}

// The best entry of a world list: its score, nick and flag.
void BestOf(BoardPage& p, WebClient& client, const std::string& records, int gid, bool flag) {
    // A failed read returns with `p.read` still false, so ReadBoardPage appends the no-connection
    // text to the label.
    const auto top = ReadTopTen(client, records, gid);
    if (!top) return;
    p.read = true;
    // An empty list, or a first entry nicknamed "#", counts as read but without a player: value 0
    // and the "no" word after the label.
    if (top->empty() || (*top)[0].Nick == "#") {
        p.value = QStringLiteral("0");
        p.hint += Tr(W::No);
        return;
    }
    const TVelRecord& best = (*top)[0];
    ShortenFigure(best.Score, &p.value, &p.unit);
    p.hint += Cp1251Text(best.Nick);
    // Of the three callers, only page 3 asks for the flag.
    if (!flag) return;
    p.flag = QString::fromStdString(FlagFileOfCode(best.Country));
}

} // namespace

// For example minute 12 gives 12 % 7 + 1 = 6, which becomes 7 when nobody is logged in; minute 0
// gives page 1. ReadBoardPage clamps whatever comes out to 1..7.
int BoardPageAt(int minute, bool loggedIn) {
    const int page = minute % 7 + 1;
    return page == 6 && !loggedIn ? 7 : page;
}

void ShortenFigure(long long n, QString* value, QString* unit) {
    unit->clear();
    const bool negative = n < 0;
    // Negating through the unsigned type gives the magnitude of every value, the smallest long
    // long included, without signed overflow.
    unsigned long long m = negative ? 0ull - static_cast<unsigned long long>(n) : n;
    static constexpr const char* kUnits[] = {"K", "M", "G"};
    // Each pass divides by 1000, truncating, and takes the next letter, at most three times:
    // 1234567 becomes 1234 "K", then 1 "M", shown as "1". A figure of 1000 G or more keeps its
    // extra digits.
    for (int k = 0; m >= 1000 && k < 3; ++k) {
        m /= 1000;
        *unit = QString::fromLatin1(kUnits[k]);
    }
    *value = (negative ? QStringLiteral("-") : QString()) + QString::number(m);
}

BoardPage ReadBoardPage(int page, const Settings& settings, WebClient& client,
                        const AccountSession& account) {
    BoardPage p;
    // Clamping keeps the page-indexed arrays below in bounds for any page number passed in.
    p.page = std::clamp(page, 1, 7);
    static constexpr W kLabels[] = {W::DynamicIq,         W::BoardGamesWithPc,
                                    W::BestWindowsPlayer, W::BestAndroidPlayer,
                                    W::BestAccountPlayer, W::Vels,
                                    W::ClubMembers};
    // The hint starts as the page's label; BestOf appends the best player's nick, and a failed
    // read appends a separator and the no-connection word.
    p.hint = Tr(kLabels[p.page - 1]);
    switch (p.page) {
    case 1:
    case 2:
        if (const auto stat = ReadStatistics(client, settings.StatsUrl)) {
            p.read = true;
            // Page 1 keeps this "0" when both counters are zero, so there is no division by zero.
            p.value = QStringLiteral("0");
            // The computer's share of the points of the matches against it.
            p.a = stat->StatX[2];
            // Page 1 shows `b` as a rounded percentage of `a + b`: a = 1, b = 3 gives 75.
            p.b = stat->StatX[3];
            if (p.page == 1 && p.a + p.b != 0)
                p.value = QString::number(std::llround(100.0 * static_cast<double>(p.b) /
                                                       static_cast<double>(p.a + p.b)));
            // Page 2 shows the first counter instead, shortened.
            if (p.page == 2) ShortenFigure(stat->StatX[0], &p.value, &p.unit);
        }
        break;
    case 3:
        BestOf(p, client, settings.WorldTopTenUrl, kGidLocal, true);
        break;
    case 4:
        BestOf(p, client, settings.WorldTopTenUrl, kGidOtherEdition, false);
        break;
    case 5:
        BestOf(p, client, settings.WorldTopTenUrl, kGidAccount, false);
        break;
    case 6:
        // Page 6 needs no network read: it counts as read only while logged in, and shows the
        // account's R04 figure.
        p.read = account.LoggedIn();
        if (p.read) ShortenFigure(account.user.R04, &p.value, &p.unit);
        break;
    case 7:
        if (const auto members =
                CountAccounts(client, DecipherText(settings.AccountsPath, kServiceKey))) {
            p.read = true;
            ShortenFigure(*members, &p.value, &p.unit);
        }
        break;
    }
    if (!p.read) {
        // After page 1's label a colon and space, after page 7's a space, and nothing on the pages
        // in between.
        static const QString kSeparators[] = {
            QStringLiteral(": "), QString(), QString(), QString(), QString(), QString(),
            QStringLiteral(" ")};
        p.hint += kSeparators[p.page - 1] + Tr(W::NoConnectUpper);
    }
    return p;
}

QImage DrawBoardPage(const BoardPage& page, const QImage& behind) {
    // A null `behind` gives a fresh black 115 x 64 board; otherwise painting works on this copy,
    // and the caller's image stays as it was.
    QImage board = behind.isNull() ? QImage(115, 64, QImage::Format_ARGB32_Premultiplied) : behind;
    if (behind.isNull()) board.fill(Qt::black);
    // The board's device ratio chooses the resolution of every built-in picture drawn on it.
    const qreal ratio = board.devicePixelRatio();
    QPainter p(&board);
    p.drawImage(0, 0, BuiltinPicture(QStringLiteral("GClockBG"), ratio));
    const int index = std::clamp(page.page, 1, 7) - 1;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(10, 10, 16, 16), BuiltinPicture(QString::fromLatin1(kIcons[index]), ratio));
    const ClockDigits& d = ClockDigits::Set(QString::fromLatin1(kDigitSets[index]), ratio);
    const QString& value = page.value;
    const std::vector<int>& columns = Columns(static_cast<std::size_t>(value.size()));
    for (qsizetype i = 0; i < value.size() && i < static_cast<qsizetype>(columns.size()); ++i) {
        const QChar c = value[i];
        // A '-' takes the minus glyph; a character that is not a digit has digitValue -1 and is
        // clamped to the 0 glyph.
        const QImage& glyph =
            c == u'-' ? d.minus
                      : d.digit[static_cast<std::size_t>(std::clamp(c.digitValue(), 0, 9))];
        p.drawImage(columns[static_cast<std::size_t>(i)], 15, glyph);
    }
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setBold(true);
    // Pages 1 and 2 carry a small tag at x 90: a red "IQ" for the percentage, a cyan "D" for the
    // count.
    if (page.page == 1 || page.page == 2) {
        font.setPointSize(8);
        p.setFont(font);
        p.setPen(page.page == 1 ? QColor(0xFF, 0x00, 0x00) : QColor(0x00, 0xFF, 0xFF));
        p.drawText(90, 10 + p.fontMetrics().ascent(),
                   page.page == 1 ? QStringLiteral("IQ") : QStringLiteral("D"));
    }
    // The flag is drawn only when its file loads into a picture.
    if (!page.flag.isEmpty())
        if (const QImage flag(page.flag); !flag.isNull()) p.drawImage(90, 10, flag);
    // The unit letter goes below the tag's place, at y 25, in a larger font.
    if (!page.unit.isEmpty()) {
        font.setPointSize(12);
        p.setFont(font);
        p.setPen(QColor(0x00, 0xFF, 0xFF));
        p.drawText(90, 25 + p.fontMetrics().ascent(), page.unit);
    }
    return board;
}

} // namespace zorvan
