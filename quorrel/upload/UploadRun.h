#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Publishing a slideshow: its page and script, the pictures, page thumbnails
// and display copies the server does not have, optionally the removal of
// pictures and page files the slideshow no longer uses (only after the
// questions the caller puts), then the layout files.
namespace quorrel {
class FtpClient;
struct FtpEndpoint;
struct UploadSettings;

// Where a site's settings connect to, with the encryption and CA file the
// program's settings ask for.
FtpEndpoint uploadEndpoint(const UploadSettings& site);
// The pause after each status text, from the program's settings (their default when unreadable).
double uploadPauseSetting();
// The settings as typed, made usable: each value on one line, the Web Site URL
// and the Web Server Folder ending in "/", the folder not beginning with one.
UploadSettings cleanedUploadSettings(const UploadSettings& typed);

struct UploadPlan {
    QString slideshowFolder; // ending in "/"
    QString templateFolder;  // the program's "css" folder (index.txt), ending in "/"
    QStringList pictures;    // the Java file list, in order
    QString serverFolder;    // the Web Server Folder, "a/b/" or ""
    double pauseSeconds = 2; // after each status text (the user can read it); 0 allowed
};

struct UploadResult {
    int systemFiles = 0;   // of 3
    int layoutFiles = 0;   // of 11
    int thumbnails = 0;    // page thumbnails sent (those the server lacked)
    int displayCopies = 0; // display copies of the pictures sent (those the server lacked)
    QStringList uploadedImages;
    std::optional<QStringList> deletedImages; // set when a deletion walk ran
    QStringList failed; // "<remote path>: <reason>", every transfer or deletion that failed
    QString fatal;      // why the upload stopped early (a folder that cannot be entered, no connection)
    bool cancelled = false;
    int transferred() const { return systemFiles + layoutFiles; }
    // every file went as it should
    bool complete() const { return fatal.isEmpty() && !cancelled && failed.isEmpty() && transferred() == 14; }
};

// What the upload tells and asks while it runs (from the thread it runs on).
class UploadObserver {
public:
    virtual ~UploadObserver() = default;
    virtual void status(const QString& text) = 0;
    virtual void progress(int percent) = 0;
    // The two questions before any deletion, for the obsolete names found;
    // true only when both were answered Yes.
    virtual bool confirmDeletionWalk(const QStringList& obsolete) = 0;
    // The question for one file; false ends the walk.
    virtual bool confirmDeletion(const QString& name) = 0;
};

// The names a server folder's listing counts as its pictures: without ".",
// "..", "_layout", "_thumbs" and every name holding "_jas" or "htm" (letter
// case ignored).
QStringList remotePictureNames(const QStringList& listing);

// The upload itself. Each status text is followed by the plan's pause (which
// `client.cancel()` cuts short). The server folder (and its "_layout/") is made
// with its missing parents when it cannot be entered; when it still cannot be,
// the upload stops with `fatal` set and sends nothing elsewhere. _jas.php and
// _jas.js go through temporary names.
UploadResult Ftp_UploadSlideshow(FtpClient& client, const UploadPlan& plan, UploadObserver& observer);

// "Uploading completed! ..." for a complete upload; for an incomplete one the
// same counts with the failed files under their own heading.
QString uploadReportText(const UploadResult& result);

} // namespace quorrel
