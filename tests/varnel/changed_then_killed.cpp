// Varnel's session in a process of its own, to be killed: it opens a scheme,
// saves it under another name, says "changed" and then only waits, as a
// session does until its user closes it.
// usage: varnel_changed_then_killed OPEN_PATH SAVE_PATH
#include "common/ScriptedDialogs.h"
#include "common/Services.h"
#include "varnel/ui/MainWindow.h"
#include "varnel/ui/VarnelSession.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    common::ScriptedDialogs dialogs;
    common::Services services(&dialogs);
    varnel::VarnelSession session(services);
    session.start(true);
    if (!session.mainWindow()->openFile(args[1]))
        return 1;
    dialogs.expectSaveFile(args[2]);
    if (!session.mainWindow()->saveAs())
        return 1;
    std::printf("changed\n");
    std::fflush(stdout);
    return app.exec();
}
