// Makes a new slideshow the way the New Slideshow window does, for the benches
// that need a real one on disk (bench/page-quality.sh):
//
//   new_slideshow_bench FOLDER COLUMNS PICTURE...
//
// FOLDER must not exist yet (its parent must). The steps are the window's:
// the folder with its templates, the pictures imported (copied, under
// corrected names), the first script; then the layout editor's choice of
// COLUMNS (1 to 7) and its update of the page and the style file. No page
// thumbnails are made: the first save (quorrel-slideshow save) makes them.
// The user's settings are not touched: the layout editor's writes go to a
// temporary settings folder.
#include "quorrel/cli/HeadlessDialogs.h"
#include "quorrel/editing/NewSlideshow.h"
#include "quorrel/editing/PictureFiles.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/ProjectReports.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/StyleFile.h"
#include "quorrel/project/SystemFiles.h"
#include "quorrel/project/TextFunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int fail(const QString& what, const common::Report& report = {}) {
    std::fprintf(stderr, "new_slideshow_bench: %s\n", qPrintable(what));
    for (const common::ReportMessage& m : report.messages)
        std::fprintf(stderr, "  %s: %s\n", qPrintable(m.title.trimmed()), qPrintable(m.text));
    return 1;
}

int failedWrites(const QString& step, const quorrel::FailedWrites& failed) {
    for (const QString& line : failed.explain())
        std::fprintf(stderr, "new_slideshow_bench: %s: %s\n", qPrintable(step), qPrintable(line));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // the layout editor saves its choices as the user's settings: here they go nowhere
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path() + "/config"));
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    bool numeric = false;
    const int columns = args.size() >= 2 ? args.at(1).toInt(&numeric) : 0;
    if (args.size() < 3 || !numeric || columns < 1 || columns > 7) {
        std::fprintf(stderr, "Usage: new_slideshow_bench FOLDER COLUMNS(1-7) PICTURE...\n");
        return 2;
    }
    const QString folder = QDir::cleanPath(QFileInfo(args.at(0)).absoluteFilePath()) + u'/';
    QStringList pictures;
    for (const QString& p : args.mid(2))
        pictures << QFileInfo(p).absoluteFilePath();

    quorrel::cli::HeadlessDialogs dialogs;
    common::Services services(&dialogs);

    // 1. the folder and its templates
    const quorrel::NewFolderReport made = quorrel::createSlideshowFolder(services, folder);
    if (!made.ok)
        return fail(QStringLiteral("cannot make the slideshow folder %1").arg(folder), made.report);

    // 2. the pictures, imported as the window imports them
    const quorrel::ArrivalReport copied = quorrel::copyPicturesInto(services, pictures, folder, true);
    if (!copied.failed.isEmpty())
        return fail(QStringLiteral("pictures not copied: %1").arg(copied.failed.join(QStringLiteral(", "))));

    // 3. the first script, of every picture in the folder
    {
        quorrel::QuorrelState state(services);
        state.JavaScriptResetMode = true; // as after the window made the folder
        const quorrel::NewScriptReport script = quorrel::createSlideshowScript(state, folder);
        if (!script.ok)
            return fail(QStringLiteral("cannot write the first script in %1").arg(folder), script.report);
    }

    // 4. the slideshow opened as the command line opens it, the column count
    //    chosen in the layout editor, and the editor's update of the page
    quorrel::QuorrelState state(services);
    state.FileListFolder = folder;
    state.refreshFileList();
    quorrel::Interaction quiet;
    quiet.readOnly = true;
    const quorrel::OpenReport opened = quorrel::openProject(state, folder, quiet);
    if (opened.verdict != quorrel::OpenVerdict::Opened)
        return fail(QStringLiteral("cannot open the new slideshow %1").arg(folder), opened.report);
    state.values.NumberOfColumns = columns;
    state.values.txtReplace[3] = u' ' + quorrel::styleFileName(columns);
    const quorrel::UpdateReport updated = quorrel::updateSystemFiles(state);
    if (!updated.failed.isEmpty())
        return failedWrites(QStringLiteral("update"), updated.failed);
    // the page as the save writes it (the save itself would make the thumbnails)
    const quorrel::WriteResult page = quorrel::writeText(
        state.ss.PHPfile, quorrel::Text_ConvertEntities(state.ss.PHPtext, true) + QStringLiteral("\r\n"));
    if (!page.ok())
        return fail(page.explain());

    std::printf("%s: new slideshow, %d picture(s), %d column(s)\n", qPrintable(folder), copied.chosen,
                columns);
    return 0;
}
