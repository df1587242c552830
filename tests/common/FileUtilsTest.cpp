#include "common/FileUtils.h"
#include "common/Platform.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace common;
using testing_support::writeFile;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = tmp.path();
        QDir().mkpath(root + "/Photos/Sub");
        writeFile(root + "/Photos/a.JPG");
        writeFile(root + "/Photos/notes.txt");
    }
    QTemporaryDir tmp;
    QString root;
};

TEST_F(FileUtilsTest, PathExists) {
    const struct {
        QString path;
        bool expected;
    } rows[] = {
        {"", false},
        {root + "/Photos/", true},        // folder with final slash
        {root + "/Photos/a.JPG/", false}, // a file is no folder
        {root + "/Photos", true},
        {root + "/Photos/a.JPG", true},
        {root + "/Photos/*.jpg", true}, // wildcards ignore case
        {root + "/Photos/*.gif", false},
        {root + "/Photos/Su*", false}, // with "*" only files count
        {root + "/Missing/*.jpg", false},
        {root + "/Photos/missing.jpg", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Path_Exists(r.path), r.expected) << r.path.toStdString();
}

TEST_F(FileUtilsTest, FileOrFolderExists) {
    EXPECT_TRUE(FileOrFolder_Exists(root + "/Photos"));
    EXPECT_TRUE(FileOrFolder_Exists(root + "/Photos/Su*")); // folders match wildcards too
    EXPECT_TRUE(FileOrFolder_Exists(root + "/Photos/*.*"));
    EXPECT_TRUE(FileOrFolder_Exists(root + "/Photos/?.jpg"));
    EXPECT_FALSE(FileOrFolder_Exists(root + "/Photos/*.png"));
    EXPECT_FALSE(FileOrFolder_Exists(""));
}

TEST_F(FileUtilsTest, FolderOfPath) {
    const QString program = root + "/program";
    EXPECT_EQ(Folder_OfPath(root + "/Photos/a.JPG", program), root + "/Photos/");
    EXPECT_EQ(Folder_OfPath(root + "/Photos/", program), root + "/Photos/");
    EXPECT_EQ(Folder_OfPath(root + "/Gone/a.jpg", program), root + "/program/");
    EXPECT_EQ(Folder_OfPath("", program), root + "/program/");
    EXPECT_EQ(Folder_OfPath("no-folder-at-all", program), root + "/program/");
}

TEST(Wait, WaitsTheElapsedTime) {
    QElapsedTimer t;
    t.start();
    int yields = 0;
    Services services;
    services.setYield([&] { ++yields; });
    Wait(services, 0.2);
    EXPECT_GT(yields, 0); // the window keeps repainting while it waits
    EXPECT_GE(t.elapsed(), 200);
    EXPECT_LT(t.elapsed(), 2000);
}

TEST(DriveTypes, TextsAndCodes) {
    const struct {
        int code;
        const char* text;
    } rows[] = {{0, "Unknown drive type"}, {1, "Drive does not exist"}, {2, "Removeable drive"},
                {3, "Fixed drive"},        {4, "Remote drive"},         {5, "CD rom drive"},
                {6, "Ram disk"},           {99, "Unknown drive type"}};
    for (const auto& r : rows)
        EXPECT_EQ(Drive_TypeText(r.code), QString::fromLatin1(r.text));
    EXPECT_EQ(Drive_GetType("/no/such/place", platform::systemVolumes()), platform::DriveNoRoot);
}
