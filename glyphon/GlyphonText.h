#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The text side of Glyphon: separator names, line layout and the move commands.
namespace glyphon {

// The first of separator_01.jpg, separator_02.jpg, ... that `exists` does not know.
QString separatorName(const std::function<bool(const QString&)>& exists);
// "Left align text:": every line trimmed, empty ones dropped, each after CR LF and six blanks.
QString layoutLeft(const QString& text);
// Centring: every line cleaned, blanks added on both sides until the measured
// width passes `centringWidth` (at least one on each side), each after CR LF.
QString layoutCentred(const QString& text, int centringWidth,
                      const std::function<int(const QString&)>& measure);
QString moveDown(const QString& text);
QString moveUp(const QString& text);
QString moveRight(const QString& text);
QString moveLeft(const QString& text);

// The instructions shown at start, by mode.
QString instructions(bool slideshowMode);

struct ColourScheme {
    const char* name;
    int bg[3];
    int fg[3];
};
// Blue, Red, Green, Yellow, Grey, B&W (the last takes the system's colours)
const ColourScheme* colourSchemes();
struct FontSize {
    const char* entry;
    int points;
    int centringWidth;
};
const FontSize* fontSizes(); // 11 entries, "10pt" .. "30pt"

} // namespace glyphon
