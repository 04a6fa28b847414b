#pragma once
// The menu's statistics board: seven pages of club figures, one a minute, each read from the
// club when it comes up. Reading is apart from drawing, so either can be tried alone.
#include <QColor>
#include <QImage>
#include <QString>

namespace zorvan {

struct AccountSession;
struct Settings;
class WebClient;

struct BoardPage {
    int page = 7;
    bool read = false;
    QString value = QStringLiteral("00");
    QString unit;           // "K", "M" or "G" of a shortened figure
    QString hint;           // the page's label, with the best player's name or "NO CONNECT"
    QString flag;           // flag file of the best player (page 3)
    long long a = 0, b = 0; // the two counters of page 1, kept for its percentage
};

// The page shown at `minute`: (minutes mod 7) + 1; the coin balance needs a login, else page 7.
int BoardPageAt(int minute, bool loggedIn);

// A figure of at most six characters: below 1000 as it stands, else in thousands, millions or
// billions, truncated, with the letter.
void ShortenFigure(long long n, QString* value, QString* unit);

BoardPage ReadBoardPage(int page, const Settings& settings, WebClient& client,
                        const AccountSession& account);

// The page on the board's 115 x 64 picture over `behind`.
QImage DrawBoardPage(const BoardPage& page, const QImage& behind);

} // namespace zorvan
