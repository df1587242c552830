/*
 * Builds a slideshow folder with its pictures and script, opens it into a QuorrelState and leaves
 * it ready for an editing operation. load() must come first in a test; selectJava() and
 * selectFiles() then set the highlights, and namesOnDisk() reads the script file again, so that a
 * test can compare the list in memory with what was written.
 */
#pragma once
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/QuorrelState.h"
#include "tests/support/SlideshowMaker.h"
#include "tests/support/TestEnvironment.h"

#include <QLocale>
#include <gtest/gtest.h>

// A loaded slideshow of the pictures a..f.jpg whose Java list holds the given names.
class EditingTest : public ::testing::Test {
protected:
    // A fixed locale keeps the results the same on each machine; TearDown() gives the system's one
    // back.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    void load(const QStringList& javaList,
              const QStringList& pictures = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"},
              const QString& title = "Edit") {
        QStringList entries;
        for (int i = 0; i < javaList.size(); ++i)
            entries << testing_support::entryLine(javaList[i], "Legend of " + javaList[i],
                                                  i == javaList.size() - 1);
        folder = testing_support::makeSlideshow(folders.home() + "/_WEB_DESIGN/site/slideshow/" + title,
                                                pictures, entries);
        state.FileListFolder = folder;
        state.refreshFileList();
        // Opening a slideshow shows these two boxes, and verify() below checks that both came.
        dialogs->expect(" ANALYSING SYSTEM FILES ! ", common::MsgAnswer::Ok);
        dialogs->expect(" SYSTEM FILES OK !", common::MsgAnswer::Ok);
        ASSERT_TRUE(quorrel::SlideShowProject_Open(state, folder));
        ASSERT_TRUE(quorrel::JavaScript_FillList(state));
        dialogs.verify();
        state.imageFiles.setAllSelected(false);
    }
    void selectJava(const QList<int>& rows) {
        state.javaFiles.setAllSelected(false);
        for (int r : rows)
            state.javaFiles.setSelected(r, true);
    }
    void selectFiles(const QList<int>& rows) {
        state.imageFiles.setAllSelected(false);
        for (int r : rows)
            state.imageFiles.setSelected(r, true);
    }
    // the names of _jas.js's entries, in order
    QStringList namesOnDisk() const {
        QStringList names;
        const QString js = QString::fromLatin1(testing_support::UserFolders::readAll(folder + "_jas.js"));
        qsizetype at = js.indexOf("images : [");
        // From the marker on, each [" starts an entry: for ["a.jpg","Legend" the name runs from
        // two characters behind the bracket to the next quote, a.jpg.
        while ((at = js.indexOf("[\"", at + 1)) >= 0)
            names << js.mid(at + 2, js.indexOf('"', at + 2) - at - 2);
        return names;
    }

    testing_support::UserFolders folders;
    testing_support::DialogScript dialogs;
    // state takes its services from dialogs, so dialogs must be declared above it to be built
    // first and destroyed later.
    quorrel::QuorrelState state{dialogs.services()};
    QString folder;
};
