#pragma once
#include <QList>
#include <QStringList>

namespace quorrel {

// The rows of the image information window for a folder tree: file name and a
// blank, then a blank and the size ("###,###"), the width and the height, for
// every picture the header reader can read; each folder's files in file-system
// order, then its sub-folders depth first; nothing below a "_vti_" folder.
// Links to folders are followed, but every real folder is walked only once.
QList<QStringList> ImageFolder_Rows(const QString& folder);

} // namespace quorrel
