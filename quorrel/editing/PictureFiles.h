#pragma once
#include "common/Dialogs.h"
#include "common/Report.h"
#include "quorrel/batchtools/FileNames.h"

#include <QString>
#include <QStringList>

namespace common {
class Services;
}

namespace quorrel {
class QuorrelState;

// Pictures arriving in and leaving the folder of the image file list. A
// picture always arrives under a corrected name that no file of the folder
// holds (letter case ignored), so nothing is ever overwritten; one that leaves
// goes to the desktop's trash where there is one.

enum class Arrival { Image, Separator };

// "Legend for image: <name>" or "Slideshow separator: <name>".
QString arrivalLegend(Arrival kind, const QString& name);

// Re-reads the image file list and lines the records up with it: a record
// whose name is still there (exactly) keeps its place in the list's order,
// every new file gets a record out of the slideshow with the generated legend.
void JavaRecords_Rebuild(QuorrelState& state, Arrival kind);
// The image file list was read again after files were renamed elsewhere (batch
// mode): the records of the loaded slideshow take the places of their names;
// a file without one is out of the slideshow.
void JavaRecords_Realign(QuorrelState& state);

struct ArrivalReport {
    int chosen = 0;
    QList<NameChange> stored;   // source file name -> name stored in the folder
    QStringList alreadyThere;   // chosen from the folder itself: nothing copied
    QStringList failed;         // "<name>: <reason>"
    common::Report report;      // the failures, as one message
    QString statusText() const; // names the files as stored
};

// Copies the files (full paths) into `folder` without replacing any file
// there: each under its corrected name (`correct`) or its own name, made free
// with the collision suffix when another file holds it (letter case ignored).
// Files chosen from `folder` itself are passed over.
ArrivalReport copyPicturesInto(const common::Services& services, const QStringList& paths,
                               const QString& folder, bool correct);

// Copies the files (full paths) into the folder of the image file list under
// corrected free names, then rebuilds the records (also when nothing was copied).
ArrivalReport ImageFiles_ImportNew(QuorrelState& state, const QStringList& paths,
                                   Arrival kind = Arrival::Image);

// The warning asked before pictures are deleted.
QString deleteQuestion();

struct DeleteReport {
    int deleted = 0;
    int refused = 0;    // in the Java file list: never deleted here
    QStringList failed; // "<name>: <reason>"
    int lastIndex = 0;  // of the records table after the walk
    common::Report report;
    QString statusText() const;
};
// Deletes the selected files of the image file list that the slideshow does
// not use (the Java file list's names, letter case ignored, are refused and
// counted), compacts the records and compares the lists again.
DeleteReport ImageFiles_Delete(QuorrelState& state);

// The separator a companion program wrote: taken into the folder (copied
// under a corrected free name unless it lies there already) and given a record.
struct SeparatorImport {
    bool ok = false;
    QString storedName;
    QString error;
};
SeparatorImport Separator_Import(QuorrelState& state, const QString& path);

// The open dialog for pictures to import: several files, the picture filter chosen.
common::FileDialogRequest pictureImportRequest(const QString& title, const QString& folder);

} // namespace quorrel
