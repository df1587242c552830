#pragma once
#include "quorrel/project/ProjectReports.h"

#include <QString>

namespace quorrel {
class QuorrelState;

// Reads the slideshow in `folder` into the project record: its entries and
// display interval from _jas.js, the current script templates around them,
// the page and the style file of N (repaired where needed). Backs up _jas.js
// and _jas.php (unless interaction.readOnly). Never changes the protection.
// False (after "Error in Function SlideShowProject_Open ") when
// the data file is missing or holds no images array. The verdict is Fatal when
// the repair found the script broken (the program ends).
OpenReport openProject(QuorrelState& state, const QString& folder, const Interaction& interaction = {});
// Reads "js_left.txt" and "js_right.txt" whole into the left and right blocks;
// a missing one empties its block and is named in `report`.
bool readScriptTemplates(QuorrelState& state, common::Report& report);
// Fills the Java file list and the records table from the legend block; each
// refused title gives a " INVALID FILE TITLE !" message, lines that are no
// entry one " ENTRIES NOT READ !" message (and the project keeps them, so that
// no write goes over them).
FillReport fillJavaList(QuorrelState& state);
common::ReportMessage unreadEntriesMessage(const QStringList& lines);

// The same, showing their messages as boxes (and asking) as they come.
bool SlideShowProject_Open(QuorrelState& state, const QString& folder);
bool JavaScript_ReadTemplates(QuorrelState& state);
bool JavaScript_FillList(QuorrelState& state);

} // namespace quorrel
