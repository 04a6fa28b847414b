#pragma once
// The width rule of the notice dialog, apart from its widgets.

namespace zorvan {

struct LinkDialogWidths {
    int client = 400;
    int button = 390;
};

// From the measured widths of line 1, line 2 and the link: the widest of line 2 or the link
// wins only when it exceeds both others, otherwise line 1 decides.
LinkDialogWidths LinkDialogWidth(int line1, int line2, int link);

} // namespace zorvan
