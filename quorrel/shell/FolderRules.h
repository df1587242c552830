#pragma once
#include <QString>
#include <QStringList>

#include "common/FileUtils.h"
#include "common/Platform.h"
#include "common/Services.h"

namespace quorrel {

// File patterns of the file list.
inline const QString kImagePattern = QStringLiteral("*.jpg;*.gif;*.bmp");
inline const QString kAllFilesPattern = QStringLiteral("*.*");

using common::listFiles;
using common::listSubfolders;

// Where the favicon of the web site of a slideshow folder would be: the
// "_shared" folder two levels above a slideshow in the standard place.
// Empty for a folder with fewer than four path parts.
QString faviconCandidate(const QString& folder, const QString& documentRoot,
                         const QList<common::platform::Volume>& volumes);

// True when the name ends in an upper-case "JPG", "GIF", "BMP" or "PNG" after a dot.
bool hasUpperCaseImageExtension(const QString& name);

struct ExtensionFix {
    QStringList renamed; // old names
    QStringList refused; // old names that could not be renamed
};
// Gives every file whose name ends in an upper-case image extension the same
// name with the extension in lower case. A file whose lower-case name is taken
// already is left alone (and reported), never overwritten.
ExtensionFix FileNames_LowerImageExtensions(const common::Services& services, const QString& folder,
                                            const QStringList& names);

// " Folder contains N Files and M Sub-folders"
QString folderCountsText(int files, int folders);

} // namespace quorrel
