#pragma once
#include "quorrel/project/ProjectReports.h"

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The small pictures the published page shows as its thumbnails: one JPEG per
// picture of the list in <slideshow>/_thumbs/, under the picture's own name,
// twice the page's thumbnail box in CSS pixels (for high-density screens),
// the picture scaled to cover the box and cut to it, centred. Each carries
// in its comment the size and time of the picture, its own box and the
// picture's size as shown, so that a later save makes only what is new or
// changed and the page's script learns the size of each picture.
namespace quorrel {

inline constexpr char kThumbsFolder[] = "_thumbs";

// The thumbnail box of the style file: the width and height of its
// ".jas_thumb" rule, in CSS pixels; none when the rule or a length is missing.
std::optional<QSize> thumbnailBox(const QString& styleText);

// Brings <folder>/_thumbs/ in line with `pictures` (file names in `folder`)
// for thumbnails of `size` pixels: makes those missing or out of date, on
// every processor, and removes the thumbnails of pictures no longer in the
// list (files there that are no thumbnails of ours stay). A picture that
// cannot be read gets no thumbnail and is named. `between` runs on the
// calling thread after each picture it makes (to let a window repaint).
ThumbnailReport updatePageThumbnails(const QString& folder, const QStringList& pictures, QSize size,
                                     const std::function<void()>& between = {});

// The sizes of `pictures` (file names in `folder`) as the page shows them,
// turned by their orientation: from their thumbnails' comments, or from the
// picture's header where the thumbnail is missing or older than the picture.
// A picture that cannot be read is left out.
QHash<QString, QSize> shownPictureSizes(const QString& folder, const QStringList& pictures);

// What a thumbnail's comment says: the picture's size in bytes and time of
// change (ms since 1970), the thumbnail's box and the picture's size as shown.
struct ThumbnailStamp {
    qint64 bytes = 0;
    qint64 modified = 0;
    QSize box;
    QSize picture;

    // The stamp a thumbnail of this picture in `box` carries, without the
    // picture's size; none when there is no such file.
    static std::optional<ThumbnailStamp> of(const QString& picturePath, QSize box);
    static std::optional<ThumbnailStamp> parse(const QString& text);
    QString text() const;
    // the same bytes and time of change
    bool samePicture(const ThumbnailStamp& other) const;
};
// The comment of our thumbnail at `path`, empty for any other file.
QString readThumbnailStamp(const QString& path);

} // namespace quorrel
