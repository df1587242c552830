#include "common/Dialogs.h"
#include "common/InstanceNames.h"
#include "common/Platform.h"
#include "common/SettingsStore.h"
#include "common/ui/GuiDialogs.h"
#include "glyphon/ui/GlyphonWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstdio>
#include <unistd.h>

namespace {
bool answers(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    return socket.waitForConnected(200);
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(" TEXT to JPEG Encoder"));
    common::GuiDialogs dialogs;
    common::setDialogs(&dialogs);

    // one Glyphon at a time
    const QString self = QStringLiteral("glyphon-instance-%1").arg(::getuid());
    if (answers(self)) {
        common::dialogs().inform(common::MsgIcon::Warning, QStringLiteral(" ERROR"),
                                 QStringLiteral("The \"Text to JPG Encoder\" is already running!"));
        return 0;
    }
    QLocalServer instance;
    QLocalServer::removeServer(self);
    instance.listen(self);

    // a running Quorrel holds its presence socket: then Glyphon makes a separator for it
    const bool slideshow = answers(common::quorrelPresenceName());
    const QString home = common::platform::homeFolder();
    QString folder = slideshow ? common::quorrelSetting(QStringLiteral("OpenPathImg"), home)
                               : QFileInfo(common::quorrelSetting(QStringLiteral("GlyphonFileName"), home + "/x")).absolutePath();
    if (!QFileInfo(folder).isDir())
        folder = home;
    glyphon::GlyphonWindow window(slideshow, folder);
    window.show();
    if (app.arguments().contains(QStringLiteral("--smoke-test"))) {
        std::printf("%s: %s\n", qPrintable(window.windowTitle()), qPrintable(window.signal()->text()));
        std::fflush(stdout);
        window.close();
        return 0;
    }
    return app.exec();
}
