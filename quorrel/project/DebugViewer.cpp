#include "quorrel/project/DebugViewer.h"

#include "common/Platform.h"

#include <QDir>
#include <QFile>

namespace quorrel {

QString debugViewerFile(int number) {
    return common::platform::debugFolder() + QStringLiteral("/DUMMY_%1.TXT").arg(number);
}

void DebugViewer_CleanUp() {
    QDir dir(common::platform::debugFolder());
    if (!dir.exists())
        return;
    // one listing instead of a thousand existence checks
    const QStringList names = dir.entryList({QStringLiteral("DUMMY_*.TXT")}, QDir::Files);
    for (const QString& name : names) {
        bool ok = false;
        const int n = name.mid(6, name.size() - 10).toInt(&ok);
        if (ok && n >= 0 && n <= 1000)
            QFile::remove(dir.filePath(name));
    }
}

} // namespace quorrel
