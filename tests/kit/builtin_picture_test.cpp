#include "kit/builtin_resources.h"
#include "kit/device_picture.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

// A screen of more pixels gets the twice-size twin where there is one, drawn at the plain
// picture's layout size; everything else, and every picture at ratio 1, stays the plain one.
TEST(BuiltinPicture, TwinForScreensWithMorePixels) {
    const struct {
        const char* name;
        qreal ratio;
        qreal expected; // the ratio the picture carries; 0: none of that name
    } cases[] = {{"GSvLeft", 1, 1}, {"GSvLeft", 2, 2},    {"GSvLeft", 1.5, 2},
                 {"CURHAND", 2, 2}, {"GifMenu1", 2, 2},   {"Ch06", 2, 1},
                 {"FonGB", 2, 1},   {"NoSuchName", 2, 0}, {"../GSvLeft", 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.ratio));
        const QImage picture = BuiltinPicture(QString::fromLatin1(c.name), c.ratio);
        if (c.expected == 0) {
            EXPECT_TRUE(picture.isNull());
            continue;
        }
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.devicePixelRatio(), c.expected);
        EXPECT_EQ(LogicalSize(picture), BuiltinPicture(QString::fromLatin1(c.name)).size());
    }
}

} // namespace
} // namespace zorvan
