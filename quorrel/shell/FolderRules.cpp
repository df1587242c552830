#include "quorrel/shell/FolderRules.h"

#include "common/Platform.h"
#include "common/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace quorrel {
QString faviconCandidate(const QString& folder, const QString& documentRoot,
                         const QList<common::platform::Volume>& volumes) {
    const QStringList parts = common::platform::windowsPathParts(folder, documentRoot, volumes);
    if (parts.size() < 4)
        return {};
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
    for (const QString& name : names) {
        if (!hasUpperCaseImageExtension(name))
            continue;
        const QString newName = name.left(name.size() - 3) + name.right(3).toLower();
        const QString target = dir.filePath(newName);
        // QFile::rename never replaces an existing file, but say why
        if (QFileInfo::exists(target) || !QFile::rename(dir.filePath(name), target))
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
