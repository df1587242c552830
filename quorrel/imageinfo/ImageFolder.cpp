#include "quorrel/imageinfo/ImageFolder.h"

#include "quorrel/imageinfo/ImageInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <vector>

namespace quorrel {

QList<QStringList> ImageFolder_Rows(const QString& start) {
    QList<QStringList> rows;
    // Each real folder is walked once, by its canonical path: a link to a folder
    // walked already (a sibling, or the folder itself or a parent, which would
    // loop) adds nothing.
    QSet<QString> walked;
    std::vector<QString> pending{start}; // a stack, so the walk is depth first
    const QLocale locale;
    while (!pending.empty()) {
        const QString folder = std::move(pending.back());
        pending.pop_back();
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty() || walked.contains(real))
            continue;
        walked.insert(real);
        QStringList subfolders;
        QDir dir(folder);
        dir.setFilter(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        dir.setSorting(QDir::Unsorted);
        for (const QFileInfo& fi : dir.entryInfoList()) {
            if (fi.isDir()) {
                subfolders << fi.absoluteFilePath();
                continue;
            }
            const QString path = fi.absoluteFilePath();
            if (!FileName_IsImage(path) || path.contains(QStringLiteral("_vti_")))
                continue;
            ImageInfo info;
            if (!info.ReadImageInfo(path) || info.ImageType() == ImageInfo::Unknown)
                continue; // a picture the header reader cannot read is left out
            rows.append({fi.fileName() + u' ',
                         fi.size() == 0 ? QStringLiteral(" ") : u' ' + locale.toString(fi.size()),
                         u' ' + QString::number(info.Width()), u' ' + QString::number(info.Height())});
        }
        // this folder's sub-folders next, in the order found, before the folders found earlier
        std::for_each(subfolders.rbegin(), subfolders.rend(),
                      [&](const QString& f) { pending.push_back(f); });
    }
    return rows;
}

} // namespace quorrel
