#include "quorrel/project/PageThumbnails.h"

#include "common/FileUtils.h"
#include "common/FolderChanges.h"
#include "common/Parallel.h"
#include "common/TextFile.h"
#include "glyphon/jpeg/JpegError.h"
#include "glyphon/jpeg/cJpeg.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quorrel {
namespace {

constexpr char kStampPrefix[] = "Quorrel page thumbnail ";
constexpr int kThumbnailQuality = 80;
// the display copies stand for the picture itself; the copies at twice the
// area go to screens whose pixels are too small to show the finer loss
constexpr int kDisplayQuality = 85;
constexpr int kDisplay2xQuality = 75;

// The size of the reader's picture as shown, turned by its orientation;
// empty when it cannot be read.
QSize shownSize(QImageReader& reader) {
    const QSize stored = reader.size();
    if (!stored.isValid())
        return {};
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? stored.transposed() : stored;
}

struct Made {
    QString unreadable;                       // why the picture could not be read
    int thumbs = 0, copies = 0, copies2x = 0; // files made
    FailedWrites failed;
};

// One file to make of a picture: where, and for which box.
struct Target {
    QString path;
    QSize box;
};

double coverScale(QSize shown, QSize box) {
    return std::min(1.0,
                    std::max(double(box.width()) / shown.width(), double(box.height()) / shown.height()));
}

// The picture, already scaled, cut to the proportions of `box`, centred.
// Scaled down means it covers the box: it is cut to the box; a picture not
// made smaller is cut to the box's proportions only.
QImage cutToBox(const QImage& image, QSize box, bool scaledDown) {
    const QSize scaled = image.size();
    const QSize target = scaledDown
                             ? box.boundedTo(scaled)
                             : QSize(std::min(scaled.width(), scaled.height() * box.width() / box.height()),
                                     std::min(scaled.height(), scaled.width() * box.height() / box.width()));
    const QSize cut = target.expandedTo(QSize(1, 1));
    return image.copy((scaled.width() - cut.width()) / 2, (scaled.height() - cut.height()) / 2, cut.width(),
                      cut.height());
}

// Encodes `image` with `stamp` in its comment and writes it whole to `path`.
bool encodeTo(const QImage& image, const QString& path, int quality, const ThumbnailStamp& stamp, Made& m,
              int& made) {
    try {
        glyphon::cJpeg jpeg;
        jpeg.setQuality(quality);
        jpeg.setThreadCount(1);
        jpeg.setComment(stamp.text());
        if (jpeg.SampleImage(image, image.width(), image.height()) != 0) {
            m.unreadable = QStringLiteral("the picture cannot be made smaller");
            return false;
        }
        // Written whole under a temporary name and renamed, but not synced: a
        // sync per file cost a millisecond each, most of a save of small
        // pictures, and bought nothing. These files are made from the
        // pictures; one that a crash leaves missing, empty or cut short has
        // no stamp or no end (see readThumbnailStamp) and the next save makes
        // it again. The page, script and style file are synced as before.
        QString error;
        if (!common::writeDerivedFile(path, jpeg.encode(), &error)) {
            m.failed.add(WriteResult::failed(path, error));
            return false;
        }
    } catch (const glyphon::JpegError& e) {
        m.failed.add(WriteResult::failed(path, QString::fromLatin1(e.what())));
        return false;
    }
    ++made;
    return true;
}

// What to make of one picture: its thumbnail and its display copies, each
// where wanted.
struct PageFileTargets {
    std::optional<Target> thumb, display, display2x;
};

// Makes the page's files of one picture from a single decode, at the
// largest scale any of them needs: the thumbnail (the picture scaled to
// cover its box and cut to it, centred; a picture smaller than the box is
// not enlarged, only cut to its proportions) and the display copies (the
// picture fitted inside their boxes). Each stamp gets the picture's size as
// shown.
Made makePageFiles(const QString& picture, const PageFileTargets& targets, ThumbnailStamp stamp) {
    Made m;
    QImageReader reader(picture);
    reader.setAutoTransform(true);
    // the picture as shown (turned by its orientation) and the scales its files need
    const QSize shown = shownSize(reader);
    if (shown.isEmpty()) {
        m.unreadable = reader.errorString();
        return m;
    }
    const bool turned = shown != reader.size();
    stamp.picture = shown;
    const double thumbScale = targets.thumb ? coverScale(shown, targets.thumb->box) : 0.0;
    struct Copy {
        const std::optional<Target>& target;
        QSize size;
        int quality;
        int Made::*count;
    };
    // the larger copy first: the smaller is scaled down from the decoded picture too
    const Copy copies[] = {
        {targets.display2x, targets.display2x ? displaySize(shown, targets.display2x->box) : QSize(),
         kDisplay2xQuality, &Made::copies2x},
        {targets.display, targets.display ? displaySize(shown, targets.display->box) : QSize(),
         kDisplayQuality, &Made::copies},
    };
    QSize scaled;
    double scale = thumbScale;
    for (const Copy& c : copies)
        if (!c.size.isEmpty() && double(c.size.width()) / shown.width() >= scale) {
            scale = double(c.size.width()) / shown.width();
            scaled = c.size;
        }
    if (scaled.isEmpty())
        scaled = QSize(std::max(1, int(std::ceil(shown.width() * scale))),
                       std::max(1, int(std::ceil(shown.height() * scale))));
    if (scale < 1.0) // decoded at the smaller size: a JPEG decoder then skips most of the work
        reader.setScaledSize(turned ? scaled.transposed() : scaled);
    const QImage image = reader.read();
    if (image.isNull()) {
        m.unreadable = reader.errorString();
        return m;
    }
    for (const Copy& c : copies) {
        if (c.size.isEmpty())
            continue;
        const QImage copy = image.size() == c.size
                                ? image
                                : image.scaled(c.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        stamp.box = c.target->box;
        if (!encodeTo(copy, c.target->path, c.quality, stamp, m, m.*c.count))
            return m;
    }
    if (targets.thumb) {
        QImage small = image;
        if (thumbScale < scale) {
            const QSize covering(std::max(1, int(std::ceil(shown.width() * thumbScale))),
                                 std::max(1, int(std::ceil(shown.height() * thumbScale))));
            small = image.scaled(covering, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        stamp.box = targets.thumb->box;
        if (!encodeTo(cutToBox(small, targets.thumb->box, thumbScale < 1.0), targets.thumb->path,
                      kThumbnailQuality, stamp, m, m.thumbs))
            return m;
    }
    return m;
}

} // namespace

std::optional<QSize> thumbnailBox(const QString& styleText) {
    static const QRegularExpression rule(QStringLiteral("(^|[\\s,}])\\.jas_thumb\\s*\\{([^}]*)\\}"));
    static const QRegularExpression width(QStringLiteral("(^|[;{\\s])width\\s*:\\s*(\\d+)px"));
    static const QRegularExpression height(QStringLiteral("(^|[;{\\s])height\\s*:\\s*(\\d+)px"));
    const QRegularExpressionMatch r = rule.match(styleText);
    if (!r.hasMatch())
        return std::nullopt;
    const QString body = r.captured(2);
    const QRegularExpressionMatch w = width.match(body), h = height.match(body);
    if (!w.hasMatch() || !h.hasMatch())
        return std::nullopt;
    const QSize box(w.captured(2).toInt(), h.captured(2).toInt());
    if (box.width() < 1 || box.height() < 1 || box.width() > 2000 || box.height() > 2000)
        return std::nullopt;
    return box;
}

namespace {

// The blanks of a style file: space, tab, the line ends, vertical tab and form feed.
bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

bool continuesName(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' ||
           u == u'-';
}

// Whether the selectors name `id` whole ("#jas_stage", not "#jas_stage_box").
bool namesId(QStringView selectors, QLatin1StringView id) {
    for (qsizetype at = selectors.indexOf(id); at >= 0; at = selectors.indexOf(id, at + 1)) {
        const qsizetype after = at + id.size();
        if (after == selectors.size() || !continuesName(selectors[after]))
            return true;
    }
    return false;
}

// The number of the first "<property>: <digits>px" in a rule's body whose name
// starts the body or follows ";", "{" or a blank ("width" is not "max-width");
// 0 for a number too long for an int.
std::optional<int> pixels(QStringView body, QLatin1StringView property) {
    const qsizetype n = body.size();
    for (qsizetype at = body.indexOf(property); at >= 0; at = body.indexOf(property, at + 1)) {
        if (at > 0 && body[at - 1] != u';' && body[at - 1] != u'{' && !isBlank(body[at - 1]))
            continue;
        qsizetype i = at + property.size();
        while (i < n && isBlank(body[i]))
            ++i;
        if (i == n || body[i] != u':')
            continue;
        ++i;
        while (i < n && isBlank(body[i]))
            ++i;
        const qsizetype digits = i;
        while (i < n && body[i] >= u'0' && body[i] <= u'9')
            ++i;
        if (i == digits || !body.sliced(i).startsWith(QLatin1StringView("px")))
            continue;
        return body.sliced(digits, i - digits).toInt();
    }
    return std::nullopt;
}

} // namespace

std::optional<QSize> pictureBox(const QString& styleText) {
    // rules outside and inside @media blocks alike: a rule is the text after
    // a brace (its selectors), then "{", a body without braces and "}"; the
    // first rule that gives the length wins, which is the wide layout's: the
    // narrow one comes after it. Gone through as views (a style file is read at
    // every open and save).
    const QStringView all(styleText);
    int w = 0, h = 0;
    // the braces in order, each found with the library's search (the next of each kind kept)
    qsizetype nextOpen = all.indexOf(u'{'), nextClose = all.indexOf(u'}');
    qsizetype lastBrace = -1;
    qsizetype open = -1, selectorsFrom = 0; // an opening brace not yet followed by another brace
    while ((nextOpen >= 0 || nextClose >= 0) && (!w || !h)) {
        const bool opening = nextClose < 0 || (nextOpen >= 0 && nextOpen < nextClose);
        const qsizetype brace = opening ? nextOpen : nextClose;
        if (opening) {
            // (an opening brace right after another one, an @media block's, starts no rule)
            open = brace;
            selectorsFrom = lastBrace + 1;
            nextOpen = all.indexOf(u'{', brace + 1);
        } else {
            if (open >= 0) {
                const QStringView selectors = all.sliced(selectorsFrom, open - selectorsFrom);
                const QStringView body = all.sliced(open + 1, brace - open - 1);
                if (!w && namesId(selectors, QLatin1StringView("#jas_stage")))
                    if (const std::optional<int> v = pixels(body, QLatin1StringView("width")))
                        w = *v;
                if (!h && namesId(selectors, QLatin1StringView("#jas_image")))
                    if (const std::optional<int> v = pixels(body, QLatin1StringView("max-height")))
                        h = *v;
                open = -1;
            }
            nextClose = all.indexOf(u'}', brace + 1);
        }
        lastBrace = brace;
    }
    if (w < 1 || h < 1 || w > 10000 || h > 10000)
        return std::nullopt;
    return QSize(w, h);
}

std::optional<ThumbnailStamp> ThumbnailStamp::parse(const QString& text) {
    static const QRegularExpression form(
        QString::fromLatin1(kStampPrefix) +
        QStringLiteral("(\\d+) bytes, (-?\\d+), (\\d+)x(\\d+), picture (\\d+)x(\\d+)"));
    const QRegularExpressionMatch m =
        form.match(text, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch() || m.capturedEnd() != text.size())
        return std::nullopt;
    auto number = [&](int i) { return m.capturedView(i).toLongLong(); };
    return ThumbnailStamp{number(1), number(2), QSize(int(number(3)), int(number(4))),
                          QSize(int(number(5)), int(number(6)))};
}

QString ThumbnailStamp::text() const {
    return QString::fromLatin1(kStampPrefix) + QStringLiteral("%1 bytes, %2, %3x%4, picture %5x%6")
                                                   .arg(bytes)
                                                   .arg(modified)
                                                   .arg(box.width())
                                                   .arg(box.height())
                                                   .arg(picture.width())
                                                   .arg(picture.height());
}

bool ThumbnailStamp::samePicture(const ThumbnailStamp& other) const {
    return bytes == other.bytes && modified == other.modified;
}

namespace {

// The stamp of the page file `name` in the folder open as `dir` (AT_FDCWD: a
// path). Page files are read with the system's calls: a save reads the start
// and the end of every thumbnail and display copy. A thumbnail fits in the
// first read whole, so that its end needs no second look.
// With `ownEntry`, also whether the entry is a regular file of that one name
// (not a link, no other names), whose every change its folder's watch sees.
QString stampAt(int dir, const char* name, bool* ownEntry = nullptr) {
    if (ownEntry) {
        struct stat entry {};
        *ownEntry = ::fstatat(dir, name, &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(entry.st_mode) &&
                    entry.st_nlink == 1;
    }
    const int fd = ::openat(dir, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[32768];
    ssize_t got;
    do
        got = ::read(fd, buffer, sizeof buffer);
    while (got < 0 && errno == EINTR);
    // and its end: a file cut short (as a crash may leave one, since these
    // are written without a sync) does not end with the end-of-image marker
    char end[2] = {};
    ssize_t gotEnd = 0;
    if (got >= 4 && size_t(got) < sizeof buffer) {
        // the whole file: a read that fills the buffer may have left more
        end[0] = buffer[got - 2];
        end[1] = buffer[got - 1];
        gotEnd = 2;
    } else if (got >= 4) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_size >= 4) {
            do
                gotEnd = ::pread(fd, end, 2, info.st_size - 2);
            while (gotEnd < 0 && errno == EINTR);
        }
    }
    ::close(fd);
    if (got < 4 || gotEnd != 2 || uchar(end[0]) != 0xFF || uchar(end[1]) != 0xD9)
        return {};
    // the comment segments come right after the JFIF header: the first kilobyte holds ours
    const QByteArray head = QByteArray::fromRawData(buffer, std::min<qsizetype>(got, 1024));
    if (!head.startsWith("\xFF\xD8"))
        return {};
    for (qsizetype at = 2; at + 4 <= head.size();) {
        if (uchar(head[at]) != 0xFF)
            return {};
        const uchar marker = uchar(head[at + 1]);
        const int length = uchar(head[at + 2]) << 8 | uchar(head[at + 3]);
        if (marker == 0xFE) {
            const QByteArray text = head.mid(at + 4, length - 2);
            if (text.startsWith(kStampPrefix))
                return QString::fromLatin1(text);
        }
        if (marker == 0xDA || length < 2)
            return {};
        at += 2 + length;
    }
    return {};
}

} // namespace

QString readThumbnailStamp(const QString& path) {
    return stampAt(AT_FDCWD, QFile::encodeName(path).constData());
}

QSize displaySize(QSize shown, QSize box) {
    if (shown.isEmpty() || box.isEmpty() || (shown.width() <= box.width() && shown.height() <= box.height()))
        return {};
    const double scale = std::min(double(box.width()) / shown.width(), double(box.height()) / shown.height());
    return QSize(std::max(1, int(std::lround(shown.width() * scale))),
                 std::max(1, int(std::lround(shown.height() * scale))));
}

std::optional<PictureFile> PictureFile::of(const QString& folder, const QString& name) {
    const std::optional<common::RegularFile> file = common::regularFile(QDir(folder).filePath(name));
    if (!file)
        return std::nullopt;
    return PictureFile{name, file->bytes, file->modified};
}

QSize PagePictures::shown(const QString& name) const {
    const auto at = m_index.constFind(name);
    return at == m_index.cend() ? QSize() : items[size_t(*at)].shown;
}

QSize PagePictures::displayed(const QString& name) const {
    return displaySize(shown(name), displayBox);
}

QSize PagePictures::displayed2x(const QString& name) const {
    return displaySize(shown(name), display2xBox());
}

namespace {

// The names of a folder's files, hidden ones too, without looking at each.
QSet<QString> fileNamesIn(const QString& folder) {
    QSet<QString> names;
    common::forEachFileName(folder, [&names](const char* name) { names.insert(QFile::decodeName(name)); });
    return names;
}

} // namespace

PageFileStamps::PageFileStamps() = default;
PageFileStamps::~PageFileStamps() = default;

bool PageFileStamps::Folder::watched() const {
    return changes && changes->reliable();
}

void PageFileStamps::begin(const QString& slideshow) {
    const QDir dir(slideshow);
    for (size_t k = 0; k < m_folders.size(); ++k) {
        Folder& f = m_folders[k];
        const QString path = dir.filePath(QString::fromLatin1(kPageFolders[k]));
        QSet<QString> changed;
        if (path != f.path || !f.changes || !f.changes->take(changed)) {
            f.stamps.clear();
            f.path = path;
            f.changes = std::make_unique<common::FolderChanges>(path); // before any look
        } else {
            for (const QString& name : std::as_const(changed))
                f.stamps.remove(name);
        }
    }
}

PagePictures planPagePictures(const QString& folder, const std::vector<PictureFile>& pictures, QSize thumbBox,
                              QSize displayBox, PageFileStamps* stamps) {
    if (stamps)
        stamps->begin(folder);
    PagePictures plan;
    plan.folder = folder;
    plan.thumbBox = thumbBox;
    plan.displayBox = displayBox;
    const QSize display2xBox = plan.display2xBox();
    const QDir dir(folder), thumbs(dir.filePath(QString::fromLatin1(kThumbsFolder))),
        displays(dir.filePath(QString::fromLatin1(kDisplayFolder))),
        displays2x(dir.filePath(QString::fromLatin1(kDisplay2xFolder)));
    // each folder listed once: a file that is not there is not looked for one by one (most
    // pictures of a large slideshow of small pictures have no display copies)
    const QSet<QString> inThumbs = fileNamesIn(thumbs.path()), inDisplays = fileNamesIn(displays.path()),
                        inDisplays2x = fileNamesIn(displays2x.path());
    // each folder opened once, its files read by their names in it
    const common::FolderFiles thumbsFd(thumbs.path()), displaysFd(displays.path()),
        displays2xFd(displays2x.path());
    plan.items.reserve(pictures.size());
    for (const PictureFile& file : pictures) {
        if (plan.m_index.contains(file.name))
            continue;
        PagePictures::Item item;
        item.name = file.name;
        item.stamp = ThumbnailStamp{file.bytes, file.modified, {}, {}};
        plan.m_index.insert(file.name, int(plan.items.size()));
        plan.items.push_back(std::move(item));
    }
    // each picture's files read on every processor: a save of thousands of pictures reads
    // the start and end of each page file, and a picture's header where it has none
    // the comments read now of files whose every change the folder's watch sees, kept after
    const std::array<bool, 3> watched = {stamps && stamps->m_folders[0].watched(),
                                         stamps && stamps->m_folders[1].watched(),
                                         stamps && stamps->m_folders[2].watched()};
    std::vector<std::array<std::optional<QString>, 3>> read(
        watched[0] || watched[1] || watched[2] ? plan.items.size() : 0);
    common::onEveryProcessor(plan.items.size(), [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            PagePictures::Item& item = plan.items[i];
            const auto current = [&](size_t kind, const QSet<QString>& there, const common::FolderFiles& in,
                                     QSize box) {
                if (!there.contains(item.name) || in.descriptor() < 0)
                    return false;
                QString text;
                const auto known = watched[kind] ? stamps->m_folders[kind].stamps.constFind(item.name)
                                                 : QHash<QString, QString>::const_iterator();
                if (watched[kind] && known != stamps->m_folders[kind].stamps.cend()) {
                    text = *known;
                } else {
                    bool own = false;
                    text = stampAt(in.descriptor(), QFile::encodeName(item.name).constData(),
                                   watched[kind] ? &own : nullptr);
                    if (own)
                        read[i][kind] = text;
                }
                const std::optional<ThumbnailStamp> stamp = ThumbnailStamp::parse(text);
                if (!stamp || !stamp->samePicture(item.stamp) || stamp->picture.isEmpty())
                    return false;
                item.shown = stamp->picture;
                return stamp->box == box;
            };
            item.thumbCurrent = current(0, inThumbs, thumbsFd, thumbBox);
            // the display copies are looked at only where they are wanted, or for the size
            if (!displayBox.isEmpty() || item.shown.isEmpty())
                item.displayCurrent = current(1, inDisplays, displaysFd, displayBox);
            if (!displayBox.isEmpty() || item.shown.isEmpty())
                item.display2xCurrent = current(2, inDisplays2x, displays2xFd, display2xBox);
            if (item.shown.isEmpty()) {
                QImageReader reader(dir.filePath(item.name));
                reader.setAutoTransform(true);
                item.shown = shownSize(reader);
            }
            // none wanted
            if (displaySize(item.shown, displayBox).isEmpty())
                item.displayCurrent = true;
            if (displaySize(item.shown, display2xBox).isEmpty())
                item.display2xCurrent = true;
        }
    });
    for (size_t i = 0; i < read.size(); ++i)
        for (size_t kind = 0; kind < 3; ++kind)
            if (read[i][kind])
                stamps->m_folders[kind].stamps.insert(plan.items[i].name, *read[i][kind]);
    return plan;
}

ThumbnailReport makePagePictures(const PagePictures& plan, const PictureProgress& progress) {
    ThumbnailReport report;
    const QDir dir(plan.folder);
    // each kind of page file: its folder, its box, and whether a picture has it
    // now; a folder that cannot be made is named, and the other kinds are still made
    struct Kind {
        QString folder;
        QSize box;
        bool PagePictures::Item::*current;
        int* kept;
        int* removed;
        bool there = false;
        QSet<QString> keep = {}; // the names of the pictures that have one
    };
    Kind kinds[] = {
        {dir.filePath(QString::fromLatin1(kThumbsFolder)), plan.thumbBox, &PagePictures::Item::thumbCurrent,
         &report.kept, &report.removed},
        {dir.filePath(QString::fromLatin1(kDisplayFolder)), plan.displayBox,
         &PagePictures::Item::displayCurrent, &report.copies.kept, &report.copies.removed},
        {dir.filePath(QString::fromLatin1(kDisplay2xFolder)), plan.display2xBox(),
         &PagePictures::Item::display2xCurrent, &report.copies2x.kept, &report.copies2x.removed},
    };
    enum { Thumbs, Displays, Displays2x };
    for (Kind& k : kinds) {
        k.there = !k.box.isEmpty() && QDir().mkpath(k.folder);
        if (!k.box.isEmpty() && !k.there)
            report.failed.add(WriteResult::failed(k.folder, QStringLiteral("the folder cannot be made")));
    }
    // what is to be made, in list order
    struct Job {
        const PagePictures::Item* item;
        bool make[3];
        Made made;
    };
    std::vector<Job> jobs;
    const bool any = kinds[Thumbs].there || kinds[Displays].there || kinds[Displays2x].there;
    for (const PagePictures::Item& item : plan.items) {
        Job job{&item, {}, {}};
        bool some = false;
        for (int i = 0; i < 3; ++i) {
            Kind& k = kinds[i];
            // a thumbnail for every picture; a display copy for those larger than its box
            const bool has = k.there && (i == Thumbs || !displaySize(item.shown, k.box).isEmpty());
            if (!has)
                continue;
            k.keep.insert(item.name);
            job.make[i] = !(item.*k.current);
            *k.kept += int(item.*k.current);
            some = some || job.make[i];
        }
        if (item.shown.isEmpty() && any)
            jobs.push_back(
                {&item, {kinds[Thumbs].there, false, false}, {}}); // to learn why it cannot be read
        else if (some)
            jobs.push_back(job);
    }
    // made on every processor, each picture by one of them, while the
    // calling thread tells how far they are
    std::atomic<size_t> next{0};
    std::atomic<int> done{0};
    std::mutex m;
    std::condition_variable finished;
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            Job& j = jobs[i];
            const QString& name = j.item->name;
            const auto target = [&](int kind) {
                return j.make[kind] ? std::optional<Target>(
                                          Target{QDir(kinds[kind].folder).filePath(name), kinds[kind].box})
                                    : std::nullopt;
            };
            j.made = makePageFiles(dir.filePath(name), {target(Thumbs), target(Displays), target(Displays2x)},
                                   j.item->stamp);
            if (done.fetch_add(1) + 1 == int(jobs.size())) {
                const std::lock_guard lock(m);
                finished.notify_one();
            }
        }
    };
    const int total = int(jobs.size());
    if (progress && total > 0)
        progress(0, total);
    std::vector<std::thread> helpers;
    const size_t threads = std::min<size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
    if (!progress) {
        for (size_t t = 1; t < threads; ++t)
            helpers.emplace_back(work);
        work();
    } else if (total > 0) {
        // the calling thread only reports, a few times a second and at the end,
        // so that a window can repaint between the reports however long a picture takes
        for (size_t t = 0; t < threads; ++t)
            helpers.emplace_back(work);
        // the last report says all are made, however quickly they were
        std::unique_lock lock(m);
        for (bool all = false; !all;) {
            all =
                finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done.load() >= total; });
            lock.unlock();
            progress(all ? total : done.load(), total);
            lock.lock();
        }
    }
    for (std::thread& t : helpers)
        t.join();
    for (const Job& j : jobs) {
        report.made += j.made.thumbs;
        report.copies.made += j.made.copies;
        report.copies2x.made += j.made.copies2x;
        if (!j.made.unreadable.isEmpty())
            report.unreadable << j.item->name + QStringLiteral(": ") + j.made.unreadable;
        for (const WriteResult& w : j.made.failed.writes)
            report.failed.add(w);
    }
    // files of pictures that left the list (or need no copy now), and ours only
    for (const Kind& k : kinds) {
        if (!k.there)
            continue;
        const QDir folder(k.folder);
        for (const QString& name : fileNamesIn(k.folder)) {
            if (k.keep.contains(name) || readThumbnailStamp(folder.filePath(name)).isEmpty())
                continue;
            if (QFile::remove(folder.filePath(name)))
                ++*k.removed;
        }
    }
    return report;
}

} // namespace quorrel
