#include "quorrel/imageinfo/ImageFolder.h"

#include "quorrel/imageinfo/ImageInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace quorrel {

QList<QStringList> ImageFolder_Rows(const QString& start) {
    QList<QStringList> rows;
    QStringList pending{start};
    const QLocale locale;
    while (!pending.isEmpty()) {
        const QString folder = pending.takeFirst();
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
        // depth first: this folder's sub-folders before the folders found earlier
        pending = subfolders + pending;
    }
    return rows;
}

} // namespace quorrel
