#pragma once
#include "common/Platform.h"
#include "common/SettingsStore.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/Templates.h"
#include "quorrel/shell/ui/MainWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

// A main window on a fresh settings store, with one fixed volume "/" unless a
// test gives its own, and scripted dialogs.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void useVolumes(QList<common::platform::Volume> volumes);
    void start();

    template <class T> T* child(const QString& name) const {
        T* w = win->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // the entry of a menu by its caption as shown, without the mnemonic marker
    QAction* menuEntry(const QString& menuName, const QString& caption) const;
    static QString shownCaption(QString text);

    // a slideshow folder in the standard place <docroot>/site/slideshow/<title>
    QString slideshowFolder(const QString& title, const QStringList& files = {}) const;
    QString docRoot() const { return folders.home() + "/_WEB_DESIGN"; }
    // makes the slideshow <docroot>/site/slideshow/<title> with its pictures and
    // _jas.js entries, and starts the main window in its folder; the folder, with "/"
    QString startInSlideshow(const QString& title, const QStringList& pictures, const QStringList& entries);
    // "Import Data From Javascript..." on the open folder, its two checks answered
    void importSlideshow();

    testing_support::UserFolders folders;
    testing_support::DialogScript dialogs;
    std::unique_ptr<quorrel::QuorrelState> state;
    std::unique_ptr<quorrel::MainWindow> win;
};
