#include "quorrel/project/PageThumbnails.h"

#include "common/TextFile.h"
#include "glyphon/jpeg/JpegError.h"
#include "glyphon/jpeg/cJpeg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

struct Made {
    bool ok = false;
    QString unreadable; // why the picture could not be read
    WriteResult write;
};

// The picture scaled to cover `size` and cut to it, centred; a picture
// smaller than `size` is not enlarged, only cut to its proportions.
Made makeThumbnail(const QString& picture, const QString& thumbnail, QSize size, const QString& stamp) {
    Made m;
    QImageReader reader(picture);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid()) {
        m.unreadable = reader.errorString();
        return m;
    }
    // the picture as shown (turned by its orientation) and the scale that covers the box
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize shown = turned ? stored.transposed() : stored;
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
        jpeg.setComment(stamp);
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

QString thumbnailStamp(const QString& picturePath, QSize size) {
    const QFileInfo info(picturePath);
    if (!info.isFile())
        return {};
    return QString::fromLatin1(kStampPrefix) + QStringLiteral("%1 bytes, %2, %3x%4")
                                                   .arg(info.size())
                                                   .arg(info.lastModified().toMSecsSinceEpoch())
                                                   .arg(size.width())
                                                   .arg(size.height());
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
        QString name, stamp;
        Made made;
    };
    std::vector<Job> jobs;
    QSet<QString> wanted;
    for (const QString& name : pictures) {
        if (wanted.contains(name))
            continue;
        wanted.insert(name);
        const QString stamp = thumbnailStamp(QDir(folder).filePath(name), size);
        if (stamp.isEmpty()) {
            report.unreadable << name + QStringLiteral(": the file is not there");
            continue;
        }
        if (readThumbnailStamp(QDir(base).filePath(name)) == stamp)
            ++report.kept;
        else
            jobs.push_back({name, stamp, {}});
    }
    // made on every processor, each picture by one of them
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();)
            jobs[i].made = makeThumbnail(QDir(folder).filePath(jobs[i].name),
                                         QDir(base).filePath(jobs[i].name), size, jobs[i].stamp);
    };
    std::vector<std::thread> helpers;
    const size_t threads = std::min<size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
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

} // namespace quorrel
