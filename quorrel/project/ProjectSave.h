#pragma once
#include "quorrel/project/ProjectReports.h"

#include <QDateTime>
#include <QString>

namespace quorrel {
class QuorrelState;

// The legend of one image as stored ("legend" for a name not in the folder).
QString JavaScript_GetLegend(const QuorrelState& state, const QString& name);
// The image entries of _jas.js for the current Java file list.
QString JavaScript_BuildLegendBlock(QuorrelState& state);
// Writes _jas.js from the templates and the current list; the reason when it fails.
WriteResult writeScript(QuorrelState& state);
// Writes _jas.js, _jas.php, the style file of N, index.htm and index.php,
// stopping at the first failed write (named in `failed`). Refuses (and asks
// the program to end, after interaction.before) when a block is missing.
SaveReport saveProject(QuorrelState& state, const Interaction& interaction = {});

// The same as a yes or no, showing the save's messages as boxes.
bool JavaScript_Write(QuorrelState& state);
bool SlideShowProject_Save(QuorrelState& state);
// The file date as the entries show it: short date, a space, the long time
// (the time left out at exactly midnight).
QString fileInfoDate(const QDateTime& when);

} // namespace quorrel
