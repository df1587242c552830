#pragma once
#include "common/ColourForms.h"

#include <QRgb>
#include <QString>

// The colours the programs paint with and their web pages use: the fourteen
// named colours and the few tints of the lists' states. Every colour of a
// window comes from here.
namespace common::palette {

constexpr QRgb BlackG = 0x000000;
constexpr QRgb GreyG = 0x505050;
constexpr QRgb GreyLightG = 0xF0F0F0; // legend box without a slideshow, plain window backgrounds
constexpr QRgb BlueBrightG = 0x0000D2;
constexpr QRgb BlueDarkG = 0x154280;      // information texts
constexpr QRgb FreeFolderBlue = 0x154380; // a new slideshow's folder that is free
constexpr QRgb BlueLightG = 0xCFE2F9;     // a loaded slideshow, its buttons and legends
constexpr QRgb GreenDarkG = 0x0D5C10;     // "favicon on tab", normal gradient direction
constexpr QRgb GreenLightG = 0xDAFCA5;    // legend block exported
constexpr QRgb RedDarkG = 0x960000;       // warnings: too long, reversed
constexpr QRgb RedLightG = 0xFF8B8B;      // a legend of a picture outside the slideshow
constexpr QRgb YellowDarkG = 0xFFFF00;
constexpr QRgb YellowLightG = 0xFFFFE5; // no slideshow; the image file list always
constexpr QRgb CyanLightG = 0xD8FAFA;
constexpr QRgb WhiteG = 0xFFFFFF;

// tints of the lists and labels
constexpr QRgb ErasedYellow = 0xFFFFC0;  // slideshow data erased
constexpr QRgb RepairedRed = 0xFFCACA;   // list after a repair; a picture not in the slideshow
constexpr QRgb AnalysedGreen = 0xE8FFD9; // list after an analysis; a picture in the slideshow
constexpr QRgb ViewerBackground = 0x202020;
constexpr QRgb BreakGreen = 0x3CB043;  // the insert-break button and the insert badges
constexpr QRgb SignalGreen = 0x008000; // Glyphon: a slideshow is waiting
constexpr QRgb SignalRed = 0xC00000;   // Glyphon: working alone

// The named colours with the codes the colour reference shows for them are in
// quorrel/colours/ColourCodes.h.

// "#RRGGBB" with upper-case digits, for style sheets and web files.
inline QString css(QRgb colour) {
    return colourforms::webValue(colour);
}

} // namespace common::palette
