// What the upload decides from: the server's listings in their several
// forms, the server addresses users write, the rule that says which file
// goes, and the state, journal and hash cache that make a second upload cheap.
#include "quorrel/upload/FtpClient.h"
#include "quorrel/upload/PublishState.h"
#include "quorrel/upload/RemoteListing.h"
#include "quorrel/upload/UploadRun.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace quorrel;

namespace {

// Takes its list by value, so the caller's stays as it is. For comparisons in which the order of
// the names is not part of what is tested.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// Feeds single lines to the two listing parsers and compares the entry, or its absence, with the
// table. An MLSD line has its facts before the first blank and the name after it, so further
// blanks belong to the name while a final "\r" does not. The LIST lines come in the Unix form,
// with or without a group column, and in the DOS form with <DIR>.
TEST(RemoteListing, EachFormGivesNamesSizesAndFolders) {
    struct Case {
        const char* line;
        bool mlsd;
        const char* name; // nullptr: no entry
        // -1 where the line gives no size, as for a <DIR> row or an MLSD folder without a size
        // fact. A Unix folder row does give one, 4096 here.
        qint64 size;
        bool folder;
    };
    const Case cases[] = {
        {"modify=20261217171604;perm=radfwMT;size=100000;type=file;unique=fe00g; x.jpg", true, "x.jpg",
         100000, false},
        {"type=file;size=7; a name with  blanks.jpg\r", true, "a name with  blanks.jpg", 7, false},
        {"Type=dir;Modify=20261217171604; _thumbs", true, "_thumbs", -1, true},
        {"type=cdir;modify=20261217171604; .", true, nullptr, 0, false},
        {"type=pdir; ..", true, nullptr, 0, false},
        {"type=OS.unix=slink:/x;size=3; link.jpg", true, "link.jpg", 3, false},
        {"-rw-r--r--   1 root     root       100000 Dec 17 17:16 x.jpg", false, "x.jpg", 100000, false},
        {"-rw-r--r--   1 owner 512 Jan  3  2024 old shot.jpg", false, "old shot.jpg", 512, false},
        {"drwxr-xr-x   2 web      web          4096 Dec 17 17:16 _layout", false, "_layout", 4096, true},
        {"lrwxrwxrwx   1 a b 9 Dec 17 17:16 top.jpg -> other.jpg", false, "top.jpg", 9, false},
        {"-rw-r--r--    1 1001     1001       23 Dec 17 12:00 \u00DCber 1 2.jpg", false, "\u00DCber 1 2.jpg",
         23, false},
        {"12-17-26  10:00AM       <DIR>          photos", false, "photos", -1, true},
        {"12-17-26  10:00AM               1234 Lake shore.jpg", false, "Lake shore.jpg", 1234, false},
        {"total 12", false, nullptr, 0, false},
        {"drwxr-xr-x    3 root     root         4096 Dec 17 17:17 ..", false, nullptr, 0, false},
        {"", false, nullptr, 0, false},
        {"garbage without a date", false, nullptr, 0, false},
    };
    for (const Case& c : cases) {
        const QByteArray line = QString::fromUtf8(c.line).toUtf8();
        const std::optional<RemoteEntry> e = c.mlsd ? parseMlsdLine(line) : parseListLine(line);
        // Must come before the use of e below: a row that wrongly gives no entry ends the test
        // here instead of reading an empty optional.
        ASSERT_EQ(e.has_value(), c.name != nullptr) << c.line;
        // Rows that expect no entry are done; their name is a null pointer and must not be read.
        if (!e)
            continue;
        EXPECT_EQ(e->name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(e->size, c.size) << c.line;
        EXPECT_EQ(e->folder, c.folder) << c.line;
    }
}

// Runs server addresses through parseServerAddress. The scheme picks the kind, in either case, and
// a text without one means plain FTP. Blanks around the text and a lone final "/" are accepted;
// another scheme, a user name, a folder, a port above 65535 and an empty text are errors.
TEST(ServerAddressText, SchemesPortsAndMistakes) {
    using K = ServerAddress::Kind;
    struct Case {
        const char* text;
        K kind;
        const char* host;
        // 0 when the text names no port. The default then shows only in knownHostsName().
        int port;
        bool error;
        const char* knownHosts;
    };
    const Case cases[] = {
        {"ftp.example.org", K::Ftp, "ftp.example.org", 0, false, "[ftp.example.org]:21"},
        {" 127.0.0.1:2121 ", K::Ftp, "127.0.0.1", 2121, false, "[127.0.0.1]:2121"},
        {"ftp://ftp.example.org/", K::Ftp, "ftp.example.org", 0, false, "[ftp.example.org]:21"},
        {"FTPS://secure.example.org", K::Ftps, "secure.example.org", 0, false, "[secure.example.org]:21"},
        {"ftps://secure.example.org:990", K::FtpsImplicit, "secure.example.org", 990, false,
         "[secure.example.org]:990"},
        {"sftp://ssh.example.org", K::Sftp, "ssh.example.org", 0, false, "ssh.example.org"},
        {"sftp://127.0.0.1:2222", K::Sftp, "127.0.0.1", 2222, false, "[127.0.0.1]:2222"},
        {"sftp://[::1]:2222", K::Sftp, "[::1]", 2222, false, "[::1]:2222"},
        {"b\u00FCcher.example", K::Ftp, "xn--bcher-kva.example", 0, false, "[xn--bcher-kva.example]:21"},
        {"http://www.example.org", K::Ftp, "", 0, true, ""},
        {"sftp://user@host", K::Sftp, "", 0, true, ""},
        {"host:99999", K::Ftp, "", 0, true, ""},
        {"host/folder", K::Ftp, "", 0, true, ""},
        {"", K::Ftp, "", 0, true, ""},
    };
    for (const Case& c : cases) {
        const ServerAddress a = parseServerAddress(QString::fromUtf8(c.text));
        EXPECT_EQ(!a.error.isEmpty(), c.error) << c.text << ": " << a.error.toStdString();
        // For a refused address only the presence of an error counts; the kind, host and port in
        // its row are not compared.
        if (c.error)
            continue;
        EXPECT_EQ(a.kind, c.kind) << c.text;
        EXPECT_EQ(a.host, QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(a.port, c.port) << c.text;
        EXPECT_EQ(a.knownHostsName(), QString::fromUtf8(c.knownHosts)) << c.text;
    }
}

// sendReason weighs three things: the local file as it is now (here), the server's entry and the
// record of what was last sent. Either of the last two may be null.
TEST(SendRule, AFileGoesWhenMissingOfAnotherSizeOrNotWhatWasSent) {
    const SentFile here{100, QByteArray(64, 'a')};
    const SentFile before{100, QByteArray(64, 'b')}; // an earlier version of the same size
    const RemoteEntry same{"x", false, 100};
    const RemoteEntry shorter{"x", false, 64};
    const RemoteEntry unsized{"x", false, -1};
    struct Case {
        const char* name;
        const RemoteEntry* remote;
        const SentFile* sent;
        std::optional<SendReason> reason;
    };
    // A record that differs from the local file means Changed, whatever size the server shows:
    // with before, even the 64-byte copy is Changed and not Repair. Repair needs a record equal to
    // the local file and a server copy that is missing or of another size, 64 instead of 100. A
    // size of -1 is unknown and counts as no difference, so such a file is not sent again.
    const Case cases[] = {
        {"new", nullptr, nullptr, SendReason::New},
        {"sent, then removed on the server", nullptr, &here, SendReason::Repair},
        {"unchanged", &same, &here, std::nullopt},
        {"unchanged, the server gives no size", &unsized, &here, std::nullopt},
        {"edited to the same size", &same, &before, SendReason::Changed},
        {"there, but nothing known of it", &same, nullptr, SendReason::Changed},
        {"cut short on the server", &shorter, &here, SendReason::Repair},
        {"edited, other size", &shorter, &before, SendReason::Changed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sendReason(here, c.remote, c.sent), c.reason) << c.name;
}

TEST(PublishStateText, ReadsBackWhatItWritesAndRefusesOtherText) {
    PublishState state;
    state.files.insert("b.jpg", {12, QByteArray(64, 'c')});
    // A state line is hash, size and name with tabs between. The name comes last, so a tab inside
    // it must survive the round trip, and so must a size of 0.
    state.files.insert("_thumbs/a name\twith a tab.jpg", {0, QByteArray(64, 'd')});
    bool valid = false;
    const PublishState back = PublishState::parse(state.text(), &valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(back.files, state.files);
    EXPECT_EQ(back.text(), state.text());

    // An empty text, an error page and lines without the heading are no state at all. valid tells
    // this apart from a state that merely has no files; it is still true from the parse above, so
    // parse has to clear it.
    for (const QByteArray& text :
         {QByteArray(), QByteArray("<html>404 Not Found</html>"), QByteArray("cccc\t12\tb.jpg\n")}) {
        EXPECT_TRUE(PublishState::parse(text, &valid).files.isEmpty()) << text.constData();
        EXPECT_FALSE(valid);
    }
    // a damaged line is no entry; the others stand
    const QByteArray damaged =
        state.text() + QByteArray(64, 'e') + "\tnot a size\tc.jpg\n" + "zz\t1\td.jpg\n";
    // One added line has a size that is no number, the other a hash of two characters. Both are
    // skipped without giving up the rest.
    EXPECT_EQ(PublishState::parse(damaged).files, state.files);
}

// A journal belongs to the exact state text given to begin(), and recorded() returns its entries
// only for that same text. The test follows one journal through a killed run, a resumed one and
// its removal.
TEST(UploadJournalFile, CountsOnlyOnTheStateItWasBegunOn) {
    testing_support::UserFolders folders;
    const QString path = folders.root() + "/cache/x.journal";
    const QByteArray state = "# quorrel publish state 1\n";
    {
        // The inner scope ends this journal object before the file is opened again below. Nothing
        // discards the journal, so a.jpg stays recorded as after an interrupted run.
        UploadJournal journal(path);
        ASSERT_TRUE(journal.begin(state));
        journal.record("a.jpg", {1, QByteArray(64, 'a')});
    }
    // a run killed half way through a line
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Hash, size and name are all there, so only the missing line end shows that "b.j" is part of
    // a longer name.
    f.write(QByteArray(64, 'b') + "\t2\tb.j");
    f.close();
    UploadJournal journal(path);
    EXPECT_EQ(journal.recorded(state).keys(), QStringList({"a.jpg"})) << "an unfinished line is no entry";
    EXPECT_EQ(journal.recorded(state).value("a.jpg"), SentFile({1, QByteArray(64, 'a')}));
    // This text starts with the whole of the journal's state and goes on, so comparing only the
    // beginning would not do.
    EXPECT_TRUE(journal.recorded("# quorrel publish state 1\nother\n").isEmpty())
        << "the server changed since";
    // Beginning again on the same state keeps what was recorded. The new entry must not run on
    // from the unfinished line either, or c.jpg would be lost in the name "b.j".
    ASSERT_TRUE(journal.begin(state));
    journal.record("c.jpg", {3, QByteArray(64, 'c')});
    EXPECT_EQ(sorted(journal.recorded(state).keys()), QStringList({"a.jpg", "c.jpg"}));
    journal.discard();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(journal.recorded(state).isEmpty());
}

// Hashes three paths with a cache file, then alters the cache and one of the files to see which of
// the two the next call goes by.
TEST(LocalHashes, AFileIsReadAgainOnlyWhenItChanged) {
    testing_support::UserFolders folders;
    const QString a = folders.root() + "/a.jpg", b = folders.root() + "/b.jpg";
    const QString cache = folders.root() + "/cache/hashes";
    testing_support::writeFile(a, "first");
    testing_support::writeFile(b, "second");
    const QList<LocalFileHash> first = hashLocalFiles({a, b, folders.root() + "/missing.jpg"}, cache);
    // Results come in the order of the paths. A missing file keeps its place and carries an error,
    // so the caller can pair them by index.
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[0].hash, fileSha256(a));
    EXPECT_EQ(first[0].hash.size(), 64);
    EXPECT_EQ(first[0].size, 5);
    EXPECT_EQ(first[2].error, "missing");

    // a cached hash is believed while the file is untouched: the cache says so
    QByteArray text = testing_support::UserFolders::readAll(cache);
    // Puts a false hash for b.jpg into the cache. Getting it back shows that the file was not
    // read, which a correct hash could not show.
    text.replace(first[1].hash, QByteArray(64, 'f'));
    testing_support::writeFile(cache, text);
    EXPECT_EQ(hashLocalFiles({a, b}, cache)[1].hash, QByteArray(64, 'f'));
    // and not once the file was written, even to the same size
    testing_support::writeFile(b, "SECOND");
    // "SECOND" has six bytes like "second", so the size cannot give the change away; the cache has
    // to notice it by something else.
    EXPECT_EQ(hashLocalFiles({a, b}, cache)[1].hash, fileSha256(b));
}

TEST(RemotePictureNames, LeaveOutThePageScriptsLayoutPageFoldersAndOwnFiles) {
    // Reserved names are recognised in either case, as "_Layout" and "INDEX.HTML" show. What
    // remains keeps its order and its own spelling.
    EXPECT_EQ(remotePictureNames({".", "..", "_layout", "_Layout", "_thumbs", "_display", "_jas.php",
                                  "old_JAS.js", "index.htm", "INDEX.HTML", ".quorrel-publish-state",
                                  ".quorrel-upload-a.jpg", "a.jpg", "B.JPG", "lake shore.jpg"}),
              QStringList({"a.jpg", "B.JPG", "lake shore.jpg"}));
}

TEST(FtpSecuritySetting, ReadsTheThreeWordsAndFallsBackToWhenOffered) {
    // An empty or unknown word gives WhenOffered and not Off, so a mistyped setting does not turn
    // encryption off.
    const QList<QPair<QString, FtpSecurity>> cases = {
        {"off", FtpSecurity::Off},           {"auto", FtpSecurity::WhenOffered},
        {"required", FtpSecurity::Required}, {"Required", FtpSecurity::Required},
        {"", FtpSecurity::WhenOffered},      {"tls", FtpSecurity::WhenOffered}};
    for (const auto& [text, security] : cases)
        EXPECT_EQ(ftpSecurityFromSetting(text), security) << text.toStdString();
}

// Compares the whole report as one text, so the blanks before line ends, the tabs and the "\r\n"
// all count. Counts have at least two digits (0 becomes "00", 7 becomes "07") and an empty list of
// deleted images prints "None". c.jpg was repaired and uploaded and so stands under both headings.
// The fatal error follows the single failures, and after it comes the notice that the page was not
// switched.
TEST(UploadReport, AnIncompleteUploadListsWhatFailedAndWhy) {
    UploadResult result;
    result.systemFiles = 0;
    result.layoutFiles = 4;
    result.pageFiles = {2, 0};
    result.unchanged = 7;
    result.repaired = {"c.jpg"};
    result.uploadedImages = {"a.jpg", "c.jpg"};
    result.deletedImages = QStringList();
    result.failed = {"show/b.jpg: Uploading failed"};
    result.fatal = "the server stopped answering: Couldn't connect to server";
    EXPECT_EQ(uploadReportText(result),
              "Uploading INCOMPLETE! The following operations were performed:     \r\n\r\n"
              "UPLOADED SYSTEM FILES: \t00 files\r\n\r\n"
              "UPLOADED LAYOUT FILES: \t04 files\r\n\r\n"
              "UPLOADED PAGE THUMBNAILS: \t02 files\r\n\r\n"
              "UNCHANGED FILES (NOT SENT AGAIN): \t07 files\r\n\r\n"
              "REPAIRED FILES (THE SERVER'S COPY WAS NOT WHAT WAS SENT): \r\n\r\n\tc.jpg\r\n\r\n"
              "UPLOADED IMAGE FILES: \r\n\r\n\ta.jpg\r\n\tc.jpg\r\n"
              "DELETED IMAGE FILES: \r\n\r\n\tNone\r\n"
              "\r\nFAILED: \r\n\r\n"
              "\tshow/b.jpg: Uploading failed\r\n"
              "\tthe server stopped answering: Couldn't connect to server\r\n"
              "\tThe page was not switched: the web site still shows the slideshow as it was before.\r\n");
}

} // namespace
