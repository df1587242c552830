/*
 * Turns typed text into a JPEG file of fixed size. writeSeparator runs the whole path:
 * centredSeparatorText picks and pads the lines, renderSeparator draws them into a QImage, cImage
 * takes over the picture and writeJpegFile encodes and stores it. Lines are measured in
 * centringFont but drawn in textFont, and the width table ties the two together. Qt's fonts need a
 * QGuiApplication to exist before this runs.
 */
#include "glyphon/Separator.h"

#include "common/TextFile.h"
#include "glyphon/GlyphonText.h"
#include "glyphon/image/cImage.h"
#include "glyphon/jpeg/JpegError.h"
#include "glyphon/jpeg/cJpeg.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>

namespace glyphon {

QSize separatorSize() {
    return {541, 180};
}

QFont centringFont() {
    // the widths of fontSizes() were made for Calibri 9.75 bold
    QFont f(QStringLiteral("Calibri"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}

QFont textFont(int sizeIndex, bool bold) {
    QFont f(QStringLiteral("Calibri"));
    // sizeIndex has to be 0 to 10 and is not checked; 4, for instance, gives 18 points.
    f.setPointSize(fontSizes()[sizeIndex].points);
    f.setBold(bold);
    return f;
}

QImage renderSeparator(const QString& text, const QFont& font, const QColor& background, const QColor& ink) {
    QImage img(separatorSize(), QImage::Format_RGB32);
    img.fill(background);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(ink);
    const QFontMetrics fm(font);
    // drawText takes the baseline, so adding the ascent puts the top of the first row 4 pixels
    // below the edge. Rows beyond the image height are cut off.
    int y = fm.ascent() + 4;
    for (const QString& line : text.split(u'\n')) {
        p.drawText(4, y, line);
        y += fm.lineSpacing();
    }
    return img;
}

bool writeJpegFile(const cImage* picture, const QString& file, const JpegSettings& settings, QString* error) {
    // A missing picture or a failed write is thrown as JpegError too, so these and the encoder's
    // own errors end in the one catch below, which fills error if given.
    try {
        cJpeg jpeg;
        jpeg.SetSamplingFrequencies(settings.lumaH, settings.lumaV, 1, 1, 1, 1);
        jpeg.setQuality(settings.quality);
        // nothing written is never reported as written
        if (!picture || picture->isNull())
            throw JpegError(("There is no picture to write to " + file).toStdString());
        jpeg.SampleImage(picture->rgb(), picture->Width(), picture->Height());
        QString why;
        if (!common::writeFileAtomically(file, jpeg.encode(), &why))
            throw JpegError(("Cannot write " + file + ": " + why).toStdString());
    } catch (const JpegError& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return false;
    }
    return true;
}

QString centredSeparatorText(const QString& typed) {
    QString text = typed;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        // centring drops the empty lines: they do not count among the five
        if (!line.simplified().isEmpty() && lines.size() < 5)
            lines.append(line);
    }
    const QFontMetrics measure(centringFont());
    const QString laid =
        layoutCentred(lines.join(QStringLiteral("\r\n")), fontSizes()[kClearedSizeIndex].centringWidth,
                      [&](const QString& l) { return measure.horizontalAdvance(l); });
    // layoutCentred starts with a line break, so the first row drawn is empty and the text begins
    // on the second. renderSeparator splits at LF only, hence the change back from CR LF.
    return QString(laid).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

bool writeSeparator(const QString& typed, const QString& file, QString* error) {
    const ColourScheme& green = colourSchemes()[kClearedColourIndex];
    // the text box's font takes what it does not set from the application's, as here
    const QFont font = textFont(kClearedSizeIndex, true).resolve(QGuiApplication::font());
    const QImage drawn =
        renderSeparator(centredSeparatorText(typed), font, QColor(green.bg[0], green.bg[1], green.bg[2]),
                        QColor(green.fg[0], green.fg[1], green.fg[2]));
    cImage picture;
    int bits = 0;
    const bool loaded = picture.CopyStdPicture(drawn, bits);
    // A failed conversion is passed on as null, which writeJpegFile reports as an error before it
    // touches the file.
    return writeJpegFile(loaded ? &picture : nullptr, file, JpegSettings{}, error);
}

} // namespace glyphon
