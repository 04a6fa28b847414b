/*
 * Recolours pixels by a channel rule and lightens colours towards white. CaptionColourRule turns a
 * caption colour setting into a rule. RecolourImage converts the picture to unpremultiplied 32-bit
 * pixels and passes each one through RecolourRgb, and RecolourPng chains the two. RoundRatio
 * supplies the half-to-even rounding that every scaled channel uses.
 */
#include "kit/recolour.h"

#include <algorithm>
#include <cstdlib>

namespace zorvan {

// C++ division truncates toward zero, so a negative remainder is first moved into 0..den-1 and the
// quotient lowered, giving the floor. The remainder then decides: more than half rounds up, and
// exactly half rounds up only to reach an even quotient. Examples: 5/2 gives 2, 7/2 gives 4, and
// -5/2 becomes q -3, r 1, then rounds up to -2.
int RoundRatio(int num, int den) {
    int q = num / den, r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && (q & 1))) ++q;
    return q;
}

bool NearPureRed(QRgb rgb) {
    const int dr = qRed(rgb) - 255, g = qGreen(rgb), b = qBlue(rgb);
    // Compares squared distance from (255, 0, 0) with 180², so no square root is needed; (255,
    // 100, 100) gives 20000 < 32400 and counts as near.
    return dr * dr + g * g + b * b < 180 * 180;
}

QRgb RecolourRgb(QRgb rgb, ChannelRule rule) {
    int r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
    const int a = qAlpha(rgb);
    switch (rule) {
    case ChannelRule::Keep:
        return rgb;
    case ChannelRule::SwapRedGreen:
        std::swap(r, g);
        break;
    case ChannelRule::BlueFromRed: {
        // B must be saved because it is overwritten before R takes its old value.
        const int oldB = b;
        b = r;
        g = r;
        r = oldB;
        break;
    }
    case ChannelRule::SwapRedBlue:
        std::swap(r, b);
        break;
    case ChannelRule::GreenFromRed:
        g = r;
        break;
    case ChannelRule::BlueFromRedOnly:
        b = r;
        break;
    case ChannelRule::Orange:
    case ChannelRule::OrangeFromMin:
        // Only pixels whose red strictly exceeds both other channels change. Example for Orange
        // with (200, 50, 30): B' = round(21.0) = 21, and G' = 21 + round(71.6) = 93, giving (200,
        // 93, 21).
        if (r > g && r > b) {
            const int base = rule == ChannelRule::Orange ? b : std::min(b, g);
            b = RoundRatio(7 * base, 10);
            g = b + RoundRatio(4 * std::abs(r - b), 10);
        }
        break;
    case ChannelRule::CardsRegular:
        b = r;
        r = RoundRatio(7 * r, 10);
        g = 0;
        break;
    case ChannelRule::CardsSecond:
        if (NearPureRed(rgb)) {
            b = r;
            r = RoundRatio(6 * r, 10);
            g = RoundRatio(7 * g, 10);
        }
        break;
    }
    return qRgba(std::min(r, 255), std::min(g, 255), std::min(b, 255), a);
}

QRgb LightenRgb(QRgb rgb, int percent) {
    // Example: v 100, percent 50 gives 17750 / 100 = 177.5, which rounds to the even 178.
    auto up = [percent](int v) { return RoundRatio(v * 100 + (255 - v) * percent, 100); };
    return qRgba(up(qRed(rgb)), up(qGreen(rgb)), up(qBlue(rgb)), qAlpha(rgb));
}

// Values 1 and anything outside 2..7 keep the picture as it is.
ChannelRule CaptionColourRule(int captionColour) {
    switch (captionColour) {
    case 2:
        return ChannelRule::OrangeFromMin;
    case 3:
        return ChannelRule::GreenFromRed;
    case 4:
        return ChannelRule::SwapRedGreen;
    case 5:
        return ChannelRule::BlueFromRed;
    case 6:
        return ChannelRule::SwapRedBlue;
    case 7:
        return ChannelRule::BlueFromRedOnly;
    default:
        return ChannelRule::Keep;
    }
}

void RecolourImage(QImage& picture, ChannelRule rule) {
    // Returns before any conversion, so a Keep or null picture keeps its format.
    if (rule == ChannelRule::Keep || picture.isNull()) return;
    // Channels are rewritten as stored, so alpha must not be premultiplied into them.
    if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                    : QImage::Format_RGB32);
    // Both target formats store one QRgb per pixel, which makes the row cast valid.
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = RecolourRgb(row[x], rule);
    }
}

void RecolourPng(QImage& picture, int captionColour) {
    RecolourImage(picture, CaptionColourRule(captionColour));
}

} // namespace zorvan
