/*
 * Answers the ordering dialog from the human's used-games set: each button's caption, enabled
 * state and mark, plus a press that is accepted once and fixes the choice.
 */
#include "game/ordering_dialog.h"

namespace zorvan {

OrderingDialog::OrderingDialog(const GamesUsedSet& used) : used_(used) {}

std::string_view OrderingDialog::ButtonCaption(int k) const {
    if (k < 1 || k > kButtons) return {};
    // Button 7 maps to kTakeTricks; every other k is cast straight to its GameKind.
    return GameName(static_cast<GameKind>(k == 7 ? kTakeTricks : k));
}

bool OrderingDialog::ButtonEnabled(int k) const {
    return OrderButtonEnabled(used_, k);
}

int OrderingDialog::MarkPicture(int k) const {
    return k >= 1 && k <= kButtons && used_.test(k) ? 1 : 0;
}

bool OrderingDialog::Press(int k) {
    if (answered_ || !ButtonEnabled(k)) return false;
    chosen_ = k;
    answered_ = true;
    return true;
}

} // namespace zorvan
