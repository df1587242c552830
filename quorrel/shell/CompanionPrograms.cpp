#include "quorrel/shell/CompanionPrograms.h"

#include "common/Platform.h"

#include <QFileInfo>
#include <QProcess>

namespace quorrel {

QString companionPath(const QString& program) {
#ifdef Q_OS_WIN
    return common::platform::programFolder() + QLatin1Char('/') + program + QStringLiteral(".exe");
#else
    return common::platform::programFolder() + QLatin1Char('/') + program;
#endif
}

bool startCompanion(const QString& program, const QStringList& arguments) {
    const QString path = companionPath(program);
    if (!QFileInfo(path).isExecutable())
        return false;
    return QProcess::startDetached(path, arguments, common::platform::programFolder());
}

} // namespace quorrel
