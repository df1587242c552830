#include "quorrel/cli/HeadlessDialogs.h"
#include "quorrel/cli/SlideshowCommands.h"
#include "quorrel/cli/UploadCommands.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORREL_VERSION));

    quorrel::cli::HeadlessDialogs dialogs;
    common::Services services(&dialogs);
    // What an upload or a save does goes to standard error as it happens, the report to
    // standard output. A line beginning with a carriage return replaces the
    // terminal's last line (a progress line kept up to date).
    bool open = false;
    const quorrel::cli::Outcome o = quorrel::cli::run(
        services, app.arguments().mid(1), quorrel::cli::readStandardInputLine, [&open](const QString& line) {
            const bool replacing = line.startsWith(u'\r');
            const QString text = replacing ? QStringLiteral("\r\033[K") + line.mid(1)
                                           : (open ? QStringLiteral("\n") : QString()) + line + u'\n';
            std::fputs(text.toLocal8Bit().constData(), stderr);
            std::fflush(stderr);
            open = replacing;
        });
    if (open)
        std::fputs("\n", stderr);
    const QByteArray out = o.out.toUtf8(), err = o.err.toUtf8();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fwrite(err.constData(), 1, size_t(err.size()), stderr);
    std::fflush(stdout);
    return o.exitCode;
}
