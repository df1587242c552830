// Saves one file again and again with the program's own writers, alternating
// between two versions, until it is killed:
//   durable_writer jas FOLDER once 0|1   the slideshow's _jas.js, one version
//   durable_writer jas FOLDER loop       both versions in turn, forever
//   durable_writer csc PATH once 0|1     a colour scheme file
//   durable_writer csc PATH loop
// "writing" goes to standard output once the first save is done.
#include "common/Services.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/QuorrelState.h"
#include "varnel/SchemeFile.h"

#include <QCoreApplication>
#include <cstdio>
#include <functional>

namespace {

int fail(const char* why) {
    std::fprintf(stderr, "durable_writer: %s\n", why);
    return 2;
}

// Runs `save` with version 0 and 1 in turn; false when a save failed.
int run(bool loop, int version, const std::function<bool(int)>& save) {
    if (!save(version))
        return fail("the save failed");
    std::puts("writing");
    std::fflush(stdout);
    for (int v = 1 - version; loop; v = 1 - v)
        if (!save(v))
            return fail("the save failed");
    return 0;
}

varnel::ColorScheme schemeVersion(int v) {
    varnel::ColorScheme s;
    s.UserName = v == 0 ? QStringLiteral("old version") : QStringLiteral("new version");
    for (int n = 0; n < 10; ++n) {
        s.FinalColors[size_t(n)].Description = QStringLiteral(" slot %1 of version %2 ").arg(n).arg(v);
        s.FinalColors[size_t(n)].Shown = v == 1;
    }
    s.SchemeDescription = QString(4000, v == 0 ? u'a' : u'b');
    return s;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || (args[3] == QLatin1String("once") && args.size() < 5))
        return fail("usage: durable_writer jas|csc TARGET once 0|1 | loop");
    const bool loop = args[3] == QLatin1String("loop");
    const int version = loop ? 0 : args[4].toInt();

    if (args[1] == QLatin1String("csc")) {
        const QString path = args[2];
        return run(loop, version, [&](int v) { return varnel::FileSave(path, schemeVersion(v)).ok; });
    }

    common::Services services;
    quorrel::QuorrelState state(services);
    QString folder = args[2];
    if (!folder.endsWith(u'/'))
        folder += u'/';
    state.FileListFolder = folder;
    state.refreshFileList();
    quorrel::Interaction quiet;
    quiet.readOnly = true;
    if (quorrel::openProject(state, folder, quiet).verdict != quorrel::OpenVerdict::Opened)
        return fail("the slideshow cannot be opened");
    quorrel::fillJavaList(state);
    if (state.javaRecords.empty())
        return fail("the slideshow has no pictures");
    return run(loop, version, [&](int v) {
        // the versions differ in the first picture's legend
        state.javaRecords.front().Legend =
            v == 0 ? QStringLiteral("old legend") : QStringLiteral("new legend");
        return quorrel::writeScript(state).ok();
    });
}
