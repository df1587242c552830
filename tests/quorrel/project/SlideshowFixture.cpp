/*
 * Builds slideshow folders below the test's home folder and opens them through the project
 * functions. showFolder points the state's file list at a folder, and openHealthy does this first,
 * then queues the expected messages before the open that brings them up.
 */
#include "tests/quorrel/project/SlideshowFixture.h"

#include "common/TextFile.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/Templates.h"

#include <QDir>
#include <QFile>
#include <QLocale>

using common::MsgAnswer;

void ProjectTest::SetUp() {
    // A fixed default locale keeps locale-dependent text the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void ProjectTest::TearDown() {
    QLocale::setDefault(QLocale::system());
}

QString ProjectTest::makeSlideshow(const QString& title, const QStringList& images,
                                   const QStringList& entryLines, const Page& page) {
    return testing_support::makeSlideshow(folders.home() + "/_WEB_DESIGN/site/slideshow/" + title, images,
                                          entryLines, page);
}

void ProjectTest::showFolder(const QString& folder) {
    state.FileListFolder = folder;
    state.refreshFileList();
}

bool ProjectTest::openHealthy(const QString& folder) {
    showFolder(folder);
    dialogs->expect(" ANALYSING SYSTEM FILES ! ", MsgAnswer::Ok);
    dialogs->expect(" SYSTEM FILES OK !", MsgAnswer::Ok);
    // The list is filled only if the open succeeded.
    const bool ok = quorrel::SlideShowProject_Open(state, folder) && quorrel::JavaScript_FillList(state);
    dialogs.verify();
    return ok;
}

QByteArray ProjectTest::bytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
