/*
 * Builds the card-face options page: a list of 48 face styles, three download buttons for the
 * optional card packs, and a preview of four sample cards. Choosing a style stores it and tests
 * that its deck loads, falling back to style 0 if it does not, then redraws the preview. Caption
 * rebuilds the list in the current language and keeps the chosen item, and Fill shows the stored
 * style.
 */
#include "app/form_options.h"
#include "app/options_pages.h"
#include "kit/dialog_button.h"
#include "kit/picture_sources.h"
#include "kit/word_text.h"
#include "storage/settings.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace zorvan {
namespace {
// The number of face styles listed; Fill clamps CardStyle to 0..47 by it.
constexpr int kFaceDesigns = 48;
} // namespace

CardsPage::CardsPage(OptionsContext& context) : OptionsPage(context) {
    OptionsControls& c = controls();
    auto* v = new QVBoxLayout(this);
    c.ComboBox1 = new QComboBox(this);
    Named(c.ComboBox1, "ComboBox1");
    c.ComboBox1->setMaxVisibleItems(16);
    v->addWidget(c.ComboBox1);
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // Buttons captioned "06A", "06B" and "06C", with object names Download0..2, each tied to
        // kOptionalFiles[0..2].
        auto* b = DialogButton(settings(), QStringLiteral("06") + QChar(u'A' + i), this);
        b->setObjectName(QStringLiteral("Download%1").arg(i));
        c.PackButtons.push_back({b, kOptionalFiles[i]});
        row->addWidget(b);
    }
    v->addLayout(row);
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("CardPreview"));
    preview_->setAlignment(Qt::AlignCenter);
    v->addWidget(preview_, 1);
    connect(c.ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        // i is -1 while Caption's clear() empties the list; that, and any change made while
        // filling, is ignored.
        if (Filling() || i < 0) return;
        settings().CardStyle = i;
        CardGraphics cards(settings());
        cards.SetNotice([this](const QString& text) { Notice(text); });
        if (!cards.LoadDeck()) settings().CardStyle = 0; // the library cannot be used
        {
            const FillingScope filling(context_);
            // Shows the stored style again (0 after a refusal); the scope keeps this handler from
            // running a second time.
            controls().ComboBox1->setCurrentIndex(settings().CardStyle);
        }
        DrawPreview();
        Effect(OptionEffect::Cards);
    });
}

QString CardsPage::Title() const {
    return WordText(W::Cards);
}

void CardsPage::Caption() {
    QComboBox* faces = controls().ComboBox1;
    // Saved before clear() so the rebuilt list shows the same item; -1 means the list was still
    // empty, and the stored style is used instead.
    const int face = faces->currentIndex();
    faces->clear();
    for (int i = 0; i < kFaceDesigns; ++i)
        faces->addItem(WordText(NthWord(W::Classical1, i)));
    faces->setCurrentIndex(face >= 0 ? face : settings().CardStyle);
}

void CardsPage::Fill() {
    controls().ComboBox1->setCurrentIndex(std::clamp(settings().CardStyle, 0, kFaceDesigns - 1));
    DrawPreview();
}

void CardsPage::DrawPreview() {
    // Four sample cards of the chosen style, at the small window's size. A style whose library
    // is missing was refused (and told) when it was chosen: the built-in deck shows then.
    static constexpr Card kSamples[] = {
        {kAce, kSpades}, {kKing, kHearts}, {kQueen, kDiamonds}, {kTen, kClubs}};
    // The deck for the preview is loaded on a copy of the settings.
    Settings style = settings();
    CardGraphics cards(style);
    // Messages are dropped here because a refused style was already reported when it was chosen.
    cards.SetNotice([](const QString&) {});
    cards.LoadDeck();
    std::array<QImage, 4> faces;
    for (int i = 0; i < 4; ++i)
        faces[i] = cards.FacePicture(kSamples[i]);
    // Cards are drawn 80 px apart, at x 0, 80, 160 and 240. A width of 4 * 80 - 11 = 309 leaves 69
    // px for the last card, on a transparent strip 94 px high.
    QImage strip(4 * 80 - 11, 94, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (int i = 0; i < 4; ++i)
        p.drawImage(i * 80, 0, faces[i]);
    p.end();
    preview_->setPixmap(QPixmap::fromImage(strip));
}

} // namespace zorvan
