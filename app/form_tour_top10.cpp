/*
 * Implements the tournament top-ten dialog. Three checkable buttons choose a list (score, rating
 * or matches). ShowList reads that list from the tables address and draws it with the world-list
 * painter under list 5's heading. It then asks for the player's own place on the same list. The
 * last chosen list sits in a function-level static, so the next dialog opened in the same run
 * starts on it.
 */
#include "app/form_tour_top10.h"

#include "app/form_world.h"
#include "kit/builtin_resources.h"
#include "kit/dialog_button.h"
#include "kit/text_fit.h"
#include "kit/word_text.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace zorvan {
namespace {

// The list chosen last, for the rest of the run.
TourList& KeptList() {
    // A function-local static, so it outlives each dialog and starts on the score list.
    static TourList list = TourList::kScore;
    return list;
}

// The same order as the buttons and their captions: button k shows kLists[k].
constexpr TourList kLists[] = {TourList::kScore, TourList::kRating, TourList::kGames};

} // namespace

TFormTourTop10::TFormTourTop10(const Settings& settings, WebClient& client,
                               std::string tablesAddress, const TVelClient& own, QWidget* parent)
    : QDialog(parent), settings_(settings), client_(client), address_(std::move(tablesAddress)),
      own_(own), list_(KeptList()) {
    setWindowTitle(Tr(W::TournamentTopTen));
    setFixedSize(580, 660);
    const W names[] = {W::Score, W::TournamentRating, W::Games};
    for (int k = 0; k < 3; ++k) {
        auto* b = DialogButton(settings_, QString(), this);
        // The buttons are 140 pixels wide at x = 10, 160 and 310. Each caption is fitted to the
        // button's width minus its insets.
        b->setGeometry(10 + k * 150, 5, 140, 30);
        b->setCheckable(true);
        const FittedText fit =
            FitText(Tr(names[k]), b->font(), b->width() - 2 * CaptionInset(b->height()));
        b->setFont(fit.font);
        b->setText(fit.text);
        connect(b, &QPushButton::clicked, this, [this, k] { ShowList(kLists[k]); });
        ListButtons[static_cast<std::size_t>(k)] = b;
    }
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 40, 450, 600);
    Medal = new QLabel(this);
    Medal->setGeometry(462, 60, 105, 120);
    Place = new QLabel(this);
    Place->setGeometry(455, 190, 120, 60);
    Place->setAlignment(Qt::AlignCenter);
    Place->setWordWrap(true);
    OkButton = DialogButton(settings_, Tr(W::Ok), this);
    OkButton->setGeometry(470, 620, 100, 30);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    ShowList(list_);
}

void TFormTourTop10::ShowList(TourList list) {
    // Updates both the dialog's list and the kept list, so the next opening starts here.
    list_ = KeptList() = list;
    for (int k = 0; k < 3; ++k)
        ListButtons[static_cast<std::size_t>(k)]->setChecked(kLists[k] == list_);
    const WorldListView view = ReadTourList(client_, address_, list_);
    // List number 5 picks the online-tournament heading in DrawWorldList.
    Image1->setPixmap(QPixmap::fromImage(DrawWorldList(settings_, 5, view, devicePixelRatioF())));

    // The player's own figure matches the list: Score, Rating, or Kon for the matches list.
    const long long value = list_ == TourList::kScore    ? own_.Score
                            : list_ == TourList::kRating ? own_.Rating
                                                         : own_.Kon;
    const auto place = ReadOwnTourPlace(client_, address_, list_, value);
    Medal->clear();
    Place->clear();
    // When the place can't be read, both the medal and the place text stay empty.
    if (!place) return;
    // Places 1 to 10 draw a medal with the place's picture painted over it, named with two digits:
    // 3 gives "GPlace03". Any other place shows as text, such as "Your place:" and 42 on two
    // lines.
    if (*place >= 1 && *place <= 10) {
        QImage medal = BuiltinPicture(QStringLiteral("GMedal"));
        QPainter(&medal).drawImage(
            0, 0, BuiltinPicture(QStringLiteral("GPlace%1").arg(*place, 2, 10, QLatin1Char('0'))));
        Medal->setPixmap(QPixmap::fromImage(medal));
    } else {
        Place->setText(Tr(W::YourPlace) + QStringLiteral(":\n") + QString::number(*place));
    }
}

} // namespace zorvan
