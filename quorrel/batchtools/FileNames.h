#pragma once
#include "common/Report.h"

#include <QList>
#include <QString>
#include <QStringList>

// File names a web server and the slideshow page can use: the fixed
// correction of names, the correction of a whole folder and the single rename.
// Nothing here ever replaces a file.
namespace quorrel {

// The fixed correction: Danish letters spelled out (æ "ae", ø "oe", å "aa",
// Æ "AE", Ø "OE", Å "AA"), the brackets ( { [ ] } ) made hyphens, the
// characters < > : \ / | ? * " dropped. When that changed the name and the
// result equals an entry of `fileList` (exactly), the result becomes
// title + "_" + the entry's position (two digits at least) + "." + extension,
// where the title is the pieces before the last "." joined without dots; the
// walk goes on through the later entries. Last, a final ".JPG" becomes ".jpg".
// Never fails: on any failure the name comes back unchanged.
QString FileName_ReplaceIllegalChrs(const QString& name, const QStringList& fileList);

// `name` when no entry of `taken` holds it (letter case ignored); otherwise the
// collision rule of the correction, with letter case ignored, applied until the
// result is free (counting on from the position met when it is still taken).
QString FileName_FreeName(const QString& name, const QStringList& taken);

// The name under which a file arriving in a folder is stored: corrected, and
// free among `folderNames` (the names already in the folder).
QString FileName_ForArrival(const QString& name, const QStringList& folderNames);

struct NameChange {
    QString from, to;
    bool operator==(const NameChange&) const = default;
};

struct CorrectAllReport {
    QList<NameChange> renamed;   // in the order made
    QString failedName, failure; // the first rename the file system refused, and its reason
    bool ok() const { return failedName.isEmpty(); }
    common::Report report; // the closing message (unless silent), or the failure
};
// Corrects the name of every file of `names` (the folder's file list, walked as
// a snapshot) in `folder` (ending in "/"). A corrected name that another file
// holds already (letter case ignored) gets the collision suffix instead. Stops
// at the first refused rename, which the report names with its reason (silent
// or not). Not silent: " FILENAMES CORRECTED" / " FILENAMES OK" as the message.
CorrectAllReport FileName_CorrectAll(const QString& folder, const QStringList& names, bool silent);

enum class RenameVerdict {
    Unchanged, // empty answer, or the same name: nothing to do
    Renamed,
    Taken,   // another file holds the name (letter case ignored)
    Invalid, // nothing usable is left of the answer ("", ".", "..")
    Failed   // the file system refused; the report says why
};
struct SingleRename {
    RenameVerdict verdict = RenameVerdict::Unchanged;
    QString newName; // the name as stored (Renamed), or as tried
    common::Report report;
};
// "Change File Name": renames `current` in `folder` to the typed answer,
// trimmed and corrected, never out of the folder and never over another file.
// A change of letter case only is a rename like any other.
SingleRename FileName_RenameOne(const QString& folder, const QStringList& names, const QString& current,
                                const QString& answer);

} // namespace quorrel
