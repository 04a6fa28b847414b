/*
 * Builds the card-back options page: a list of 13 back designs and a group of three radio buttons
 * that decide how the back changes. Choosing a back stores it and tests that the backs load,
 * falling back to back 0 if they do not. It then calls ShowBack, which selects the list item again
 * and enables only the radio buttons that fit that back. Caption renames the items, and Fill only
 * calls ShowBack.
 */
#include "app/options_pages.h"
#include "kit/picture_sources.h"
#include "kit/word_text.h"
#include "storage/settings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorvan {
namespace {

constexpr int kBackDesigns = 13;

// Back 0 is the classic back, backs 1..10 take the ten words counted from W::Animals, and backs 11
// and 12 take the first two counted from W::Classical1.
QString BackName(int k) {
    if (k == 0) return WordText(W::Classic);
    if (k <= 10) return WordText(NthWord(W::Animals, k - 1));
    return WordText(NthWord(W::Classical1, k - 11));
}

} // namespace

DecksPage::DecksPage(OptionsContext& context) : OptionsPage(context) {
    OptionsControls& c = controls();
    auto* v = new QVBoxLayout(this);
    c.ComboBox2 = new QComboBox(this);
    Named(c.ComboBox2, "ComboBox2");
    v->addWidget(c.ComboBox2);
    change_ = new QGroupBox(this);
    AddRadioItems(change_, QStringLiteral("RadioGroup2"), 3, c.RadioGroup2, [this](int i) {
        // Only the second item (i == 1) sets DeckBackFixed; the first and third items both clear
        // it.
        settings().DeckBackFixed = i == 1;
        Effect(OptionEffect::Cards);
    });
    v->addWidget(change_);
    v->addStretch(1);
    connect(c.ComboBox2, &QComboBox::currentIndexChanged, this, [this](int i) {
        // i is -1 while Caption empties the list.
        if (Filling() || i < 0) return;
        settings().DeckBack = i;
        CardGraphics cards(settings());
        cards.SetNotice([this](const QString& text) { Notice(text); });
        // A back whose pictures do not load is replaced by back 0.
        if (!cards.LoadBacks()) settings().DeckBack = 0;
        ShowBack();
        Effect(OptionEffect::Cards);
    });
}

QString DecksPage::Title() const {
    return WordText(W::Decks);
}

void DecksPage::Caption() {
    OptionsControls& c = controls();
    // Kept across clear() and restored afterwards; -1 means the list was empty, and the stored
    // back is used instead.
    const int back = c.ComboBox2->currentIndex();
    c.ComboBox2->clear();
    for (int i = 0; i < kBackDesigns; ++i)
        c.ComboBox2->addItem(BackName(i));
    c.ComboBox2->setCurrentIndex(back >= 0 ? back : settings().DeckBack);
    change_->setTitle(WordText(W::Modification));
    c.RadioGroup2[0]->setText(WordText(W::ChangeDecks));
    c.RadioGroup2[1]->setText(WordText(W::AlwaysOne));
    c.RadioGroup2[2]->setText(WordText(W::Random));
}

void DecksPage::Fill() {
    ShowBack();
}

// The four random backs change on their own; the others change or stay as chosen.
void DecksPage::ShowBack() {
    // The scope keeps the setCurrentIndex and setChecked calls below from re-entering the
    // handlers.
    const FillingScope filling(context_);
    OptionsControls& c = controls();
    const Settings& s = settings();
    c.ComboBox2->setCurrentIndex(s.DeckBack);
    const bool random = s.DeckBack >= 8 && s.DeckBack <= 11;
    c.RadioGroup2[0]->setEnabled(!random);
    c.RadioGroup2[1]->setEnabled(!random);
    c.RadioGroup2[2]->setEnabled(random);
    // Picks the radio button to check: back 9 checks the third, back 3 with DeckBackFixed checks
    // the second, and back 3 without it checks the first.
    c.RadioGroup2[random ? 2 : s.DeckBackFixed ? 1 : 0]->setChecked(true);
}

} // namespace zorvan
