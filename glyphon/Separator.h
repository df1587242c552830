#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

// A separator picture from its text: the drawing the window's save makes and
// the encode-and-write step of "JPEG Compression Settings", shared by the
// window and by `glyphon --export-text`, which makes one without any window.
namespace glyphon {
class cImage;

// "Clear Text Box" starts over at 18pt in "Green" (fontSizes(), colourSchemes()).
constexpr int kClearedSizeIndex = 4;
constexpr int kClearedColourIndex = 2;

// The text box's size, and so the picture's.
QSize separatorSize();
// The font lines are centred by, whatever the text box shows.
QFont centringFont();
// The text box's font at a "Font size:" entry.
QFont textFont(int sizeIndex, bool bold);
// The lines drawn as the text box shows them, into a picture of its size.
QImage renderSeparator(const QString& text, const QFont& font, const QColor& background, const QColor& ink);

// What "JPEG Compression Settings" offers first.
struct JpegSettings {
    int quality = 75;
    int lumaH = 2; // luminance sampling "2:2  [Default]"
    int lumaV = 2;
};
// Encodes the picture and writes it to `file`; an old file stays until the new
// one is whole. On failure `error` (when given) says why.
bool writeJpegFile(const cImage* picture, const QString& file, const JpegSettings& settings,
                   QString* error = nullptr);

// What typing `typed` after "Clear Text Box" and centring gives in the text
// box: its first five lines that hold anything, centred, one per line.
QString centredSeparatorText(const QString& typed);
// That text drawn in the cleared look (18pt bold, "Green") and written to
// `file` with the settings dialog's defaults.
bool writeSeparator(const QString& typed, const QString& file, QString* error = nullptr);

} // namespace glyphon
