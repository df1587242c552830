#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace testing_support {

// The page values of a slideshow made for a test.
struct PageValues {
    QString title = "Summer";
    QString subtitle = "By the lake";
    QString copyright = "\u00A9 Ann";
    bool protectedPage = false;
};

// The date every picture of a made slideshow carries.
QDateTime pictureTime();

// A slideshow folder made from the shipped templates, as a new slideshow is
// made: the pictures, _jas.js holding `entryLines`, the page and the seven
// style files. Returns the folder with a final "/".
QString makeSlideshow(const QString& folder, const QStringList& images, const QStringList& entryLines,
                      const PageValues& page = PageValues());
// An entry line as the program writes it (dated with pictureTime()).
QString entryLine(const QString& name, const QString& legend, bool last = false);
// A shipped template's text.
QString templateText(const QString& name);

} // namespace testing_support
