#pragma once
#include "quorrel/upload/PublishState.h"
#include "quorrel/upload/RemoteListing.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Publishing a slideshow as a mirror: afterwards the server folder holds
// exactly the slideshow's pictures, page files, layout files, script and page.
//  - What the server has is learnt first: one listing of each folder and the
//    state file of the last upload. A file goes when the server lacks it, its
//    size differs, or its content differs from what the state file says was
//    sent (so a picture edited under its old name goes again).
//  - Every file goes up under a temporary name and is renamed into place when
//    whole; leftovers of a broken run are removed.
//  - The page switches last: the pictures, page files and layout files
//    first, then _jas.js and _jas.php (only when all of those arrived), then
//    the state file. Obsolete files are offered for deletion after that.
//  - Transfers run over several connections at once.
namespace quorrel {
class FtpClient;
struct FtpEndpoint;
struct UploadSettings;

// Where a site's settings connect to, with the encryption, CA file and SSH
// key the program's settings ask for; `hostKeys` decides on SSH host keys.
FtpEndpoint uploadEndpoint(const UploadSettings& site, std::shared_ptr<class HostKeyPolicy> hostKeys);
// The pause after each status text, from the program's settings (their default when unreadable).
double uploadPauseSetting();
// The number of connections an upload opens, from the program's settings.
int uploadConnectionsSetting();
// The settings as typed, made usable: each value on one line, the Web Site URL
// and the Web Server Folder ending in "/", the folder not beginning with one.
UploadSettings cleanedUploadSettings(const UploadSettings& typed);

struct UploadPlan {
    QString slideshowFolder; // ending in "/"
    QString templateFolder;  // the program's "css" folder (index.txt), ending in "/"
    QStringList pictures;    // the Java file list, in order
    QString serverFolder;    // the Web Server Folder, "a/b/" or ""
    double pauseSeconds = 2; // after each status text (the user can read it); 0 allowed
    int connections = 4;     // at most this many at once (fewer when the server refuses more)
    bool dryRun = false;     // learn and tell what would be done, change nothing
    QString journalFile;     // the local record of the run ("" for none)
    QString hashCacheFile;   // the local files' hash cache ("" for none)
    // Asked once, when the server has been looked at and before anything on
    // it changes (or a dry run reports); false ends the run at once, changing
    // and telling nothing (`refused` set).
    std::function<bool()> mayChange;
};

// Why a file is sent.
enum class SendReason {
    New,     // the server lacks it
    Changed, // its content differs from what was sent last
    Repair,  // the server's copy is not what was sent (cut short, damaged or gone)
};

struct PlannedFile {
    QString path; // below the server folder
    SendReason reason = SendReason::New;
    qint64 size = 0;
};

struct UploadResult {
    int systemFiles = 0;  // _jas.php, _jas.js, index.htm sent
    int layoutFiles = 0;  // of 11
    QList<int> pageFiles; // sent, per folder of kPageFolders
    QStringList uploadedImages;
    int unchanged = 0;    // files the server holds as they are here, not sent again
    QStringList repaired; // paths sent again because the server's copy was not what was sent
    std::optional<QStringList> deletedImages; // set when a deletion walk ran
    QStringList failed; // "<remote path>: <reason>", every transfer or deletion that failed
    QString fatal;      // why the upload stopped early (a folder that cannot be made, no connection)
    bool cancelled = false;
    bool refused = false;      // mayChange said no
    bool pageSwitched = false; // the page and script on the server are this slideshow's now
    int connections = 0;       // how many connections were used
    qint64 bytesSent = 0;
    // a dry run: what would be sent, and the files the server holds that the slideshow does not use
    QList<PlannedFile> wouldSend;
    QStringList obsolete;
    bool dryRun = false;

    int transferred() const;
    // every file is on the server as it is here
    bool complete() const { return fatal.isEmpty() && !cancelled && failed.isEmpty(); }
};

// The progress of the transfers.
struct UploadProgress {
    int filesDone = 0, files = 0;
    qint64 bytesDone = 0, bytes = 0;
};

// What the upload tells and asks while it runs (from the thread it runs on;
// never from two threads at once).
class UploadObserver {
public:
    virtual ~UploadObserver() = default;
    virtual void status(const QString& text) = 0;
    virtual void progress(int percent) = 0;
    virtual void transfers(const UploadProgress&) {}
    // The two questions before any deletion, for the obsolete names found;
    // true only when both were answered Yes.
    virtual bool confirmDeletionWalk(const QStringList& obsolete) = 0;
    // The question for one file; false ends the walk.
    virtual bool confirmDeletion(const QString& name) = 0;
};

// The names a server folder's listing counts as its pictures: without ".",
// "..", "_layout", the page folders, this program's own files and every name
// holding "_jas" or "htm" (letter case ignored).
QStringList remotePictureNames(const QStringList& listing);

// Why a file is sent, or nothing when the server holds it as it is here:
// `remote` what the listing says (none: missing), `sent` what the state file
// says was sent (none: nothing known).
std::optional<SendReason> sendReason(const SentFile& local, const RemoteEntry* remote, const SentFile* sent);

// Lets another thread stop an upload under way: every connection stops at once.
class UploadCanceller {
public:
    void cancel();
    bool cancelled() const;
    // the upload's connections, as they are made and closed
    void attach(FtpClient* client);
    void detach(FtpClient* client);

private:
    mutable std::mutex m_mutex;
    bool m_cancelled = false;
    QList<FtpClient*> m_clients;
};

// The upload itself, over connections made from `endpoint`. Each status
// text is followed by the plan's pause (which a cancel cuts short). The
// server folder is made with its missing parents; when it cannot be, the
// upload stops with `fatal` set and sends nothing elsewhere.
UploadResult Ftp_UploadSlideshow(const FtpEndpoint& endpoint, const UploadPlan& plan,
                                 UploadObserver& observer, UploadCanceller* canceller = nullptr);

// "Uploading completed! ..." for a complete upload; for an incomplete one the
// same counts with the failed files under their own heading. A dry run tells
// what would be sent and what the server holds that the slideshow does not use.
QString uploadReportText(const UploadResult& result);

} // namespace quorrel
