/*
 * Builds the path of a program beside Quorrel and starts it from there. The start and the error
 * message use the same companionPath, so the message names the place that was tried.
 */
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

bool startCompanion(const common::Services& services, const QString& program, const QStringList& arguments,
                    qint64* pid) {
    const QString path = companionPath(services, program);
    // A file that is absent or not executable ends here as false, before a start is attempted, and
    // pid keeps what the caller put in it.
    if (!QFileInfo(path).isExecutable())
        return false;
    return services.startProgram(path, arguments, pid);
}

common::ReportMessage companionNotStartedMessage(const common::Services& services, const QString& program) {
    return {common::MsgIcon::Error, QStringLiteral(" ERROR !"),
            QStringLiteral("The program %1 cannot be started.     \n\nIt was expected at: %2     ")
                .arg(program, companionPath(services, program))};
}

} // namespace quorrel
