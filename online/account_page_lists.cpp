/*
 * Builds the "My results" and "Top 10" pages on a common base made of a heading, a content widget
 * and a refresh button. Each page creates its content widget and stores it in AccountControls
 * while passing it to the base constructor, then stores the base's refresh button there too. Show
 * fills the content from the session's game record or from a top list that was read. When neither
 * is available it shows a not-logged-in or no-connection text instead.
 */
#include "kit/dialog_button.h"
#include "kit/word_text.h"
#include "online/account_pages.h"
#include "online/account_session.h"
#include "protocol/countries.h"
#include "storage/cp1251.h"
#include "storage/words.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zorvan {
namespace {

QLabel* ResultsLabel() {
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return label;
}

QTableWidget* TopGrid() {
    // Five columns: place, player, city, country and rating. The cells are read-only, the row
    // numbers are hidden and the last column takes the spare width.
    auto* grid = new QTableWidget(0, 5);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace

AccountListPage::AccountListPage(Settings& settings, W heading, QWidget* content) {
    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    layout->addWidget(heading_);
    layout->addWidget(content, 1);
    // The button is created without text. CaptionList then gives it and the heading their words.
    refresh_ = DialogButton(settings, QString(), this);
    layout->addWidget(refresh_, 0, Qt::AlignRight);
    CaptionList(heading);
}

void AccountListPage::CaptionList(W heading) {
    heading_->setText(WordText(heading));
    refresh_->setText(WordText(W::Refresh));
}

AccountResultsPage::AccountResultsPage(Settings& settings, AccountControls& controls)
    : AccountListPage(settings, W::InformationAboutYourGames,
                      controls.LabelResults = ResultsLabel()),
      c_(controls) {
    c_.ButtonResults = Refresh();
}

QString AccountResultsPage::Title() const {
    return WordText(W::MyResults);
}

void AccountResultsPage::Show(const AccountSession& session) {
    if (!session.LoggedIn()) {
        c_.LabelResults->setText(WordText(W::NotLoggedIn));
        return;
    }
    // When signed in but the game record was never read, the page shows the no-connection text
    // instead of the numbers.
    if (!session.gameRead) {
        c_.LabelResults->setText(WordText(W::NoConnect));
        return;
    }
    const TVelGame& g = session.game;
    // Each row is "label: value" followed by a line break, the last row included. The rating shows
    // two decimals, so 1234.5 becomes "1234.50".
    const auto row = [](W label, const QString& value) {
        return WordText(label) + QStringLiteral(": ") + value + QLatin1Char('\n');
    };
    c_.LabelResults->setText(row(W::PlayedGames, QString::number(g.Kon)) +
                             row(W::AccountRating, QString::number(g.Rating, 'f', 2)) +
                             row(W::Place, QString::number(g.Place)) +
                             row(W::MyBestScore, QString::number(g.Best)) +
                             row(W::PlayedCycles, QString::number(g.Sessions)) +
                             row(W::CurrentDeal, QString::number(g.KonL)) +
                             row(W::CurrentScore, QString::number(g.Score)));
}

AccountTopPage::AccountTopPage(Settings& settings, AccountControls& controls)
    : AccountListPage(settings, W::TopTenRated, controls.GridTop = TopGrid()), c_(controls) {
    c_.ButtonTop = Refresh();
    Caption();
}

QString AccountTopPage::Title() const {
    return WordText(W::Top10);
}

void AccountTopPage::Caption() {
    c_.GridTop->setHorizontalHeaderLabels({WordText(W::Place), WordText(W::AccountPlayer),
                                           WordText(W::AccountCity), WordText(W::AccountCountry),
                                           WordText(W::AccountRating)});
}

void AccountTopPage::Show(const std::optional<std::vector<TVelTop10>>& list) {
    QTableWidget* grid = c_.GridTop;
    // Clearing the spans matters: a previous no-connection row spans every column, and that span
    // would otherwise stay over the first row of a list.
    grid->clearContents();
    grid->clearSpans();
    // When no list was read, one row carries the no-connection text in a single cell spanning all
    // five columns.
    if (!list) {
        grid->setRowCount(1);
        grid->setSpan(0, 0, 1, grid->columnCount());
        grid->setItem(0, 0, new QTableWidgetItem(WordText(W::NoConnect)));
        return;
    }
    grid->setRowCount(static_cast<int>(list->size()));
    for (int r = 0; r < static_cast<int>(list->size()); ++r) {
        const TVelTop10& e = (*list)[static_cast<std::size_t>(r)];
        // The place is the entry's position in the list counted from 1, not a field of the entry.
        grid->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        grid->setItem(r, 1, new QTableWidgetItem(Cp1251Text(e.Nick)));
        grid->setItem(r, 2, new QTableWidgetItem(Cp1251Text(e.City)));
        auto* country = new QTableWidgetItem;
        // A country code that does not parse leaves the cell empty with no flag. A code without a
        // known key gets its flag and an empty text.
        if (const auto code = wire::ParseCountryCode(e.Country)) {
            country->setIcon(CountryFlagIcon(code->first, code->second));
            country->setText(
                Cp1251Text(std::string(wire::CountryKeyForCode(e.Country).value_or(""))));
        }
        grid->setItem(r, 3, country);
        grid->setItem(r, 4, new QTableWidgetItem(QString::number(e.Rating, 'f', 2)));
    }
}

} // namespace zorvan
