#pragma once
#include "common/Platform.h"
#include "common/Services.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// General file and system helpers shared by the programs. Paths use "/";
// a folder path that ends in "/" means the folder itself.
namespace common {

// A folder path ending in "/" (an empty path stays empty).
QString withSlash(const QString& folder);

// True when a file or a folder matches the path; the last part may hold the
// wildcards * and ? (matched without regard to case, "*.*" matching every name).
bool FileOrFolder_Exists(const QString& path);

// Empty: false. Ending in "/": that folder exists. Without "*": a folder or a
// file of that path exists. With "*" in the file name: a file matches.
bool Path_Exists(const QString& path);

// The path up to and including its last "/" (the whole path when it ends in
// "/") if that folder exists; otherwise the program folder followed by "/".
QString Folder_OfPath(const QString& path, const QString& programFolder);

// Waits the given number of seconds of elapsed time, letting events run.
void Wait(const Services& services, double seconds);

// Type code of the volume holding the path (0 unknown .. 6 RAM disk, see
// platform::DriveType) and its text.
int Drive_GetType(const QString& path, const QList<platform::Volume>& volumes);
QString Drive_TypeText(int code);

// Names of the files of a folder that match a pattern list such as
// "*.jpg;*.gif;*.bmp" (without regard to case), sorted alphabetically without
// regard to case; hidden files are left out. `withoutLinks`, when given, as
// in forEachFileName.
QStringList listFiles(const QString& folder, const QString& patterns, bool* withoutLinks = nullptr);
// Calls `each` with the name of every regular file of the folder and every
// link to one, hidden ones too, in the directory's order; nothing for a
// folder that cannot be read. `withoutLinks`, when given, tells whether the
// folder was read and none of its entries is a link or of a type the
// directory does not tell.
void forEachFileName(const QString& folder, const std::function<void(const char* name)>& each,
                     bool* withoutLinks = nullptr);
// Names of the sub-folders, sorted the same way.
QStringList listSubfolders(const QString& folder);

// A regular file's size and time of change, learnt with a single stat (a
// link counts as what it leads to); none for a folder or a missing file.
// The time is in milliseconds since 1970, as QFileInfo gives it, without
// the conversion to local time that QFileInfo makes on every call.
struct RegularFile {
    qint64 bytes = 0;
    qint64 modified = 0;
};
std::optional<RegularFile> regularFile(const QString& path);

// The files of one folder, each looked up by its name relative to the folder
// opened once: a walk over thousands of names does not walk the folder's path
// again for each of them.
class FolderFiles {
public:
    explicit FolderFiles(const QString& folder);
    ~FolderFiles();
    FolderFiles(const FolderFiles&) = delete;
    FolderFiles& operator=(const FolderFiles&) = delete;
    // as regularFile(folder + name); none when the folder could not be opened.
    // `ownEntry` tells whether the answer holds until a change of this
    // folder's entry of that name: false for a link, a file with other
    // names (hard links), a name in a sub-folder, as those change unseen, and
    // a name that is not there.
    std::optional<RegularFile> regularFile(const QString& name, bool* ownEntry = nullptr) const;
    // the folder for the system's *at() calls; -1 when it could not be opened
    int descriptor() const { return m_fd; }

private:
    int m_fd = -1;
};

// Copies a file over another, replacing it at once when the copy is complete;
// false when the source is missing or the copy fails, with the reason in `error`.
bool File_CopyReplacing(const QString& from, const QString& to, QString* error = nullptr);

// Renames a file without ever replacing another: false, with the reason, when
// `to` names an existing file. A rename that changes only the letter case works
// on case-sensitive and case-insensitive file systems alike.
bool File_RenameNoReplace(const QString& from, const QString& to, QString* error = nullptr);

// The same renames for many files of one folder, which is opened once: names
// are taken relative to it (no "/" in them), so a walk over thousands of files
// does not look the folder up again for each.
class FolderRenamer {
public:
    explicit FolderRenamer(const QString& folder);
    ~FolderRenamer();
    FolderRenamer(const FolderRenamer&) = delete;
    FolderRenamer& operator=(const FolderRenamer&) = delete;
    bool rename(const QString& fromName, const QString& toName, QString* error = nullptr);

private:
    int m_fd = -1;
};

// Copies a file to a name that must be free: the copy is made under a temporary
// name beside the target and renamed into place when whole, never over a file
// that appeared meanwhile; nothing is left behind on failure.
bool File_CopyNoReplace(const QString& from, const QString& to, QString* error = nullptr);

// Moves a file to the desktop's trash where there is one, else deletes it.
bool File_Discard(const QString& path, QString* error = nullptr);

} // namespace common
