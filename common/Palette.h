#pragma once
#include <QRgb>
#include <QString>
#include <array>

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

// The named colours as the colour reference lists them: name, program value,
// web value. The black and white rows keep their historical values.
struct NamedColour {
    const char* name;
    QRgb swatch;
    const char* programValue;
    const char* webValue;
};
inline constexpr std::array<NamedColour, 14> kNamedColours{{
    {"vbBLACK_G", BlackG, "&H00000000&", "#000002"},
    {"vbGREY_G", GreyG, "&H00505050&", "#505050"},
    {"vbGREY_LIGHT_G", GreyLightG, "&H00F0F0F0&", "#F0F0F0"},
    {"vbBLUE_BRIGHT_G", BlueBrightG, "&H00D20000&", "#0000D2"},
    {"vbBLUE_DARK_G", BlueDarkG, "&H00804215&", "#154280"},
    {"vbBLUE_LIGHT_G", BlueLightG, "&H00F9E2CF&", "#CFE2F9"},
    {"vbGREEN_DARK_G", GreenDarkG, "&H00105C0D&", "#0D5C10"},
    {"vbGREEN_LIGHT_G", GreenLightG, "&H00A5FCDA&", "#DAFCA5"},
    {"vbRED_DARK_G", RedDarkG, "&H00000096&", "#960000"},
    {"vbRED_LIGHT_G", RedLightG, "&H008B8BFF&", "#FF8B8B"},
    {"vbYELLOW_DARK_G", YellowDarkG, "&H0000FFFF&", "#FFFF00"},
    {"vbYELLOW_LIGHT_G", YellowLightG, "&H00E5FFFF&", "#FFFFE5"},
    {"vbCYAN_LIGHT_G", CyanLightG, "&H00FAFAD8&", "#D8FAFA"},
    {"vbWHITE_G", WhiteG, "&H00FEFFFF&", "#FFFFFE"},
}};

// "#RRGGBB" with upper-case digits, for style sheets and web files.
inline QString css(QRgb colour) {
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace common::palette
