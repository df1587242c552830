/*
 * Builds and takes down the main window for the shell tests and prepares slideshow folders for it.
 * Volumes, settings and folders have to be in place before start(), which creates the state and
 * then the window on top of it.
 */
#include "tests/quorrel/shell/MainWindowFixture.h"

#include "quorrel/settings/QuorrelSettings.h"
#include "tests/support/SlideshowMaker.h"

#include <QDir>
#include <QTest>

void MainWindowTest::SetUp() {
    useVolumes({{"/", "root", "ext4", common::platform::DriveFixed, true}});
}

void MainWindowTest::TearDown() {
    // The window was built on a reference to the state, so it goes first; the other order would
    // leave it with a dangling reference.
    win.reset();
    state.reset();
}

void MainWindowTest::useVolumes(QList<common::platform::Volume> volumes) {
    dialogs.services().setVolumeProvider([volumes] { return volumes; });
}

void MainWindowTest::start() {
    state = std::make_unique<quorrel::QuorrelState>(dialogs.services());
    win = std::make_unique<quorrel::MainWindow>(*state);
    win->show();
    QCoreApplication::processEvents();
}

// Parks a doubled ampersand as \x01 while the single markers are removed: "&Cut && Paste" becomes
// "Cut & Paste".
QString MainWindowTest::shownCaption(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// Tries the menu's own actions first and then those of its descendants, which reaches submenus;
// gives null when the menu or the caption is not found.
QAction* MainWindowTest::menuEntry(const QString& menuName, const QString& caption) const {
    auto* menu = win->findChild<QMenu*>(menuName);
    if (!menu)
        return nullptr;
    const QList<QAction*> all = menu->findChildren<QAction*>();
    for (QAction* a : menu->actions())
        if (shownCaption(a->text()) == caption)
            return a;
    for (QAction* a : all)
        if (shownCaption(a->text()) == caption)
            return a;
    return nullptr;
}

QString MainWindowTest::slideshowFolder(const QString& title, const QStringList& files) const {
    const QString folder = docRoot() + "/site/slideshow/" + title;
    QDir().mkpath(folder);
    for (const QString& f : files)
        testing_support::writeFile(folder + "/" + f, f.toLatin1());
    return folder;
}

QString MainWindowTest::startInSlideshow(const QString& title, const QStringList& pictures,
                                         const QStringList& entries) {
    const QString folder =
        testing_support::makeSlideshow(docRoot() + "/site/slideshow/" + title, pictures, entries);
    // The setting holds the folder without its final "/", while callers get it with one.
    quorrel::saveSetting(quorrel::Setting::OpenPathImg, folder.chopped(1));
    start();
    return folder;
}

void MainWindowTest::importSlideshow() {
    dialogs->expect(" ANALYSING SYSTEM FILES ! ", common::MsgAnswer::Ok);
    dialogs->expect(" SYSTEM FILES OK !", common::MsgAnswer::Ok);
    menuEntry("mnuSlideshow", "Import Data From Javascript...")->trigger();
    dialogs.verify();
}
