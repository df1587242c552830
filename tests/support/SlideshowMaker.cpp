/*
 * Builds a slideshow folder on disk for tests from the templates in the program's css folder.
 * Pictures come first, then the page with its placeholders filled in, then the script with the
 * caller's entry lines between its two halves, and last the style files. Failures are reported as
 * test expectations and do not stop the building, so the folder is returned in any case.
 */
#include "tests/support/SlideshowMaker.h"

#include "common/Platform.h"
#include "common/TextFile.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace testing_support {

QDateTime pictureTime() {
    // The same moment that entryLine writes out as "14/07/2022 18:07:49"; the two must change
    // together.
    return QDateTime(QDate(2022, 7, 14), QTime(18, 7, 49));
}

QString templateText(const QString& name) {
    const common::TextFileRead r = common::readTextFile(binFolder() + "/css/" + name);
    // EXPECT and not ASSERT, which returns without a value and so cannot be used in a function
    // that returns one.
    EXPECT_TRUE(r.ok) << name.toStdString();
    return r.text;
}

// The name and legend go into a quoted script string as they are, so a quote in them must already
// be escaped. Pass last for the final entry, which then gets no comma after it.
QString entryLine(const QString& name, const QString& legend, bool last) {
    return "[\"" + name + "\",\"" + legend + "<br><font style='font-size:10px'><i>FileInfo: </i><b>" +
           name.toUpper() + "</b><i>, 14/07/2022 18:07:49</i></font>\", \"\"]" + (last ? "" : ",");
}

QString makeSlideshow(const QString& where, const QStringList& images, const QStringList& entryLines,
                      const PageValues& page) {
    const QString folder = where.endsWith('/') ? where : where + '/';
    // Creates the slideshow folder too, as the parent of _layout.
    QDir().mkpath(folder + "_layout");
    for (const QString& image : images) {
        // a small real picture where Qt can write its kind, so that whatever reads it can
        QImage picture(16, 12, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(int(qHash(image) % 360), 160, 200));
        const QByteArray kind = QFileInfo(image).suffix().toLower().toLatin1();
        // Without a writer for the suffix, or when saving fails, the file gets a short text
        // instead, so every listed image exists.
        if (!QImageWriter::supportedImageFormats().contains(kind) ||
            !picture.save(folder + image, kind.constData()))
            writeFile(folder + image, "picture " + image.toLatin1());
        // Setting the time needs an open file, and comes after the writing, which would otherwise
        // change it again.
        QFile f(folder + image);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(pictureTime(), QFileDevice::FileModificationTime);
    }
    QString php = templateText("jasphp.txt");
    const QList<QPair<QString, QString>> fills = {
        {"§ProtectedInfo§", page.protectedPage ? "<?php include(\"../login.txt\"); ?>" : ""},
        {"§CharacterSet§", "UTF-8"},
        {"§SlideshowTitle§", page.title},
        {"§ColCssPath§", "_layout/jas_1-col.css"},
        {"§GradientImage§", "Img=gradient.jpg"},
        {"§BackgroundGradient§", "Bgr=background_gradient.jpg"},
        {"§PageSubTitle§", page.subtitle},
        {"§CopyrightInfo§", page.copyright},
        {"§IEcss§", "_layout/ie.css"}};
    // Fills run in order over the whole text, so a title containing a later key would have that
    // key replaced too.
    for (const auto& [key, value] : fills)
        php.replace(key, value);
    EXPECT_TRUE(common::writeTextFile(folder + "_jas.php", php));
    // Only line ends are put between the entries; the commas must already be in them, as entryLine
    // writes them.
    const QString js =
        templateText("js_left.txt") + entryLines.join("\r\n") + "\r\n" + templateText("js_right.txt");
    EXPECT_TRUE(common::writeTextFile(folder + "_jas.js", js));
    const QString css = binFolder() + "/css/";
    for (int n = 1; n <= 7; ++n) {
        const QString name = QString("jas_%1-col.css").arg(n);
        // QFile::copy does not overwrite, so a style file from an earlier call has to go first.
        QFile::remove(folder + "_layout/" + name);
        QFile::copy(css + name, folder + "_layout/" + name);
    }
    QFile::copy(css + "background_gradient.jpg", folder + "_layout/background_gradient.jpg");
    QFile::copy(css + "fonts.txt", folder + "_layout/fonts.css");
    QFile::copy(css + "ie.txt", folder + "_layout/ie.css");
    return folder;
}

} // namespace testing_support
