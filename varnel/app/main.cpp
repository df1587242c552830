/*
 * Starts the program: reads the arguments, makes sure one instance runs, then hands over to the
 * session and the event loop. The order matters: the help text returns before anything is claimed,
 * and the instance is claimed before the session exists, so a second start builds no session of
 * its own. After that the session drives the run, and its ended signal is what stops the loop.
 */
#include "common/Services.h"
#include "common/SingleInstance.h"
#include "common/ui/GuiDialogs.h"
#include "varnel/ui/MainWindow.h"
#include "varnel/ui/VarnelSession.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <cstdio>

namespace {
const char kUsage[] = "usage: varnel [/silent]\n"
                      "\n"
                      "Varnel, the colour scheme tool: pick colours from the screen, derive shades,\n"
                      "keep a palette of ten colours and try them on link and text samples.\n"
                      "\n"
                      "  /silent     start without the splash window (as Quorrel starts it)\n"
                      "  -h, --help  this text\n";
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORREL_VERSION));
    // the desktop entry that names this program (its icon on the task bar)
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorrelsuite.Varnel"));
    QApplication::setQuitOnLastWindowClosed(false); // the run ends with the main window's exit

    // The first argument is the program's own name and is dropped; otherwise the exact comparison
    // with "/silent" below could not match.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // A smoke test also counts as silent, whatever other arguments stand beside it.
    const bool smokeTest = args.contains(QStringLiteral("--smoke-test"));
    // exactly "/silent" skips the splash; anything else starts as usual
    const bool silent = args == QStringList{QStringLiteral("/silent")} || smokeTest;

    // Declared before the services, which hold a pointer to it: locals are destroyed in reverse
    // order, so the dialogs outlive their user.
    common::GuiDialogs dialogs;
    common::Services services(&dialogs);
    services.setYield([] { QCoreApplication::processEvents(); });
    services.setAddressOpener(
        [](const QString& address) { return QDesktopServices::openUrl(QUrl(address)); });

    common::SingleInstance instance(QStringLiteral("varnel"));
    switch (instance.tryClaim(common::SingleInstance::WhenHeld::CallForward)) {
    case common::SingleInstance::Claim::Taken:
        break;
    case common::SingleInstance::Claim::HeldByAnother:
        std::fprintf(stderr, "Varnel is running already: its windows are brought forward.\n");
        return 0;
    // A failed claim is reported but does not end the program; it goes on without the guard
    // against a second instance.
    case common::SingleInstance::Claim::Failed:
        std::fprintf(stderr, "Varnel cannot announce itself: %s\n", qPrintable(instance.errorString()));
        break;
    }

    varnel::VarnelSession session(services);
    QObject::connect(&instance, &common::SingleInstance::comeForwardRequested, &session,
                     &varnel::VarnelSession::comeForward);
    // Closing the last window does not quit here, so without this connection exec() would not
    // return when the session ends.
    QObject::connect(&session, &varnel::VarnelSession::ended, &app, &QCoreApplication::quit);
    session.start(silent);
    // The session is started in full, but the event loop is not entered: the window title is
    // printed as the sign of a complete start.
    if (smokeTest) {
        std::printf("%s\n", qPrintable(session.mainWindow()->windowTitle()));
        std::fflush(stdout);
        return 0;
    }
    return app.exec();
}
