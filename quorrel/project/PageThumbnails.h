#pragma once
#include "quorrel/project/ProjectReports.h"

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace common {
class FolderChanges;
}

// The files the published page shows in place of the pictures, under each
// picture's own name:
//  - <slideshow>/_thumbs/: its thumbnails, twice the page's thumbnail box in
//    CSS pixels (for high-density screens), the picture scaled to cover the
//    box and cut to it, centred;
//  - <slideshow>/_display/: display copies of the pictures larger than the
//    page's picture area, fitted inside it, for screens of one device pixel
//    per CSS pixel;
//  - <slideshow>/_display2x/: the same at twice the area, for screens of two
//    and more, of the pictures larger than that (the page offers the picture
//    itself where it is smaller). The browser picks the smallest that is
//    sharp on its screen.
// Each carries in its comment the size and time of the picture, its own box
// and the picture's size as shown, so that a later save makes only what is
// new or changed and the page's script learns the size of each picture.
namespace quorrel {

inline constexpr char kThumbsFolder[] = "_thumbs";
inline constexpr char kDisplayFolder[] = "_display";
inline constexpr char kDisplay2xFolder[] = "_display2x";
// Every folder of page files beside the pictures, each holding files under
// the names of the pictures they stand for. The upload mirrors each of them.
inline constexpr const char* kPageFolders[] = {kThumbsFolder, kDisplayFolder, kDisplay2xFolder};

// The thumbnail box of the style file: the width and height of its
// ".jas_thumb" rule, in CSS pixels; none when the rule or a length is missing.
std::optional<QSize> thumbnailBox(const QString& styleText);

// What a thumbnail's comment says: the picture's size in bytes and time of
// change (ms since 1970), the thumbnail's box and the picture's size as shown.
struct ThumbnailStamp {
    qint64 bytes = 0;
    qint64 modified = 0;
    QSize box;
    QSize picture;

    static std::optional<ThumbnailStamp> parse(const QString& text);
    QString text() const;
    // the same bytes and time of change
    bool samePicture(const ThumbnailStamp& other) const;
};
// The comment of our thumbnail at `path`; empty for any other file, and for
// one cut short (that does not end as a JPEG file ends).
QString readThumbnailStamp(const QString& path);

// The picture area of the style file in CSS pixels: the width its rule for
// "#jas_stage" gives and the greatest height of "#jas_image"; none when
// either is missing.
std::optional<QSize> pictureBox(const QString& styleText);

// The size of the display copy of a picture of `shown` size: fitted inside
// `box`; empty when the picture fits as it is (it then has no copy).
QSize displaySize(QSize shown, QSize box);

// A picture of the slideshow folder with its size in bytes and time of change.
struct PictureFile {
    QString name;
    qint64 bytes = 0;
    qint64 modified = 0; // ms since 1970
    static std::optional<PictureFile> of(const QString& folder, const QString& name);
};

class PageFileStamps;

// What the page's files of a list of pictures need, learnt once before a
// save writes anything: each picture's size as shown (from a current
// file's comment, else from its header) and which of its files are current.
struct PagePictures {
    struct Item {
        QString name;
        ThumbnailStamp stamp; // the picture's bytes and time
        QSize shown;          // empty: the picture cannot be read
        bool thumbCurrent = false, displayCurrent = false, display2xCurrent = false;
    };
    QString folder;
    QSize thumbBox, displayBox; // in pixels; empty: none of that kind
    std::vector<Item> items;    // in list order, each name once

    // the box of the copies at twice the picture area
    QSize display2xBox() const { return displayBox * 2; }
    QSize shown(const QString& name) const;
    // the size of the picture's display copy; empty when it has none
    QSize displayed(const QString& name) const;
    // the size of its copy at twice the area; empty when it has none
    QSize displayed2x(const QString& name) const;

private:
    friend PagePictures planPagePictures(const QString&, const std::vector<PictureFile>&, QSize, QSize,
                                         PageFileStamps*);
    QHash<QString, int> m_index;
};

// The comments of a slideshow's page files as last read, each kept while the
// kernel tells that its entry did not change since (common::FolderChanges):
// a save of thousands of pictures reads again only the page files that
// changed. A file that is a link, or has other names, is read every time, as
// are all of them where changes cannot be seen. For one save at a time.
class PageFileStamps {
public:
    PageFileStamps();
    ~PageFileStamps();
    PageFileStamps(const PageFileStamps&) = delete;
    PageFileStamps& operator=(const PageFileStamps&) = delete;

private:
    friend PagePictures planPagePictures(const QString&, const std::vector<PictureFile>&, QSize, QSize,
                                         PageFileStamps*);
    struct Folder {
        QString path;
        std::unique_ptr<common::FolderChanges> changes;
        QHash<QString, QString> stamps; // by file name
        bool watched() const;
    };
    // before a look at the page folders of `slideshow`: what changed is forgotten
    void begin(const QString& slideshow);
    std::array<Folder, 3> m_folders; // as kPageFolders
};

// With `stamps`, the page files' comments are taken from there where current,
// and kept there as read.
PagePictures planPagePictures(const QString& folder, const std::vector<PictureFile>& pictures, QSize thumbBox,
                              QSize displayBox, PageFileStamps* stamps = nullptr);

// How far the making of page pictures is: `done` of `total` pictures.
using PictureProgress = std::function<void(int done, int total)>;

// Makes what the plan finds missing or out of date, on every processor, and
// removes the files of ours for pictures that no longer want one (files
// there that are not ours stay). A picture that cannot be read gets none and
// is named. With `progress`, the calling thread only reports: once at the
// start, every 50 ms while the pictures are made (to let a window repaint
// and count) and at the end, with done == total; not at all when nothing is
// to be made.
ThumbnailReport makePagePictures(const PagePictures& plan, const PictureProgress& progress = {});

} // namespace quorrel
