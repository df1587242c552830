#pragma once
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

// What the upload knows of the files it sent, so that the next upload sends
// only what is missing or different:
//  - the state file on the server, beside the page, naming each file sent
//    with its size and the SHA-256 of its content (nothing secret);
//  - a journal on this computer that a run writes as each file lands, so that
//    a run that stopped half way (cancelled, cut off, killed) is followed by
//    one that sends only what is still missing;
//  - a cache of the local files' hashes, so that an unchanged file of a large
//    slideshow is not read again at every upload.
namespace quorrel {

inline const QString kPublishStateFile = QStringLiteral(".quorrel-publish-state");

struct SentFile {
    qint64 size = -1;
    QByteArray hash; // SHA-256, hexadecimal
    bool operator==(const SentFile&) const = default;
};

// The server's state file: the files of the published slideshow by their
// path below the server folder ("a.jpg", "_thumbs/a.jpg", "_layout/ie.css").
struct PublishState {
    QHash<QString, SentFile> files;

    // A text that is not a state file gives an empty state (`valid` false).
    static PublishState parse(const QByteArray& text, bool* valid = nullptr);
    QByteArray text() const; // paths in order, so that the same state is the same text
};

// The local record of one server folder's uploads. A run begins it on the
// state it found on the server; what it records counts only while the server
// still holds that state.
class UploadJournal {
public:
    explicit UploadJournal(QString path);
    // The files recorded on top of the state whose text is `base`; none when
    // the journal was begun on another state (the server changed since).
    QHash<QString, SentFile> recorded(const QByteArray& base) const;
    // Starts recording on `base` (keeping what was recorded on the same base).
    bool begin(const QByteArray& base, QString* error = nullptr);
    // One file landed whole (from any thread); kept at once.
    void record(const QString& path, const SentFile& file);
    // The server's state file holds everything now.
    void discard();

private:
    QString m_path;
    std::mutex m_mutex;
    std::unique_ptr<QFile> m_file;
};
// Where the journal of uploads to `serverFolder` of a server lives.
QString uploadJournalPath(const QString& server, const QString& user, const QString& serverFolder);

// The hash of a local file; empty with the reason when it cannot be read.
QByteArray fileSha256(const QString& path, QString* error = nullptr);

// The sizes and hashes of local files, read on every processor at once and
// kept between runs in the user's cache: a file whose size, times and inode
// are as they were is not read again.
struct LocalFileHash {
    QString path;
    qint64 size = -1;
    QByteArray hash;
    QString error; // why it cannot be read
};
QList<LocalFileHash> hashLocalFiles(const QStringList& paths, const QString& cacheFile);
// The cache file of a slideshow folder's hashes.
QString localHashCachePath(const QString& slideshowFolder);

} // namespace quorrel
