#pragma once
#include "common/Report.h"
#include "quorrel/batchtools/FileNames.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace quorrel {
class QuorrelState;

// Operations on the Java file list (the slideshow's pictures in order).
// Each keeps the records table, the legend block and _jas.js in step as the
// slideshow's files expect. A failed write of _jas.js is shown with its reason
// (JavaScript_Write) and ends the operation there.

// Empty title: removes every selected entry; else that one file.
void JavaScript_RemoveFile(QuorrelState& state, const QString& title);
// Appends one picture at the end (the name as shown in the image window when empty).
void JavaScript_AddFile(QuorrelState& state, const QString& title, const QString& viewerName = QString());
void JavaScript_InvertList(QuorrelState& state);
// Sorts alphabetically after a warning, or undoes the last sort.
void JavaScript_SortList(QuorrelState& state);
// Moves the first selected block one place "UP" or "DOWN".
void JavaScript_MoveBlock(QuorrelState& state, const QString& direction);
// 0: the Java file list, 1: the image file list.
void DeselectAllFilesInListBox(QuorrelState& state, int list);
// The two questions of a reset; true when the user agreed (reset mode is then on).
bool JavaScript_ResetToImageList(QuorrelState& state);
// The reset itself: every image file enters the list with the legend "legend.".
void JavaScript_ResetProper(QuorrelState& state);

// The names among `names` that _jas.js cannot carry (FileName_PageCanCarry),
// after telling the user: one " NAME NOT USABLE !" box per name, or a single
// box listing them when there are more than a few. Every place where pictures
// enter the list refuses these.
QSet<QString> JavaScript_RefuseUnusableNames(QuorrelState& state, const QStringList& names);

// Files of the loaded slideshow's folder were renamed by one step, each file
// once (in `folder`): the entries of the Java file list and the records follow them,
// keeping their places, flags and legends, and _jas.js is written when an
// entry of the list changed. Nothing happens for another folder or without a
// slideshow. The report holds a failed write with its reason.
struct FollowReport {
    int followed = 0; // entries of the Java file list that took a new name
    bool written = false;
    common::Report report;
};
FollowReport JavaList_FollowRenames(QuorrelState& state, const QString& folder,
                                    const QList<NameChange>& changes);

// The status text of the selection count of the Java file list.
QString selectedCountText(int count);

} // namespace quorrel
