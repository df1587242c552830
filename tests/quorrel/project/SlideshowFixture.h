#pragma once
#include "quorrel/project/QuorrelState.h"
#include "tests/support/SlideshowMaker.h"
#include "tests/support/TestEnvironment.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>

// A slideshow folder made from the shipped templates, as a new slideshow is
// made, and a project state whose image file list shows it.
class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    using Page = testing_support::PageValues;
    // Makes <docroot>/site/slideshow/<title>/ with the pictures (dated
    // `imageTime`), _jas.js holding `entryLines` and the page and style files.
    QString makeSlideshow(const QString& title, const QStringList& images, const QStringList& entryLines,
                          const Page& page);
    QString makeSlideshow(const QString& title, const QStringList& images, const QStringList& entryLines) {
        return makeSlideshow(title, images, entryLines, Page{});
    }
    // An entry line as the program writes it.
    static QString entryLine(const QString& name, const QString& legend, bool last = false) {
        return testing_support::entryLine(name, legend, last);
    }
    static QString templateText(const QString& name) { return testing_support::templateText(name); }

    void showFolder(const QString& folder);
    // Opens a healthy slideshow: expects the two messages of the analysis.
    bool openHealthy(const QString& folder);

    static QByteArray bytes(const QString& path);

    testing_support::UserFolders folders;
    testing_support::DialogScript dialogs;
    quorrel::QuorrelState state{dialogs.services()};
};
