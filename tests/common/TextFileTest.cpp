/*
 * Exercises the text-file helpers on real files: which bytes a write puts on disk, how bytes are
 * decoded and split on the way back, and what is left when a write fails. Most tests work in a
 * QTemporaryDir, which takes its contents away when it goes out of scope. Folder listings after
 * the writes show whether a temporary file was left behind. Failures are expected both as a
 * returned value and as a message that is not empty.
 */
#include "common/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace common;

TEST(TextFile, WritesCrLfAndWindows1252AndReadsItBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    // Three kinds of line end go in and each becomes one \r\n; the \r\n already there is not
    // doubled. U+00E9 becomes the single byte E9. The raw bytes are checked first, since reading
    // back splits at any line end and would hide a wrong one.
    ASSERT_TRUE(writeTextFile(path, QStringLiteral("caf\u00E9\nline two\r\nthree\rend")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("caf\xE9\r\nline two\r\nthree\r\nend"));
    const TextFileRead r = readTextFile(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(splitLines(r.text), (QStringList{QStringLiteral("caf\u00E9"), QStringLiteral("line two"),
                                               QStringLiteral("three"), QStringLiteral("end")}));
}

TEST(TextFile, SplitLinesHandlesEveryLineEnd) {
    // A line end closes its line: the last \r\n adds no fifth, empty entry. A blank line between
    // two others is kept, and a null text has no lines at all, not one empty line.
    EXPECT_EQ(splitLines(QStringLiteral("a\r\nb\nc\rd\r\n")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines(QStringLiteral("a\r\n\r\nb")), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(splitLines(QString()).isEmpty());
}

TEST(TextFile, FailedWriteLeavesTheOldFileWhole) {
    // /proc takes no new files, not even from root: the replacement cannot be made
    const QString path = QStringLiteral("/proc/version");
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // With nothing read here, the comparison after each failed write would prove nothing.
    ASSERT_FALSE(before.isEmpty());
    // the synced write and the one for derived files alike
    for (const auto write :
         {+[](const QString&p, QString*e) { return writeTextFile(p, QStringLiteral("new"), e); },
          +[](const QString&p, QString*e) { return writeDerivedFile(p, "new", e); }}) {
        // Declared inside the loop, so that a message from the first writer cannot pass for one
        // from the second.
        QString error;
        EXPECT_FALSE(write(path, &error));
        EXPECT_FALSE(error.isEmpty());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
}

// A derived file replaces the old one whole and leaves no temporary file beside it.
// A write replaces the file a link leads to (the link stays), keeps the old
// file's permissions, gives a new one the usual ones, refuses a folder, and
// leaves no other file in the folder.
TEST(TextFile, AtomicWriteGoesThroughLinksAndKeepsPermissions) {
    QTemporaryDir dir;
    const auto at = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const auto native = [](const QString& path) { return QFile::encodeName(path); };
    // Uses lstat, which describes a link itself and not the file it leads to. A missing path gives
    // 0, which is neither a link nor any mode expected below.
    const auto modeOf = [&native](const QString& path) {
        struct stat st {};
        return ::lstat(native(path).constData(), &st) == 0 ? st.st_mode : mode_t(0);
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(writeFileAtomically(at("sub/target.txt"), "old"));
    // 0640 differs from the 0644 a new file gets under the common umask 022, so a mode that was
    // reset would show.
    ASSERT_EQ(::chmod(native(at("sub/target.txt")).constData(), 0640), 0);
    // A relative target counts from the link's own folder, not from the working directory. "chain"
    // leads to "relative" by an absolute path, so two links must be followed; "dangling" names a
    // file that does not exist yet; "loop" names itself.
    ASSERT_EQ(::symlink("sub/target.txt", native(at("relative")).constData()), 0);
    ASSERT_EQ(::symlink(native(at("relative")).constData(), native(at("chain")).constData()), 0);
    ASSERT_EQ(::symlink("sub/made.txt", native(at("dangling")).constData()), 0);
    ASSERT_EQ(::symlink("loop", native(at("loop")).constData()), 0);

    // The umask can only be read by setting another, so it is put back at once. It holds for the
    // whole process.
    const ::mode_t mask = ::umask(022);
    ::umask(mask);
    const struct {
        const char* written; // the name given
        const char* file;    // the file that holds the bytes afterwards
        mode_t mode;         // its permissions
    } rows[] = {
        {"new.txt", "new.txt", 0666 & ~mask},       {"sub/target.txt", "sub/target.txt", 0640},
        {"relative", "sub/target.txt", 0640},       {"chain", "sub/target.txt", 0640},
        {"dangling", "sub/made.txt", 0666 & ~mask},
    };
    // Each row writes its own bytes. Rows two to four all end in sub/target.txt, with versions 2,
    // 3 and 4, so a write that did nothing would find the previous row's text.
    int version = 0;
    for (const auto& r : rows) {
        const QByteArray bytes = "version " + QByteArray::number(++version);
        QString error;
        ASSERT_TRUE(writeFileAtomically(at(r.written), bytes, &error))
            << r.written << ": " << error.toStdString();
        QFile f(at(r.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << r.file;
        EXPECT_EQ(f.readAll(), bytes) << r.written;
        EXPECT_EQ(modeOf(at(r.file)) & 07777, r.mode) << r.written;
    }
    // Renaming a new file over the link's own name would have turned the link into a plain file.
    for (const char* link : {"relative", "chain", "dangling"})
        EXPECT_TRUE(S_ISLNK(modeOf(at(link)))) << link;

    // a folder and a link that leads round in a circle are not written, and say why
    for (const char* name : {"sub", "loop"}) {
        QString error;
        EXPECT_FALSE(writeFileAtomically(at(name), "x", &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
    // QDir::System is needed for "loop" to be listed, as Qt otherwise leaves out links that lead
    // to nothing.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
        (QStringList{"chain", "dangling", "loop", "new.txt", "relative", "sub"}));
    EXPECT_EQ(QDir(at("sub")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"made.txt", "target.txt"}));
}

TEST(TextFile, DerivedFileReplacesTheOldOneWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.jpg"));
    // Each content is shorter than the one before, 17 bytes, then 6, then none: writing over the
    // old file without cutting it would leave a tail. Empty content is a valid write and leaves an
    // empty file.
    for (const QByteArray& bytes : {QByteArray("first, and longer"), QByteArray("second"), QByteArray()}) {
        ASSERT_TRUE(writeDerivedFile(path, bytes));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("t.jpg")});
}

TEST(TextFile, MissingFileIsAnErrorNotAnEmptyText) {
    const TextFileRead r = readTextFile(QStringLiteral("/nonexistent/folder/file.txt"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(TextFile, FilesWrittenTogetherChangeAllOrNone) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.txt")), b = dir.filePath(QStringLiteral("b.txt"));
    ASSERT_TRUE(writeFileAtomically(a, "old a"));
    // Read permission for others is what a temporary file made for its owner alone would lack; it
    // is looked for again after the successful write.
    QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);

    // the last target cannot be replaced (it is a folder): neither file changes, nothing is left behind
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("c.txt")));
    const auto failed =
        writeFilesTogether({{a, "new a"}, {b, "new b"}, {dir.filePath(QStringLiteral("c.txt")), "new c"}});
    // A value means failure and carries the path and the message; no value means that all files
    // were replaced.
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->path, dir.filePath(QStringLiteral("c.txt")));
    EXPECT_FALSE(failed->error.isEmpty());
    EXPECT_EQ(readTextFile(a).text, QStringLiteral("old a"));
    // b did not exist before, so unchanged means still absent.
    EXPECT_FALSE(QFile::exists(b));
    // QDir::Files leaves out the folder c.txt.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.txt")});

    // all writable: all replaced, the old file's permissions kept
    EXPECT_FALSE(writeFilesTogether({{a, "new a"}, {b, "new b"}}).has_value());
    EXPECT_EQ(readTextFile(a).text, QStringLiteral("new a"));
    EXPECT_EQ(readTextFile(b).text, QStringLiteral("new b"));
    EXPECT_TRUE(QFile::permissions(a) & QFileDevice::ReadOther);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.txt", "b.txt"}));
}

// The choice is made for the input as a whole. In C3 A9 E9 the first two bytes are valid UTF-8,
// but E9 opens a longer sequence that never comes, so all three are read as Windows-1252 and give
// three characters. A byte-order mark is not part of the text.
TEST(TextFile, Utf8IsTakenOnlyWhenTheBytesSaySo) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "Caf\xC3\xA9",
         QStringLiteral("Caf\u00E9")},
        {"valid multi-byte", "Caf\xC3\xA9", QStringLiteral("Caf\u00E9")},
        {"windows-1252", "Caf\xE9", QStringLiteral("Caf\u00E9")},
        {"windows-1252 that is almost utf-8", "\xC3\xA9\xE9", QStringLiteral("\u00C3\u00A9\u00E9")},
        {"ascii", "plain", QStringLiteral("plain")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeDetectingUtf8(c.bytes), c.text);
    }
}
