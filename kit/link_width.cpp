#include "kit/link_width.h"

namespace zorvan {

LinkDialogWidths LinkDialogWidth(int line1, int line2, int link) {
    int w = line1;
    if (line2 > line1 && line2 > link)
        w = line2;
    else if (link > line1 && link > line2)
        w = link;
    const int v = w + 59; // the labels' left edge
    LinkDialogWidths r;
    r.client = v >= 350 ? v + 50 : 400;
    r.button = r.client - 10;
    return r;
}

} // namespace zorvan
