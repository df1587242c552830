#include "common/Services.h"
#include "common/SingleInstance.h"
#include "common/ui/GuiDialogs.h"
#include "quorrel/project/DebugViewer.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/shell/ui/MainWindow.h"
#include "quorrel/shell/ui/SplashWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorrel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORREL_VERSION));
    // the desktop entry that names this program (its icon on the task bar)
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorrelsuite.Quorrel"));

    // --smoke-test: start as usual, report the main window's caption, and quit
    // (used by the tests to check that the program starts under X and offscreen)
    const bool smokeTest = app.arguments().contains(QStringLiteral("--smoke-test"));

    common::GuiDialogs guiDialogs;
    common::Services services(&guiDialogs);
    services.setYield([] { QCoreApplication::processEvents(); });
    services.setAddressOpener(
        [](const QString& address) { return QDesktopServices::openUrl(QUrl(address)); });
    services.setEditorOpener(quorrel::openInTextEditor);

    // One Quorrel per user: a second start brings the running one forward and
    // ends. Glyphon tells from the same name that a slideshow may wait for its separator.
    common::SingleInstance presence(QStringLiteral("quorrel"));
    switch (presence.tryClaim(common::SingleInstance::WhenHeld::CallForward)) {
    case common::SingleInstance::Claim::Taken:
        break;
    case common::SingleInstance::Claim::HeldByAnother:
        std::fprintf(stderr, "Quorrel is running already: its window is brought forward.\n");
        return 0;
    case common::SingleInstance::Claim::Failed:
        // better a Quorrel that Glyphon cannot see than none
        std::fprintf(stderr, "Quorrel cannot announce itself to Glyphon: %s\n",
                     qPrintable(presence.errorString()));
        break;
    }

    quorrel::QuorrelState state(services);
    std::unique_ptr<quorrel::MainWindow> mainWindow;

    QPointer<quorrel::SplashWindow> splash = new quorrel::SplashWindow;
    QObject::connect(&presence, &common::SingleInstance::comeForwardRequested, [&] {
        if (mainWindow)
            mainWindow->comeForward();
        else if (splash)
            splash->raise();
    });
    QObject::connect(splash, &quorrel::SplashWindow::finished, [&] {
        mainWindow = std::make_unique<quorrel::MainWindow>(state);
        mainWindow->show();
        if (smokeTest) {
            QTimer::singleShot(300, [&] {
                std::printf("main window: %s\nfolder: %s\n", qPrintable(mainWindow->windowTitle()),
                            qPrintable(state.OpenPathImg));
                std::fflush(stdout);
                mainWindow->close();
            });
        }
    });
    splash->start();
    if (smokeTest)
        QTimer::singleShot(500, splash, [splash] {
            std::printf("splash shown, opacity %d of 255\n", splash->opacity());
            std::fflush(stdout);
        });
    const int rc = app.exec();
    mainWindow.reset();
    return rc;
}
