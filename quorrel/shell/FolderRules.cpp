/*
 * Holds the naming rules for a slideshow folder: where its site's favicon would be, which picture
 * extensions count as upper case, how they are lowered on disk, and the text with the folder's
 * counts.
 */
#include "quorrel/shell/FolderRules.h"

#include "common/FileUtils.h"
#include "common/Platform.h"
#include "common/Services.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace quorrel {
QString faviconCandidate(const QString& folder, const QString& documentRoot,
                         const QList<common::platform::Volume>& volumes) {
    const QStringList parts = common::platform::windowsPathParts(folder, documentRoot, volumes);
    if (parts.size() < 4)
        return {};
    // The first three parts are taken however deep the folder is, so parts a, b, c, d and a, b, c,
    // d, e lead to the same icon.
    return common::platform::joinPathParts(parts.mid(0, 3)) + QStringLiteral("/_shared/favicon.ico");
}

bool hasUpperCaseImageExtension(const QString& name) {
    if (name.size() < 4 || name.at(name.size() - 4) != QLatin1Char('.'))
        return false;
    const QString ext = name.right(3);
    return ext == QLatin1String("JPG") || ext == QLatin1String("GIF") || ext == QLatin1String("BMP") ||
           ext == QLatin1String("PNG");
}

ExtensionFix FileNames_LowerImageExtensions(const common::Services& services, const QString& folder,
                                            const QStringList& names) {
    ExtensionFix result;
    const QDir dir(folder);
    // Every spelling on disk, counted by its folded form: a case-sensitive file
    // system may hold "a.JPG" beside "A.jpg", and renaming the one to "a.jpg"
    // would leave two names that differ only by case.
    QHash<QString, int> spellings;
    QStringList all = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    all += names;
    // Names found both on disk and in the caller's list must count once; otherwise each would
    // reach 2 below and be refused.
    all.removeDuplicates();
    for (const QString& n : std::as_const(all))
        ++spellings[n.toCaseFolded()];
    for (const QString& name : names) {
        if (!hasUpperCaseImageExtension(name))
            continue;
        const QString newName = name.left(name.size() - 3) + name.right(3).toLower();
        // A lone "a.JPG" counts 1 and is renamed; with "A.jpg" beside it the count is 2 and it is
        // refused. Renaming changes only case, so the counts stay right throughout the loop.
        if (spellings.value(newName.toCaseFolded()) > 1 ||
            !common::File_RenameNoReplace(dir.filePath(name), dir.filePath(newName)))
            result.refused << name;
        else
            result.renamed << name;
        services.letEventsRun();
    }
    return result;
}

QString folderCountsText(int files, int folders) {
    return QStringLiteral(" Folder contains %1 Files and %2 Sub-folders").arg(files).arg(folders);
}

} // namespace quorrel
