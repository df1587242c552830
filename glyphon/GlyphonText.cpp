/*
 * Does the text work for separator pictures: finds a free file name, lays lines out with blanks
 * and shifts them by blanks or line breaks. Layouts and sideways moves cut the text with
 * splitCrLf, so they take CR LF, CR or LF and return CR LF. Nothing is kept between calls; the
 * caller passes in the file check and the width measure. The tables are static arrays handed out
 * as plain pointers, so callers keep their index in bounds.
 */
#include "glyphon/GlyphonText.h"

namespace glyphon {
namespace {
const QString kCrLf = QStringLiteral("\r\n");

QStringList splitCrLf(const QString& text) {
    QString t = text;
    // CR LF has to go first: replacing single CRs before it would make two LFs of each pair and so
    // an extra empty line.
    t.replace(kCrLf, QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

QString clean(QString line) {
    // Tabs are removed, not turned into blanks, so an a and a b with a tab between become "ab";
    // simplified then trims the ends and shortens inner runs to one blank.
    line.remove(u'\t');
    line.remove(u'\r');
    line.remove(u'\n');
    return line.simplified();
}

// the first line and every later non-empty one
template <class F> QString eachCounted(const QString& text, F change) {
    QString out;
    const QStringList lines = splitCrLf(text);
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (i == 0 || !line.isEmpty())
            line = change(line);
        out += line + kCrLf;
    }
    return out;
}
} // namespace

QString separatorName(const std::function<bool(const QString&)>& exists) {
    QString name = QStringLiteral("separator_01.jpg");
    while (exists(name)) {
        const QString stem = name.section(u'.', 0, 0);
        // Only the last two digits are counted up, and 2 is a minimum width: 01 gives 02, 99 gives
        // 100, and 100, read as 00, gives 101.
        const int n = stem.right(2).toInt() + 1;
        name = stem.left(stem.size() - 2) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) +
               QStringLiteral(".jpg");
    }
    return name;
}

QString layoutLeft(const QString& text) {
    QString out;
    for (const QString& line : splitCrLf(text)) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            out += kCrLf + QString(6, u' ') + t;
    }
    return out;
}

QString layoutCentred(const QString& text, int width, const std::function<int(const QString&)>& measure) {
    QString out = kCrLf;
    for (const QString& line : splitCrLf(text)) {
        QString t = clean(line);
        if (t.isEmpty())
            continue;
        do {
            // Blanks are added before measuring, so the line kept is normally the first one wider
            // than width. The length limit ends the loop when the measure does not grow: if it
            // stays 0, a line of 2 characters stops at 2000.
            t = u' ' + t + u' ';
        } while (measure(t) <= width && t.size() < 2000);
        out += t + kCrLf;
    }
    return out;
}

QString moveDown(const QString& text) {
    return kCrLf + text;
}

QString moveUp(const QString& text) {
    return text.startsWith(kCrLf) ? text.mid(2) : text;
}

QString moveRight(const QString& text) {
    return eachCounted(text, [](QString l) {
        // Blanks at the end are dropped first, so "ab  " becomes " ab".
        while (l.endsWith(u' '))
            l.chop(1);
        return u' ' + l;
    });
}

QString moveLeft(const QString& text) {
    return eachCounted(text, [](QString l) {
        for (int i = 0; i < 3; ++i) {
            // Each round makes one blank of the first pair, so four leading blanks end as one. A
            // single leading blank stays, and rounds left over shorten pairs inside the text.
            const qsizetype at = l.indexOf(QStringLiteral("  "));
            if (at < 0)
                break;
            l.replace(at, 2, QStringLiteral(" "));
        }
        return l;
    });
}

QString instructions(bool slideshow) {
    const QString bullet = QString(8, u' ') + QChar(0x2022) + QStringLiteral("  ");
    const QStringList lines = {
        slideshow
            ? QStringLiteral("The JPG Encoder is in SLIDESHOW MODE inserting text images into slideshows")
            : QStringLiteral("The JPG Encoder is in STAND ALONE MODE saving image text files in any folder"),
        QStringLiteral("The saved jpg image will appear EXACTLY as the VISIBLE text in the textbox"),
        slideshow ? QStringLiteral("The maximum number of text lines is FIVE (18)")
                  : QStringLiteral("The maximum number of text lines is FIVE (18pt)"),
        QStringLiteral("Use hard return for each NEW LINE"),
        QStringLiteral("DO NOT USE tabs or soft returns"),
        QStringLiteral("ALIGN each line of text with spaces only"),
        slideshow ? QStringLiteral("It is only possible to create ONE slideshow separator at a time")
                  : QStringLiteral("Create and save AS MANY slideshow separators as you wish"),
        slideshow ? QStringLiteral("Click EXPORT to include the jpg separator in the slideshow")
                  : QStringLiteral("Click EXIT to close the \"Text to JPG Encoder\" when you are done")};
    QString out =
        QStringLiteral(" How to enter text for a slideshow separator with the \"Text to JPG Encoder\":") +
        kCrLf;
    for (int i = 0; i < lines.size(); ++i)
        out += kCrLf + bullet + lines[i];
    return out;
}

const ColourScheme* colourSchemes() {
    // The -1 entries are no channel values; a caller has to test for them before making a colour.
    static const ColourScheme schemes[6] = {
        {"Blue", {221, 235, 255}, {0, 0, 192}},  {"Red", {237, 225, 225}, {105, 0, 0}},
        {"Green", {229, 240, 229}, {0, 105, 0}}, {"Yellow", {250, 250, 214}, {105, 105, 0}},
        {"Grey", {235, 235, 235}, {60, 60, 60}}, {"B&W", {-1, -1, -1}, {-1, -1, -1}}};
    return schemes;
}

const FontSize* fontSizes() {
    // The widths shrink as the points grow because lines are measured in one fixed font whatever
    // size is drawn: 290 for 18pt, 160 for 30pt.
    static const FontSize sizes[11] = {{"10pt", 10, 520}, {"12pt", 12, 400}, {"14pt", 14, 370},
                                       {"16pt", 16, 320}, {"18pt", 18, 290}, {"20pt", 20, 255},
                                       {"22pt", 22, 225}, {"24pt", 24, 215}, {"26pt", 26, 189},
                                       {"28pt", 28, 180}, {"30pt", 30, 160}};
    return sizes;
}

} // namespace glyphon
