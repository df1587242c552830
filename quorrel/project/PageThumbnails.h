#pragma once
#include "quorrel/project/ProjectReports.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The small pictures the published page shows as its thumbnails: one JPEG per
// picture of the list in <slideshow>/_thumbs/, under the picture's own name,
// twice the page's thumbnail box in CSS pixels (for high-density screens),
// the picture scaled to cover the box and cut to it, centred. Each carries
// in its comment the size and time of the picture and its own size, so that
// a later save makes only what is new or changed.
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

// The comment a thumbnail of this picture and size carries; empty when the
// picture cannot be looked at.
QString thumbnailStamp(const QString& picturePath, QSize size);
// The comment of our thumbnail at `path`, empty for any other file.
QString readThumbnailStamp(const QString& path);

} // namespace quorrel
