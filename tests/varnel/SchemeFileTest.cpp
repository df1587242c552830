/*
 * Exercises the reader and writer of scheme files, a text format with a fixed number of CRLF-ended
 * lines where a value is known by its line number alone. A hand-written fixture becomes
 * Windows-1252 bytes, goes to FileOpen through a temporary folder or straight to readSchemeBytes,
 * and is compared field by field or byte by byte with what FileSave writes. The helpers that swap
 * a single line let a test damage one value and expect the refusal to name exactly that line. The
 * last tests turn to the file system: unreadable paths, names kept as given, and a failed save
 * that must leave the old file whole.
 */
#include "varnel/SchemeFile.h"

#include "common/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace varnel;

namespace {

// A scheme file written by hand, line by line: every value form, Windows-1252
// characters in the texts, a two-line description, set and unset slots and samples.
const char* const HandWritten = R"(
[GENERAL SETTINGS]
 51 
 102 
 204 
 15 
 494 
True
False
False
False
False
False
False
False
False
True
 051, 102, 204
 100, 000, 255
 000, 000, 000
 3366CC
 
[FINAL COLORS 1 - 10]
True
True
 13395507 
 Page background 
True
True
 3366CC 
 051, 102, 204
True
False
 0 
 Text – «noir» 
False
True
 000000 
 000, 000, 000
False
False
 16777215 

False
False


False
False
 16777215 

False
False


False
False
 16777215 

False
False


False
False
 16777215 

False
False


False
False
 16777215 

False
False


False
False
 16777215 

False
False


False
False
 16777215 

False
False


False
False
 16777215 

False
False


 
[PREFERENCES]
Ann Lee
Blue theme@@2012 – café
AL
 
[LINKS]
 0000FF
 000, 000, 255
 FFFFFF
 255, 255, 255
 16711680 
 16777215 
 FF0000
 255, 000, 000
 FFFFCC
 255, 255, 204
 255 
 13434879 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 
 
[TEXT]
 333333
 051, 051, 051
 E0E0E0
 224, 224, 224
 3355443 
 14737632 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 
)";

// Line ends become CRLF whatever the source file uses inside the raw string, and the text goes
// from UTF-8 to Windows-1252, so the dashes, quotes and accented letters of the fixture take one
// byte each.
QByteArray fixtureBytes() {
    QString text = QString::fromUtf8(HandWritten).mid(1); // the raw string opens with a line end
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return common::encodeWindows1252(text);
}

QList<QByteArray> fixtureLines() {
    QList<QByteArray> lines = fixtureBytes().split('\n');
    lines.removeLast(); // behind the last line end
    for (QByteArray& line : lines)
        line.chop(1); // the CR
    return lines;
}

// The inverse of fixtureLines: each line gets its CRLF back, the last one too, so the unchanged
// list gives fixtureBytes() again.
QByteArray joinLines(const QList<QByteArray>& lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The fixture with one line (1-based) replaced.
QByteArray withLine(int number, const QByteArray& text) {
    // The line number must lie within the fixture. The replacement comes without a line end, as
    // joinLines adds it.
    QList<QByteArray> lines = fixtureLines();
    lines[number - 1] = text;
    return joinLines(lines);
}

// A file that cannot be opened gives empty bytes, so a caller has to compare with content that is
// not empty to notice the failure.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly empties an existing file first, so one path can be written again for case after case.
// The QFile closes on return, which flushes the bytes before the caller opens the path.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(SchemeFile, ReadsEveryFieldOfAHandWrittenFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("blue.csc"));
    // Every line number used in these tests rests on this count: a line lost from or added to the
    // raw string would shift all the values behind it.
    ASSERT_EQ(fixtureLines().size(), SchemeFileLines);
    ASSERT_TRUE(writeAll(path, fixtureBytes()));

    const SchemeFileRead read = FileOpen(path);
    ASSERT_TRUE(read.ok()) << read.message.toStdString();
    const ColorScheme& s = *read.scheme;
    EXPECT_EQ(s.Red, 51);
    EXPECT_EQ(s.Green, 102);
    EXPECT_EQ(s.Blue, 204);
    EXPECT_EQ(s.Interval, 15);
    EXPECT_EQ(s.FactorBar, 494);
    EXPECT_TRUE(s.RowSelected[0]);
    EXPECT_FALSE(s.RowSelected[1]);
    EXPECT_TRUE(s.RowSelected[9]);
    // Texts keep the blanks around them, while numbers such as " 51 " are read without them.
    // Trimming a text here would make the saved file differ from the one read.
    EXPECT_EQ(s.NewDecText[1], QStringLiteral(" 100, 000, 255"));
    EXPECT_EQ(s.NewHexText, QStringLiteral(" 3366CC"));

    const PaletteSlot& first = s.FinalColors[0];
    EXPECT_TRUE(first.Shown && first.NumberShown && first.HexShown && first.DecShown);
    // Blue is the highest byte: 204 × 65536 + 102 × 256 + 51 = 13395507, the same colour as the
    // hex text 3366CC.
    EXPECT_EQ(first.Color, 13395507);
    EXPECT_EQ(first.Description, QStringLiteral(" Page background "));
    EXPECT_EQ(first.HexText, QStringLiteral(" 3366CC "));
    EXPECT_EQ(first.DecText, QStringLiteral(" 051, 102, 204"));
    EXPECT_EQ(s.FinalColors[1].Color, 0);
    EXPECT_FALSE(s.FinalColors[1].NumberShown);
    EXPECT_EQ(s.FinalColors[1].Description, QString::fromUtf8(" Text \u2013 \u00ABnoir\u00BB "));
    // The fixture's unset slot is two False, 16777215, an empty text, two False and two empty
    // texts. A default PaletteSlot has to equal that, so an unused slot needs no special
    // treatment.
    EXPECT_EQ(s.FinalColors[9], PaletteSlot());

    EXPECT_EQ(s.UserName, QStringLiteral("Ann Lee"));
    // The description takes a single line in the file, where "@@" stands for a line break. In
    // memory the break is CRLF.
    EXPECT_EQ(s.SchemeDescription, QString::fromUtf8("Blue theme\r\n2012 \u2013 caf\u00E9"));
    EXPECT_EQ(s.Initials, QStringLiteral("AL"));

    EXPECT_EQ(s.LinkSamples[0].ForeHexText, QStringLiteral(" 0000FF"));
    EXPECT_EQ(s.LinkSamples[0].ForeColor, colorInteger(0, 0, 255));
    EXPECT_EQ(s.LinkSamples[1].BackDecText, QStringLiteral(" 255, 255, 204"));
    EXPECT_EQ(s.LinkSamples[1].BackColor, colorInteger(255, 255, 204));
    EXPECT_EQ(s.LinkSamples[9], ColorSample());
    EXPECT_EQ(s.TextSamples[0].ForeColor, 3355443);
    EXPECT_EQ(s.TextSamples[0].BackHexText, QStringLiteral(" E0E0E0"));
    EXPECT_EQ(s.TextSamples[4], ColorSample());
}

TEST(SchemeFile, SavingWhatWasReadGivesTheSameBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("blue.csc"));
    ASSERT_TRUE(writeAll(path, fixtureBytes()));
    const SchemeFileRead read = FileOpen(path);
    ASSERT_TRUE(read.ok()) << read.message.toStdString();

    const QString copy = dir.filePath(QStringLiteral("copy.csc"));
    ASSERT_TRUE(FileSave(copy, *read.scheme).ok);
    // This holds because the fixture is already in the writer's own form, down to the blanks
    // around numbers and the spelling True and False. Other accepted forms, such as "false" or
    // "1", are tested for reading only.
    EXPECT_EQ(readAll(copy), fixtureBytes());
}

TEST(SchemeFile, AWrittenSchemeComesBackTheSame) {
    ColorScheme scheme;
    scheme.Red = 0;
    scheme.Green = 255;
    scheme.Blue = 7;
    scheme.Interval = 30;
    scheme.FactorBar = 250;
    scheme.RowSelected[4] = true;
    // The eight values stand in the order of a slot's eight lines in the file: two Booleans, the
    // number, the description, two Booleans, the hex text and the decimal text. The last slot is
    // used so that an index one short would show.
    scheme.FinalColors[9] = {true,
                             false,
                             16777215,
                             QStringLiteral(" Last "),
                             false,
                             true,
                             paletteHexText(255, 255, 255),
                             decimalText(255, 255, 255)};
    // Each CRLF becomes "@@", so the empty line between "two" and "four" must give "@@@@" and not
    // be folded into one break.
    scheme.SchemeDescription = QStringLiteral("one\r\ntwo\r\n\r\nfour");
    scheme.TextSamples[4].BackColor = 0;
    scheme.TextSamples[4].BackHexText = hexCodeText(0, 0, 0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.csc"));
    ASSERT_TRUE(FileSave(path, scheme).ok);
    const QByteArray bytes = readAll(path);
    // The two counts work together: the first fixes the number of lines, and the second, being
    // equal, leaves no LF without its CR.
    EXPECT_EQ(bytes.count("\r\n"), SchemeFileLines);
    EXPECT_EQ(bytes.count('\n'), SchemeFileLines); // no bare line ends
    EXPECT_TRUE(bytes.contains("\r\none@@two@@@@four\r\n"));

    const SchemeFileRead read = FileOpen(path);
    ASSERT_TRUE(read.ok()) << read.message.toStdString();
    EXPECT_EQ(*read.scheme, scheme);
    // Saves over the file just read, so this also covers replacing an existing file, and shows
    // that a second round adds no blanks or breaks.
    ASSERT_TRUE(FileSave(path, *read.scheme).ok);
    EXPECT_EQ(readAll(path), bytes);
}

// A raw break in a text would push every later value to the wrong line. In a one-line text such as
// the user name it becomes a blank, and in the description it becomes "@@", so the count of lines
// stays fixed.
TEST(SchemeFile, LineBreaksInTextsNeverShiftTheLines) {
    ColorScheme scheme;
    scheme.UserName = QStringLiteral("Ann\nLee");
    scheme.SchemeDescription = QStringLiteral("typed @@ here\nand a bare break");
    const QByteArray bytes = schemeFileBytes(scheme);
    EXPECT_EQ(bytes.count("\r\n"), SchemeFileLines);

    const SchemeFileRead read = readSchemeBytes(bytes, QStringLiteral("mem.csc"));
    ASSERT_TRUE(read.ok()) << read.message.toStdString();
    EXPECT_EQ(read.scheme->UserName, QStringLiteral("Ann Lee"));
    // "@@" is the file's line break, so typed "@@" comes back as one
    EXPECT_EQ(read.scheme->SchemeDescription, QStringLiteral("typed \r\n here\r\nand a bare break"));
}

TEST(SchemeFile, NumbersAndBooleansInEveryFormTheReaderAllows) {
    struct Case {
        int line;
        QByteArray text;
    };
    // The line decides how a text is read: 2 is red, 5 the interval, 6 the factor bar, 7 to 16 the
    // row Booleans and 25 a slot's colour. Several values sit on a limit, such as 255, 750 and
    // 16777215.
    const Case cases[] = {
        {2, "0"},    {2, " 0 "}, {2, "255"}, {5, "  1"},  {6, "750 "},      {7, "false"},
        {7, "TRUE"}, {8, "1"},   {9, "-3"},  {10, " 0 "}, {25, "16777215"}, {25, " 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const SchemeFileRead read = readSchemeBytes(withLine(c.line, c.text), QStringLiteral("forms.csc"));
        EXPECT_TRUE(read.ok()) << read.message.toStdString();
    }
    // The loop asks only whether a form is accepted; from here on the value it gives is checked as
    // well.
    const SchemeFileRead read = readSchemeBytes(withLine(7, "false"), QStringLiteral("forms.csc"));
    ASSERT_TRUE(read.ok());
    EXPECT_FALSE(read.scheme->RowSelected[0]);
    EXPECT_TRUE(readSchemeBytes(withLine(9, "-3"), QString()).scheme->RowSelected[2]);
    EXPECT_EQ(readSchemeBytes(withLine(2, "0"), QString()).scheme->Red, 0);
}

TEST(SchemeFile, DamagedFilesAreRefusedWithTheLineAndNothingElse) {
    QList<QByteArray> shortLines = fixtureLines();
    shortLines.removeLast();
    QList<QByteArray> longLines = fixtureLines();
    longLines.append("extra");
    // Empty or blank lines behind the last value are accepted, unlike the "extra" above, which is
    // refused.
    QList<QByteArray> blankTail = fixtureLines();
    blankTail.append("");
    blankTail.append(" ");

    struct Case {
        const char* name;
        QByteArray bytes;
        int line; // 0: the file is read
        const char* problem;
    };
    const Case cases[] = {
        {"short by one line", joinLines(shortLines), 201, "ends after line 200"},
        {"empty", QByteArray(), 1, "empty"},
        {"a letter in a number", withLine(3, " 1O2 "), 3, "not a whole number (the green value)"},
        {"no number at all", withLine(6, ""), 6, "not a whole number (the factor bar)"},
        {"a colour above white", withLine(25, " 16777216 "), 25, "outside 0 to 16777215"},
        {"a negative colour", withLine(2, "-1 "), 2, "outside 0 to 255 (the red value)"},
        {"interval 0", withLine(5, " 0 "), 5, "outside 1 to 30"},
        {"interval 31", withLine(5, " 31 "), 5, "outside 1 to 30"},
        {"factor bar 249", withLine(6, " 249 "), 6, "outside 250 to 750"},
        {"factor bar 751", withLine(6, " 751 "), 6, "outside 250 to 750"},
        {"a sample colour beyond 32 bits", withLine(200, " 99999999999 "), 200, "outside 0 to 16777215"},
        {"a Boolean that is a word", withLine(11, "Yes"), 11, "neither True, False nor a number"},
        {"a Boolean cut short", withLine(27, "Tru"), 27, "neither True, False nor a number"},
        {"more text after the last line", joinLines(longLines), 202, "after the last line"},
        {"binary garbage", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), 2, "not a whole number"},
        {"blank lines after the last", joinLines(blankTail), 0, ""},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("Damaged.csc"));
        ASSERT_TRUE(writeAll(path, c.bytes));
        const SchemeFileRead read = FileOpen(path);
        if (c.line == 0) {
            EXPECT_TRUE(read.ok()) << read.message.toStdString();
            continue;
        }
        EXPECT_FALSE(read.ok());
        EXPECT_FALSE(read.scheme.has_value()); // never a half-filled scheme
        EXPECT_EQ(read.line, c.line) << read.message.toStdString();
        EXPECT_TRUE(read.problem.contains(QString::fromLatin1(c.problem))) << read.problem.toStdString();
        EXPECT_TRUE(read.message.contains(path)) << read.message.toStdString();
        EXPECT_TRUE(read.message.contains(QStringLiteral("line %1").arg(c.line)))
            << read.message.toStdString();
    }
}

TEST(SchemeFile, AFileThatCannotBeReadIsRefused) {
    QTemporaryDir dir;
    for (const QString& path : {dir.filePath(QStringLiteral("missing.csc")), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const SchemeFileRead read = FileOpen(path);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.line, 0);
        EXPECT_FALSE(read.problem.isEmpty());
        EXPECT_TRUE(read.message.contains(path));
    }
}

TEST(SchemeFile, ThePathIsUsedAsGiven) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Schemes")));
    const QString path = dir.filePath(QStringLiteral("Schemes/Blue Theme.CSC"));
    ASSERT_TRUE(FileSave(path, ColorScheme()).ok);
    // The exact list shows that the capitals, the blank and the ".CSC" were kept and that nothing
    // else was left in the folder. The check after it needs a file system that tells upper from
    // lower case.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Schemes"))).entryList(QDir::Files),
              QStringList{QStringLiteral("Blue Theme.CSC")});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("schemes"))));
    EXPECT_TRUE(FileOpen(path).ok());
}

TEST(SchemeFile, AFailedSaveLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    ColorScheme changed;
    changed.UserName = QStringLiteral("Someone else");

    // a folder that takes no new file: its permissions, where they bind (not for root) ...
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QString inLocked = locked + QStringLiteral("/old.csc");
    ASSERT_TRUE(writeAll(inLocked, fixtureBytes()));
    // Without write permission the folder takes no new names, but old.csc itself stays writable. A
    // save that wrote straight into the old file would therefore succeed here and fail the test.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QList<QString> targets;
    // For root the permissions do not bind and access() reports the folder as writable, so this
    // target is left out and only the long name remains.
    if (::access(locked.toLocal8Bit().constData(), W_OK) != 0)
        targets.append(inLocked);
    // ... and a name so long that the temporary file beside it cannot be named, which binds root too
    const QString longName = dir.filePath(QString(250, u'a') + QStringLiteral(".csc"));
    // The name has 250 + 4 = 254 characters. It fits the usual limit of 255 bytes, so the file can
    // be made, but a longer name built from it for a temporary file does not.
    ASSERT_TRUE(writeAll(longName, fixtureBytes()));
    targets.append(longName);

    for (const QString& path : targets) {
        SCOPED_TRACE(path.toStdString());
        const SchemeFileSave saved = FileSave(path, changed);
        EXPECT_FALSE(saved.ok);
        EXPECT_TRUE(saved.message.contains(path));
        EXPECT_EQ(readAll(path), fixtureBytes());
        // no temporary file left behind
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files).size(), 1);
    }
    // Write permission has to come back before dir is destroyed, or the temporary folder could not
    // delete old.csc inside the locked one.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
