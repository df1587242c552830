#include "quorrel/imageinfo/ImageFolder.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace quorrel;

namespace {

QByteArray gif(int w, int h) {
    return QByteArray("GIF89a") + char(w & 255) + char(w >> 8) + char(h & 255) + char(h >> 8) + char(0x80) +
           QByteArray(2, '\0');
}

// the names of the rows, sorted: sibling folders come in file-system order
QStringList names(const QList<QStringList>& rows) {
    QStringList out;
    for (const QStringList& row : rows)
        out << row.value(0);
    out.sort();
    return out;
}

} // namespace

// Links to folders are followed, but a folder reached twice (through a link to a
// sibling, or a link that loops back up) is listed once, and the walk ends.
TEST(ImageFolder, EachRealFolderOnce) {
    const struct {
        const char* name;
        QStringList links; // "link=target", target relative to the link's folder
        QStringList expected;
    } rows[] = {
        {"a folder linking to itself", {"self=."}, {"a.gif ", "b.gif "}},
        {"a sub-folder linking to its parent", {"sub/up=.."}, {"a.gif ", "b.gif "}},
        {"a link to a sibling folder", {"twin=sub"}, {"a.gif ", "b.gif "}},
        {"a link to a folder outside the tree", {"outside=../elsewhere"}, {"a.gif ", "b.gif ", "c.gif "}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QTemporaryDir dir;
        const QString root = dir.filePath("show");
        testing_support::writeFile(root + "/a.gif", gif(3, 4));
        testing_support::writeFile(root + "/sub/b.gif", gif(5, 6));
        testing_support::writeFile(dir.filePath("elsewhere/c.gif"), gif(7, 8));
        for (const QString& link : r.links) {
            const QString at = root + '/' + link.section('=', 0, 0);
            ASSERT_TRUE(QFile::link(link.section('=', 1), at)) << at.toStdString();
        }
        const QList<QStringList> found = ImageFolder_Rows(root);
        EXPECT_EQ(names(found), r.expected);
        ASSERT_FALSE(found.isEmpty());
        EXPECT_EQ(found.first(), (QStringList{"a.gif ", " 13", " 3", " 4"})); // the top folder's files first
    }
}
