#include "quorrel/project/PageThumbnails.h"

#include "common/TextFile.h"
#include "glyphon/jpeg/JpegError.h"
#include "glyphon/jpeg/cJpeg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace quorrel {
namespace {

constexpr char kStampPrefix[] = "Quorrel page thumbnail ";
constexpr int kThumbnailQuality = 80;

// The size of the reader's picture as shown, turned by its orientation;
// empty when it cannot be read.
QSize shownSize(QImageReader& reader) {
    const QSize stored = reader.size();
    if (!stored.isValid())
        return {};
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? stored.transposed() : stored;
}

struct Made {
    bool ok = false;
    QString unreadable; // why the picture could not be read
    WriteResult write;
};

// The picture scaled to cover `size` and cut to it, centred; a picture
// smaller than `size` is not enlarged, only cut to its proportions. The
// stamp gets the picture's size as shown.
Made makeThumbnail(const QString& picture, const QString& thumbnail, QSize size, ThumbnailStamp stamp) {
    Made m;
    QImageReader reader(picture);
    reader.setAutoTransform(true);
    // the picture as shown (turned by its orientation) and the scale that covers the box
    const QSize shown = shownSize(reader);
    if (shown.isEmpty()) {
        m.unreadable = reader.errorString();
        return m;
    }
    const bool turned = shown != reader.size();
    stamp.picture = shown;
    const double scale =
        std::min(1.0, std::max(double(size.width()) / shown.width(), double(size.height()) / shown.height()));
    QSize scaled(std::max(1, int(std::ceil(shown.width() * scale))),
                 std::max(1, int(std::ceil(shown.height() * scale))));
    if (scale < 1.0) // decoded at the smaller size: a JPEG decoder then skips most of the work
        reader.setScaledSize(turned ? scaled.transposed() : scaled);
    QImage image = reader.read();
    if (image.isNull()) {
        m.unreadable = reader.errorString();
        return m;
    }
    scaled = image.size();
    // cut to the box's proportions, centred
    const QSize target =
        scale < 1.0 ? size.boundedTo(scaled)
                    : QSize(std::min(scaled.width(), scaled.height() * size.width() / size.height()),
                            std::min(scaled.height(), scaled.width() * size.height() / size.width()));
    const QSize cut = target.expandedTo(QSize(1, 1));
    image = image.copy((scaled.width() - cut.width()) / 2, (scaled.height() - cut.height()) / 2, cut.width(),
                       cut.height());
    try {
        glyphon::cJpeg jpeg;
        jpeg.setQuality(kThumbnailQuality);
        jpeg.setThreadCount(1);
        jpeg.setComment(stamp.text());
        if (jpeg.SampleImage(image, image.width(), image.height()) != 0) {
            m.unreadable = QStringLiteral("the picture cannot be made smaller");
            return m;
        }
        QString error;
        if (!common::writeFileAtomically(thumbnail, jpeg.encode(), &error)) {
            m.write = WriteResult::failed(thumbnail, error);
            return m;
        }
    } catch (const glyphon::JpegError& e) {
        m.write = WriteResult::failed(thumbnail, QString::fromLatin1(e.what()));
        return m;
    }
    m.ok = true;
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

std::optional<ThumbnailStamp> ThumbnailStamp::of(const QString& picturePath, QSize box) {
    const QFileInfo info(picturePath);
    if (!info.isFile())
        return std::nullopt;
    return ThumbnailStamp{info.size(), info.lastModified().toMSecsSinceEpoch(), box, {}};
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

QString readThumbnailStamp(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // the comment segments come right after the JFIF header: the first kilobyte holds ours
    const QByteArray head = f.read(1024);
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

ThumbnailReport updatePageThumbnails(const QString& folder, const QStringList& pictures, QSize size,
                                     const std::function<void()>& between) {
    ThumbnailReport report;
    const QString base = QDir(folder).filePath(QString::fromLatin1(kThumbsFolder));
    if (!QDir().mkpath(base)) {
        report.failed.add(WriteResult::failed(base, QStringLiteral("the folder cannot be made")));
        return report;
    }
    // what is to be made, in list order
    struct Job {
        QString name;
        ThumbnailStamp stamp;
        Made made;
    };
    std::vector<Job> jobs;
    QSet<QString> wanted;
    for (const QString& name : pictures) {
        if (wanted.contains(name))
            continue;
        wanted.insert(name);
        const std::optional<ThumbnailStamp> wantedStamp =
            ThumbnailStamp::of(QDir(folder).filePath(name), size);
        if (!wantedStamp) {
            report.unreadable << name + QStringLiteral(": the file is not there");
            continue;
        }
        const std::optional<ThumbnailStamp> present =
            ThumbnailStamp::parse(readThumbnailStamp(QDir(base).filePath(name)));
        if (present && present->samePicture(*wantedStamp) && present->box == size)
            ++report.kept;
        else
            jobs.push_back({name, *wantedStamp, {}});
    }
    // made on every processor, each picture by one of them; the calling
    // thread runs `between` after each of its own
    std::atomic<size_t> next{0};
    auto work = [&](bool calling) {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            jobs[i].made = makeThumbnail(QDir(folder).filePath(jobs[i].name),
                                         QDir(base).filePath(jobs[i].name), size, jobs[i].stamp);
            if (calling && between)
                between();
        }
    };
    std::vector<std::thread> helpers;
    const size_t threads = std::min<size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work, false);
    work(true);
    for (std::thread& t : helpers)
        t.join();
    for (const Job& j : jobs) {
        if (j.made.ok)
            ++report.made;
        else if (!j.made.unreadable.isEmpty())
            report.unreadable << j.name + QStringLiteral(": ") + j.made.unreadable;
        report.failed.add(j.made.write);
    }
    // thumbnails of pictures that left the list, and ours only
    const QStringList present = QDir(base).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : present) {
        if (wanted.contains(name) || readThumbnailStamp(QDir(base).filePath(name)).isEmpty())
            continue;
        if (QFile::remove(QDir(base).filePath(name)))
            ++report.removed;
    }
    return report;
}

QHash<QString, QSize> shownPictureSizes(const QString& folder, const QStringList& pictures) {
    QHash<QString, QSize> sizes;
    const QDir dir(folder), thumbs(dir.filePath(QString::fromLatin1(kThumbsFolder)));
    const bool haveThumbs = thumbs.exists();
    for (const QString& name : pictures) {
        const std::optional<ThumbnailStamp> now = ThumbnailStamp::of(dir.filePath(name), {});
        if (!now)
            continue;
        if (haveThumbs) {
            const std::optional<ThumbnailStamp> stamp =
                ThumbnailStamp::parse(readThumbnailStamp(thumbs.filePath(name)));
            if (stamp && stamp->samePicture(*now) && !stamp->picture.isEmpty()) {
                sizes.insert(name, stamp->picture);
                continue;
            }
        }
        QImageReader reader(dir.filePath(name));
        reader.setAutoTransform(true);
        if (const QSize shown = shownSize(reader); !shown.isEmpty())
            sizes.insert(name, shown);
    }
    return sizes;
}

} // namespace quorrel
