#include "quorrel/shell/CompanionPrograms.h"

#include "common/Services.h"

#include <QFileInfo>

namespace quorrel {

QString companionPath(const common::Services& services, const QString& program) {
#ifdef Q_OS_WIN
    return services.programFolder() + QLatin1Char('/') + program + QStringLiteral(".exe");
#else
    return services.programFolder() + QLatin1Char('/') + program;
#endif
}

bool startCompanion(const common::Services& services, const QString& program, const QStringList& arguments) {
    const QString path = companionPath(services, program);
    if (!QFileInfo(path).isExecutable())
        return false;
    return services.startProgram(path, arguments);
}

} // namespace quorrel
