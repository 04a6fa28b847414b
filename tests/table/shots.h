#pragma once
// Screenshots for a person to look at, written only when ZORVAN_SCREENSHOTS names a folder.
#include <QImage>

namespace zorvan {
void SaveShot(const QImage& image, const char* name);
}
