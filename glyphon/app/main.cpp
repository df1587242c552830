#include "common/Dialogs.h"
#include "common/Platform.h"
#include "common/Services.h"
#include "common/SingleInstance.h"
#include "common/ui/GuiDialogs.h"
#include "glyphon/ui/GlyphonWindow.h"
#include "quorrel/settings/QuorrelSettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(" TEXT to JPEG Encoder"));
    common::GuiDialogs dialogs;
    common::Services services(&dialogs);
    services.setYield([] { QCoreApplication::processEvents(); });

    // one Glyphon at a time; the running one is left undisturbed
    common::SingleInstance instance(QStringLiteral("glyphon"));
    if (instance.tryClaim() == common::SingleInstance::Claim::HeldByAnother) {
        services.dialogs().inform(common::MsgIcon::Warning, QStringLiteral(" ERROR"),
                                  QStringLiteral("The \"Text to JPG Encoder\" is already running!"));
        return 0;
    }

    // a running Quorrel holds its name: then Glyphon makes a separator for it
    const bool slideshow = common::SingleInstance::isRunning(QStringLiteral("quorrel"));
    const QString home = common::platform::homeFolder();
    const QString lastFile = quorrel::setting(quorrel::Setting::GlyphonFileName);
    QString folder = slideshow            ? quorrel::setting(quorrel::Setting::OpenPathImg)
                     : lastFile.isEmpty() ? home
                                          : QFileInfo(lastFile).absolutePath();
    if (!QFileInfo(folder).isDir())
        folder = home;
    glyphon::GlyphonWindow window(services, slideshow, folder);
    window.show();
    if (app.arguments().contains(QStringLiteral("--smoke-test"))) {
        std::printf("%s: %s\n", qPrintable(window.windowTitle()), qPrintable(window.signal()->text()));
        std::fflush(stdout);
        window.close();
        return 0;
    }
    return app.exec();
}
