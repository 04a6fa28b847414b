/*
 * Converts a deck order to and from comma-separated card text. DeckText writes positions 1..32 in
 * order, and ParseDeckText reads that form back into card numbers by position, ready for FillDeck.
 */
#include "game/deck_text.h"

namespace zorvan {

std::optional<DeckNumbers> ParseDeckText(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<DeckNumbers> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    DeckNumbers numbers{};
    std::array<bool, kDeckSize + 1> seen{};
    int count = 0;
    for (;;) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const auto card = Card::FromUtf8(item);
        // An empty item, as from a trailing or doubled comma, is refused here like any other text
        // that is not a card.
        if (!card || card->IsEmpty()) return fail("not a card: \"" + std::string(item) + "\"");
        // This is checked before the card is stored, so a 33rd card fails before it can overrun
        // the array.
        if (count == kDeckSize) return fail("the deck needs exactly 32 cards");
        if (seen[card->Number()]) return fail("card given twice: " + std::string(item));
        seen[card->Number()] = true;
        numbers[++count] = card->Number();
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // Fewer than 32 cards are caught only after the last item.
    if (count != kDeckSize) return fail("the deck needs exactly 32 cards");
    return numbers;
}

std::string DeckText(const DealState& state) {
    std::string text;
    for (int i = 1; i <= kDeckSize; ++i) {
        if (i > 1) text += ',';
        text += state.Deck[i].Utf8();
    }
    return text;
}

} // namespace zorvan
