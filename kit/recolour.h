#pragma once
// Channel rules that turn the red pictures and colours of the program into other colour
// families, and the lightening towards white. Every rounding is half to even on exact values.
#include <QColor>
#include <QImage>

namespace zorvan {

enum class ChannelRule {
    Keep,
    SwapRedGreen,    // green family
    BlueFromRed,     // R' = B, G' = R, B' = R
    SwapRedBlue,     // navy family
    GreenFromRed,    // yellow family
    BlueFromRedOnly, // violet family
    Orange,          // where R leads: B' = round(0.7 B), G' = B' + round(0.4 |R - B'|)
    OrangeFromMin,   // as Orange but B' = round(0.7 min(B, G)) (caption colour 2)
    CardsRegular,    // R' = round(0.7 R), G' = 0, B' = R
    CardsSecond,     // near pure red only: R' = round(0.6 R), G' = round(0.7 G), B' = R
};

// round(num / den) with halves to the even neighbour; den > 0.
int RoundRatio(int num, int den);

// Applies the rule to one colour; alpha is kept.
QRgb RecolourRgb(QRgb rgb, ChannelRule rule);
// v + (255 - v) x percent / 100 on every colour channel.
QRgb LightenRgb(QRgb rgb, int percent);
// Whether a pixel is nearer than 180 to pure red, the pixels the second button style changes.
bool NearPureRed(QRgb rgb);

// `CaptionColour` 1..7 of the menu's caption pictures; other values leave them unchanged.
ChannelRule CaptionColourRule(int captionColour);

// Applies the rule to every pixel of a true-colour picture, alpha untouched.
void RecolourImage(QImage& picture, ChannelRule rule);

// The caption colour of the menu applied to a picture.
void RecolourPng(QImage& picture, int captionColour);

} // namespace zorvan
