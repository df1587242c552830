/*
 * Checks how the logins for the slideshow upload are enciphered, stored and chosen. A settings
 * text passes through FtpData_Encode into an owner-only file, comes back through FtpData_Read, and
 * FtpData_SelectEntry picks the entry that fits the slideshow's folder; FtpData_Load does the last
 * two steps in one call. The cipher and selection tests work on strings alone, while the
 * FtpDataFiles tests each use a folder of their own on disk. Outcomes and report messages are
 * checked apart, because several failures are meant to stay silent.
 */
#include "quorrel/upload/FtpSettings.h"

#include "common/Windows1252.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quorrel;
using common::MsgIcon;
using common::ReportMessage;
using Outcome = EntryChoice::Outcome;

namespace {

// The end mark of the data: what follows it is cut off on reading and ignored on selecting. Each
// sign is one byte, A7, in Windows-1252.
const QString kSection = QStringLiteral("\u00A7\u00A7");

// Expected when there are entries to choose from, or at least a text, but none fits the folder.
// The comparison covers the blanks and line ends too, so the wording must match exactly.
const ReportMessage kNoUploadData{MsgIcon::Information, QStringLiteral(" NO UPLOAD DATA !"),
                                  QStringLiteral("There are no data available for this user.     \r\n\r\n"
                                                 "You have to create the user by editing the     \r\n"
                                                 "upload data file before you can upload the     \r\n"
                                                 "slideshow to the website.")};
// Expected when a data file exists but holds no entry. When neither file exists the report stays
// empty instead.
const ReportMessage kNoDataFile{
    MsgIcon::Error, QStringLiteral(" A FTP DATAFILE WAS NOT FOUND"),
    QStringLiteral("Neither an encrypted nor a plain text datafile was identified.")};

QString defaultKey() {
    return settingDefault(Setting::FtpCipherKey);
}

// The permission bits as stored (the tests may run as root, who reads anything:
// only the bits tell whether others could).
int modeOf(const QString& path) {
    // The empty braces zero the structure before stat fills it. On failure the function gives -1,
    // which equals no mode, so a missing file fails the comparison.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // The mask drops the file type and keeps the set-id and sticky bits beside the nine permission
    // bits, so a comparison with 0600 also fails if one of those is set.
    return int(st.st_mode & 07777);
}

// Two sites and one behind the end of the data, with notes before the first entry.
QString sitesText() {
    // An entry is a line of two backslashes, then folder name, web address, server and user. The
    // notes have the same four lines but no backslashes before them, so they must not count.
    // "carl" runs straight into the end mark without a line break, so cutting at the mark must
    // leave the name whole.
    return QStringLiteral("notes\r\nold.example\r\n1.1.1.1\r\nnobody\r\n"
                          "\\\\\r\nsite-a\r\nwww.a.example\r\n10.0.0.1\r\nanna\r\n"
                          "\\\\\r\nsite\r\nwww.site.example\r\nftp.site.example:2121\r\n  bob  \r\n"
                          "\\\\\r\nlater\r\nwww.later.example\r\n1.2.3.4\r\ncarl") +
           kSection +
           QStringLiteral("\r\n"
                          "\\\\\r\nhidden\r\nwww.hidden.example\r\n9.9.9.9\r\ndora\r\n");
}

} // namespace

// Each character becomes its Windows-1252 byte, is XORed with the key's byte at the same position,
// counted round the key's length, and is written as two hex digits. In the third row E9 XOR E6 is
// 0F and 80 XOR 41 is C1. A single character outside the code page empties the whole result
// instead of leaving a gap.
TEST(FtpCipher, EncodesEachCodeAgainstTheRepeatingKey) {
    const struct {
        const char* name;
        QString text;
        QString key;
        QString hex;
    } rows[] = {
        // 'a'^'j', 'b'^'4', 'c'^'A': the default key begins "j4A"
        {"ascii against the default key", QStringLiteral("abc"), defaultKey(), QStringLiteral("0B5622")},
        {"the key repeats", QStringLiteral("aaaa"), QStringLiteral("ab"), QStringLiteral("00030003")},
        {"codes above 127 are the code page's", QStringLiteral("\u00E9\u20AC"), QStringLiteral("\u00E6A"),
         QStringLiteral("0FC1")},
        {"upper-case digits", QStringLiteral("\u00FF"), QStringLiteral("\x01"), QStringLiteral("FE")},
        {"empty text", QString(), defaultKey(), QString()},
        {"empty key", QStringLiteral("abc"), QString(), QString()},
        {"a character outside the code page", QStringLiteral("ab\u0100c"), defaultKey(), QString()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FtpData_Encode(r.text, r.key), r.hex);
    }
}

// Decoding does not fail on bad input: a pair that is no hex number counts as 0, so the key's own
// byte shows through. For "0BG1" the first pair gives 0B XOR 6A, 'a', and the second 0 XOR 34,
// '4'. Blanks at the end are dropped, so a text ending in blanks does not come back unchanged.
TEST(FtpCipher, DecodesPairsBack) {
    const struct {
        const char* name;
        QString hex;
        QString key;
        QString text;
    } rows[] = {
        {"known pairs", QStringLiteral("0B5622"), defaultKey(), QStringLiteral("abc")},
        {"lower-case digits", QStringLiteral("0fc1"), QStringLiteral("\u00E6A"),
         QStringLiteral("\u00E9\u20AC")},
        // the file's own line end is a pair of no number: 0 XOR the key's code
        {"a line end gives the key's code", QStringLiteral("0B\r\n"), defaultKey(), QStringLiteral("a4")},
        {"half a number gives 0", QStringLiteral("0BG1"), defaultKey(), QStringLiteral("a4")},
        {"trailing blanks dropped", FtpData_Encode(QStringLiteral("ab   "), defaultKey()), defaultKey(),
         QStringLiteral("ab")},
        {"empty text", QString(), defaultKey(), QString()},
        {"empty key", QStringLiteral("0B5622"), QString(), QString()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FtpData_Decode(r.hex, r.key), r.text);
    }
}

// Each turn adds 50 characters, so six turns and the end mark make 302, and the 112-character
// default key has to start over twice. The text ends in the mark and not in a blank or line break,
// which decoding might trim. A single section sign inside the site name must survive as ordinary
// text.
TEST(FtpCipher, RoundTripsTextsLongerThanTheKey) {
    QString text;
    while (text.size() < 300)
        text +=
            QStringLiteral("\\\\\r\nsite-\u00E5\u00A7\u20AC\r\nwww.example.org\r\n10.0.0.1:21\r\nuser\r\n");
    text += kSection;
    for (const QString& key : {defaultKey(), QStringLiteral("k"), QStringLiteral("\u00F8\u00A3\u00A7")}) {
        SCOPED_TRACE(key.toStdString());
        const QString hex = FtpData_Encode(text, key);
        ASSERT_EQ(hex.size(), text.size() * 2);
        EXPECT_EQ(FtpData_Decode(hex, key), text);
    }
}

// Files are deciphered with the same key they were enciphered with, so a changed default would
// make files saved under the old one unreadable. A failure prints the code of the character that
// does not fit.
TEST(FtpCipher, TheDefaultKeyHas112CharactersOfTheCodePage) {
    const QString key = defaultKey();
    EXPECT_EQ(key.size(), 112);
    for (const QChar c : key)
        EXPECT_TRUE(common::isWindows1252Encodable(c)) << int(c.unicode());
}

// Entries are tried in the order of the text, so that order decides when two names fit. The server
// folder is the path below the site folder, with a slash at the end: /srv/web/site-a/photos/2009
// gives "photos/2009/". It is measured from the whole folder name and not from the matched part:
// when "site" takes /srv/web/site-a/show, the result is "show/".
TEST(FtpSelectEntry, ChoosesTheFirstEntryNamedInThePath) {
    const QString root = QStringLiteral("/srv/web");
    // "site" comes before "site-a" here, so it takes the site-a folders too
    const QString siteFirst = QStringLiteral("\\\\\r\nsite\r\nwww.site.example\r\n2.2.2.2\r\nbob\r\n"
                                             "\\\\\r\nsite-a\r\nwww.a.example\r\n10.0.0.1\r\nanna\r\n") +
                              kSection;
    // Has no end mark either, so the mark is optional and the data then runs to the end of the
    // text.
    const QString lfOnly = QStringLiteral("\\\\\nsite\nwww.site.example\n2.2.2.2\nbob\n");
    const struct {
        const char* name;
        QString text;
        QString folder;
        // A slideshow must lie at least two levels below the root, site folder first; anything
        // higher counts as outside. /srv/website begins with the characters of /srv/web but is
        // another folder, so the root has to match up to a slash.
        Outcome outcome;
        // Filled in the order folder name, web address, server, user, password, server folder.
        // Without a match the name and password are empty and the others read "Not available";
        // outside the root all six are empty.
        UploadSettings settings;
    } rows[] = {
        {"deeper folders",
         sitesText(),
         "/srv/web/site-a/photos/2009",
         Outcome::Found,
         {"site-a", "www.a.example", "10.0.0.1", "anna", "", "photos/2009/"}},
        {"the values are trimmed",
         sitesText(),
         "/srv/web/site/show",
         Outcome::Found,
         {"site", "www.site.example", "ftp.site.example:2121", "bob", "", "show/"}},
        {"letter case ignored",
         sitesText(),
         "/srv/web/SITE-A/show",
         Outcome::Found,
         {"site-a", "www.a.example", "10.0.0.1", "anna", "", "show/"}},
        {"trailing slash",
         sitesText(),
         "/srv/web/later/a/b/c/",
         Outcome::Found,
         {"later", "www.later.example", "1.2.3.4", "carl", "", "a/b/c/"}},
        {"the first match wins",
         siteFirst,
         "/srv/web/site-a/show",
         Outcome::Found,
         {"site", "www.site.example", "2.2.2.2", "bob", "", "show/"}},
        {"line feeds alone",
         lfOnly,
         "/srv/web/site/show",
         Outcome::Found,
         {"site", "www.site.example", "2.2.2.2", "bob", "", "show/"}},
        {"notes before the first entry are none",
         sitesText(),
         "/srv/web/notes/show",
         Outcome::NotFound,
         {"", "Not available", "Not available", "Not available", "", "Not available"}},
        {"entries after the end of the data are none",
         sitesText(),
         "/srv/web/hidden/show",
         Outcome::NotFound,
         {"", "Not available", "Not available", "Not available", "", "Not available"}},
        {"a text without entries",
         QStringLiteral("site\r\n"),
         "/srv/web/site/show",
         Outcome::NotFound,
         {"", "Not available", "Not available", "Not available", "", "Not available"}},
        {"the site folder itself", sitesText(), "/srv/web/site-a", Outcome::OutsideDocumentRoot, {}},
        {"the document root", sitesText(), "/srv/web", Outcome::OutsideDocumentRoot, {}},
        {"outside the document root", sitesText(), "/home/u/site-a/show/x", Outcome::OutsideDocumentRoot, {}},
        {"a sibling sharing the root's prefix",
         sitesText(),
         "/srv/website/site-a/show",
         Outcome::OutsideDocumentRoot,
         {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const EntryChoice choice = FtpData_SelectEntry(r.text, r.folder, root);
        EXPECT_EQ(choice.outcome, r.outcome);
        EXPECT_EQ(choice.settings.folderId, r.settings.folderId);
        EXPECT_EQ(choice.settings.webSiteUrl, r.settings.webSiteUrl);
        EXPECT_EQ(choice.settings.webServerIp, r.settings.webServerIp);
        EXPECT_EQ(choice.settings.userName, r.settings.userName);
        // The data has no password line, so the field must be empty for every outcome, a found
        // entry included.
        EXPECT_EQ(choice.settings.password, QString());
        EXPECT_EQ(choice.settings.webServerFolder, r.settings.webServerFolder);
        // Only a missing entry brings a message. A folder outside the root is told by the outcome
        // alone, so a caller has to look at the outcome and not just at the report.
        const QList<ReportMessage> expected =
            r.outcome == Outcome::NotFound ? QList<ReportMessage>{kNoUploadData} : QList<ReportMessage>{};
        EXPECT_EQ(choice.report.messages, expected);
    }
}

// Gives each test a fresh user folder and an "ftp" folder inside it. The functions under test take
// the folder and key as arguments, so no test depends on a data folder set up elsewhere.
class FtpDataFiles : public ::testing::Test {
protected:
    // Must stay declared before dir, whose initialiser calls root(); members are initialised in
    // the order of their declaration.
    testing_support::UserFolders folders;
    QString dir = folders.root() + QStringLiteral("/ftp");
    QString key = defaultKey();

    void SetUp() override { QDir().mkpath(dir); }
    QString path(const QString& name) const { return dir + QLatin1Char('/') + name; }
    // Writes Windows-1252 bytes, as the reader expects. In UTF-8 each section sign would take two
    // bytes and the end mark would not be recognised.
    void writePlain(const QString& text) const {
        testing_support::writeFile(path(kFtpPlainFile), common::encodeWindows1252(text));
    }
};

// The call itself has to create the folder, since nothing here makes it beforehand. Mode 0700
// keeps other users from even listing it.
TEST_F(FtpDataFiles, TheFolderIsTheUsersDataFolderMadeOwnerOnly) {
    const QString folder = ftpDataFolder();
    EXPECT_EQ(folder, folders.root() + QStringLiteral("/data/quorrel-suite"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(modeOf(folder), 0700);
}

// Having no data file is an ordinary state, so nothing is reported. A caller must therefore test
// ok() or the outcome: an empty report does not mean that something was read.
TEST_F(FtpDataFiles, WithNeitherFileThereIsNothingToSay) {
    const FtpDataText read = FtpData_Read(dir, key);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.report.isEmpty());

    const EntryChoice choice =
        FtpData_Load(dir, key, QStringLiteral("/srv/web/site/show"), QStringLiteral("/srv/web"));
    EXPECT_EQ(choice.outcome, Outcome::NotFound);
    EXPECT_TRUE(choice.report.isEmpty());
    EXPECT_EQ(choice.settings.userName, "Not available");

    EXPECT_EQ(FtpData_ReadPlainLines(dir), QString());
    QString error;
    // The result is the path of the written file. An empty path means failure, with the reason in
    // error and no file left behind.
    EXPECT_EQ(FtpData_WriteDecoded(dir, key, &error), QString());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(kFtpDecodedFile)));
}

// Both files are valid here, so only the order of precedence decides. The cut keeps the notes
// before the first entry and the end mark itself, and drops the line break and "rest" after it.
TEST_F(FtpDataFiles, ThePlainFileComesFirstAndIsCutAfterTheEnd) {
    ASSERT_TRUE(
        FtpData_SaveEncoded(dir, key, QStringLiteral("\\\\\r\nencoded\r\nu\r\ni\r\nn\r\n") + kSection).ok);
    writePlain(QStringLiteral("note\r\n\\\\\r\nplain\r\nu\r\ni\r\nn\r\n") + kSection +
               QStringLiteral("\r\nrest"));

    const FtpDataText read = FtpData_Read(dir, key);
    EXPECT_TRUE(read.fromPlainFile);
    EXPECT_EQ(read.text, QStringLiteral("note\r\n\\\\\r\nplain\r\nu\r\ni\r\nn\r\n") + kSection);
    EXPECT_TRUE(read.report.isEmpty());
}

TEST_F(FtpDataFiles, TheEncodedFileRoundTrips) {
    const QString text =
        QStringLiteral("\\\\\r\nsite\r\nwww.site.example\r\n2.2.2.2\r\nbj\u00F8rn\r\n") + kSection;
    const SaveEncodedReport saved = FtpData_SaveEncoded(dir, key, text);
    EXPECT_TRUE(saved.ok);
    // Success carries the warning icon, just as a refusal does, so the two are told apart by ok
    // and not by the icon.
    EXPECT_EQ(saved.report.messages,
              (QList<ReportMessage>{{MsgIcon::Warning, QStringLiteral(" ENCODED FTP SETTINGS SAVED !"),
                                     QStringLiteral("Encoded FTP settings successfully saved")}}));
    // The file is one line of hex digits with a line end added after enciphering; the line end is
    // not part of the cipher text.
    EXPECT_EQ(testing_support::UserFolders::readAll(path(kFtpEncodedFile)),
              (FtpData_Encode(text, key) + QStringLiteral("\r\n")).toLatin1());
    EXPECT_EQ(modeOf(path(kFtpEncodedFile)), 0600);

    // the file's line end deciphers to a stray character behind the end mark
    const FtpDataText read = FtpData_Read(dir, key);
    EXPECT_FALSE(read.fromPlainFile);
    // Equality holds only because the text is cut after the end mark, which removes that stray
    // character.
    EXPECT_EQ(read.text, text);
    EXPECT_TRUE(read.report.isEmpty());

    const EntryChoice choice =
        FtpData_Load(dir, key, QStringLiteral("/srv/web/site/show/2009"), QStringLiteral("/srv/web"));
    EXPECT_EQ(choice.outcome, Outcome::Found);
    EXPECT_EQ(choice.settings.userName, QStringLiteral("bj\u00F8rn"));
    EXPECT_EQ(choice.settings.webServerFolder, "show/2009/");
    EXPECT_TRUE(choice.report.isEmpty());
}

// Starts from a file of mode 0644. Writing into the existing file would keep those bits, so the
// 0600 afterwards shows that saving sets the mode itself. The text has no end mark, which saving
// does not demand.
TEST_F(FtpDataFiles, SavingReplacesAReadableFileWithAnOwnerOnlyOne) {
    testing_support::writeFile(path(kFtpEncodedFile), "old");
    ASSERT_TRUE(
        QFile::setPermissions(path(kFtpEncodedFile), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(FtpData_SaveEncoded(dir, key, QStringLiteral("\\\\\r\nsite\r\nurl\r\nip\r\nuser\r\n")).ok);
    EXPECT_EQ(modeOf(path(kFtpEncodedFile)), 0600);
    // Hidden files are listed as well, so a temporary file with a leading dot would also be
    // noticed.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden),
              QStringList{kFtpEncodedFile}); // no temporary left
}

// Each refusal must give ok false, exactly one warning and no file. The rows separate the causes:
// the second text has 24 characters, so it fails for its last character and not for its length.
TEST_F(FtpDataFiles, SavingRefusesWhatCannotBeSaved) {
    const QString title = QStringLiteral(" UNABLE TO SAVE FTP SETTINGS !");
    const QString text = QStringLiteral("Unable to save encoded FTP settings");
    // Counted with line ends: 4 for the backslash line, 6 for "site", 5 for "url" and 4 for "ip"
    // make 19, one below the limit.
    const QString nineteen = QStringLiteral("\\\\\r\nsite\r\nurl\r\nip\r\n");
    ASSERT_EQ(nineteen.size(), 19);
    const struct {
        const char* name;
        QString folder;
        QString settings;
        // True where the bare sentence is expected; otherwise a reason must follow it.
        bool exactText;
    } rows[] = {
        {"fewer than 20 characters", dir, nineteen, true},
        {"a character outside the code page", dir, QStringLiteral("\\\\\r\nsite\r\nurl\r\nip\r\nuser\u0100"),
         false},
        {"a folder that is not there", dir + QStringLiteral("/missing"),
         QStringLiteral("\\\\\r\nsite\r\nurl\r\nip\r\nuser\r\n"), false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const SaveEncodedReport saved = FtpData_SaveEncoded(r.folder, key, r.settings);
        EXPECT_FALSE(saved.ok);
        ASSERT_EQ(saved.report.messages.size(), 1);
        const ReportMessage& m = saved.report.messages.first();
        EXPECT_EQ(m.icon, MsgIcon::Warning);
        EXPECT_EQ(m.title, title);
        if (r.exactText) {
            EXPECT_EQ(m.text, text);
        } else {
            EXPECT_TRUE(m.text.startsWith(text)) << m.text.toStdString();
            EXPECT_GT(m.text.size(), text.size()) << "the reason is missing";
        }
        EXPECT_FALSE(QFileInfo::exists(path(kFtpEncodedFile)));
    }
    // twenty characters are enough
    EXPECT_TRUE(FtpData_SaveEncoded(dir, key, nineteen + QLatin1Char('u')).ok);
}

// A file that exists but holds no entry is reported, unlike a missing one. Both kinds of file must
// lead to the same message.
TEST_F(FtpDataFiles, ATextWithoutEntriesIsNoDataFile) {
    for (const bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain" : "encoded");
        // The plain file is read first, so the one left from the first round would hide the
        // encoded file in the second. In the first round there is nothing to remove, and the
        // result is ignored.
        QFile::remove(path(kFtpPlainFile));
        if (plain) {
            writePlain(QStringLiteral("just some notes\r\n"));
        } else {
            // Bad pairs do not stop the decoding, so this still yields some text; it is turned
            // down because no entry is in it.
            testing_support::writeFile(path(kFtpEncodedFile), "not hexadecimal at all\r\n");
        }
        const FtpDataText read = FtpData_Read(dir, key);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.report.messages, QList<ReportMessage>{kNoDataFile});

        // the reason is given once: no " NO UPLOAD DATA !" after it
        const EntryChoice choice =
            FtpData_Load(dir, key, QStringLiteral("/srv/web/site/show"), QStringLiteral("/srv/web"));
        EXPECT_EQ(choice.outcome, Outcome::NotFound);
        EXPECT_EQ(choice.report.messages, QList<ReportMessage>{kNoDataFile});
        EXPECT_EQ(choice.settings.webSiteUrl, "Not available");
        EXPECT_EQ(choice.settings.webServerFolder, "Not available");
    }
}

// "other" is none of the names in the text. The file was read properly, so the message comes from
// the selection and not from the reading.
TEST_F(FtpDataFiles, LoadTellsWhenNoEntryMatches) {
    writePlain(sitesText());
    const EntryChoice choice =
        FtpData_Load(dir, key, QStringLiteral("/srv/web/other/show"), QStringLiteral("/srv/web"));
    EXPECT_EQ(choice.outcome, Outcome::NotFound);
    EXPECT_EQ(choice.report.messages, QList<ReportMessage>{kNoUploadData});
}

// Blanks and tabs go from both ends of each line, and a bare line feed becomes a full line end.
// The last line end closes "url" and adds no empty line after it.
TEST_F(FtpDataFiles, ThePlainLinesAreTrimmedAndEndInCrLf) {
    writePlain(QStringLiteral("  \\\\  \r\n\tsite\nurl \r\n"));
    EXPECT_EQ(FtpData_ReadPlainLines(dir), QStringLiteral("\\\\\r\nsite\r\nurl\r\n"));
}

// The copy holds the logins in clear text, so it needs the same 0600 as the encoded file.
TEST_F(FtpDataFiles, TheDecodedCopyIsOwnerOnly) {
    const QString text = QStringLiteral("\\\\\r\nsite\r\nwww.site.example\r\n2.2.2.2\r\nbob\r\n") + kSection;
    ASSERT_TRUE(FtpData_SaveEncoded(dir, key, text).ok);
    QString error;
    const QString written = FtpData_WriteDecoded(dir, key, &error);
    EXPECT_EQ(written, path(kFtpDecodedFile));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(modeOf(written), 0600);
    // Only the heading with the text and the final line end are checked. What stands between them
    // is left open, since the encoded file's own line end also deciphers to a character.
    const QByteArray bytes = testing_support::UserFolders::readAll(written);
    EXPECT_TRUE(bytes.startsWith(
        common::encodeWindows1252(QStringLiteral("DECRYPTED 'ftp_data.enc' FIILE:\r\n") + text)))
        << bytes.constData();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
}
