#pragma once
#include "common/TextFile.h"
#include "quorrel/project/PageThumbnails.h"
#include "quorrel/project/ProjectReports.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace quorrel {
class QuorrelState;

// The legend of one image as stored ("legend" for a name not in the folder).
QString JavaScript_GetLegend(const QuorrelState& state, const QString& name);
// The image entries of _jas.js for the current Java file list.
QString JavaScript_BuildLegendBlock(QuorrelState& state);
// The page with the lines that show the pictures kept current, so that it
// shows them before its script runs and with scripts off too (the script
// takes them over):
//  - its thumbnail line, a link to each picture around its thumbnail (the
//    picture itself where it has none), when the plan makes thumbnails;
//  - its picture area, with the height the pictures need on a narrow screen;
//  - its picture, the first one, with its display copies and its size.
// Names in addresses are percent-encoded (as the script does). Lines the
// page does not have stay away.
QString Page_WithPictures(const QString& page, const std::vector<PictureFile>& pictures,
                          const PagePictures& plan);
// The page with its heading line holding the title, so that the page shows
// it before its script runs and with scripts off; a page without the line
// stays as it is.
QString Page_WithHeading(const QString& page);
// The page with its legend line holding `legend` (the first picture's, as
// HTML) and its counter "1 / count", as the script writes them for the
// first picture; lines the page does not have stay away.
QString Page_WithCaption(const QString& page, const QString& legend, int count);
// Writes _jas.js from the templates and the current list; the reason when it fails.
WriteResult writeScript(QuorrelState& state);
// Writes _jas.js, _jas.php, the style file of N, index.htm and index.php as
// one: when any of them cannot be written, none changes (the file and the
// reason are named in `failed` and in a message).
// Refuses, naming the checks that failed, when a block is missing or the list
// is empty; the edits then stay in memory.
// `alongside` are more files written as one with them (backups, replaced
// style files); when the style file of N is one of them, the save takes its
// text from there instead of from the disk.
// `progress` hears how far the making of the page's pictures is, after the
// files are written (see makePagePictures).
SaveReport saveProject(QuorrelState& state, const QList<common::PendingFile>& alongside = {},
                       const PictureProgress& progress = {});

// The same as a yes or no, showing the messages (a failed write with its
// reason) as boxes; while the page's pictures are made the status line
// counts them ("Making page pictures: 120 of 500") and the window repaints.
bool JavaScript_Write(QuorrelState& state);
bool SlideShowProject_Save(QuorrelState& state);
// The file date as the entries show it: short date, a space, the long time
// (the time left out at exactly midnight).
QString fileInfoDate(const QDateTime& when);

} // namespace quorrel
