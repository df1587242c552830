/*
 * Checks how a scheme's palette is written as a GIMP palette or a CSS sheet, and how a GIMP
 * palette is read back into the slots. Export turns the shown slots into bytes and then into a
 * file. Import parses bytes or a file into a plain list of colours, which importIntoSlots() then
 * places in a scheme. Several tests take one of these steps alone, with bytes in memory, and the
 * round trip joins them. Failures come back as values, with a message and, when reading, a line
 * number, so the tests check the result's content as well as its success.
 */
#include "varnel/PaletteExchange.h"
#include "varnel/ColorScheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace varnel;

namespace {

// Builds a slot in the state an import leaves it in: the four flags set and both texts derived
// from the same colour, so that whole slots can be compared. The description is stored as given,
// so callers supply the surrounding blanks themselves.
PaletteSlot shownSlot(int red, int green, int blue, const QString& description) {
    PaletteSlot slot;
    slot.Shown = slot.NumberShown = slot.HexShown = slot.DecShown = true;
    slot.Color = colorInteger(red, green, blue);
    slot.Description = description;
    slot.HexText = paletteHexText(red, green, blue);
    slot.DecText = decimalText(red, green, blue);
    return slot;
}

// Slots 1, 3, 5 and 10 shown; slot 2 hidden but still holding a colour and a
// description; descriptions empty, with a comment end, with a line break and
// with characters beyond ASCII.
ColorScheme smallPalette() {
    ColorScheme scheme;
    scheme.FinalColors[0] = shownSlot(51, 102, 204, QStringLiteral(" Page background "));
    // Only the colour and description are set and the flags stay off, which is how a removed slot
    // looks. Neither value may turn up in an export.
    scheme.FinalColors[1].Color = colorInteger(9, 9, 9);
    scheme.FinalColors[1].Description = QStringLiteral(" Removed ");
    // A description of blanks alone counts as none: the GIMP export falls back to the name Slot 3,
    // and the CSS export leaves the comment out.
    scheme.FinalColors[2] = shownSlot(0, 0, 0, QStringLiteral("  "));
    scheme.FinalColors[4] = shownSlot(255, 255, 255, QStringLiteral(" Links */ and **/ "));
    scheme.FinalColors[9] = shownSlot(1, 2, 3, QStringLiteral(" Über–Line\r\nbreak "));
    return scheme;
}

// Stops at the first null byte, so it suits only text without one.
QByteArray utf8(const char* text) {
    return QByteArray(text);
}

// Replaces an existing file. A short write counts as failure, just as a file that cannot be opened
// does.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns an empty array for an unreadable file as well as for an empty one, so a missing export
// shows up as a mismatch in the comparison.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray repeatedLines(const QByteArray& line, int count) {
    QByteArray bytes;
    // Reserves the full size at once, as the callers ask for thousands of lines.
    bytes.reserve(line.size() * count);
    for (int i = 0; i < count; ++i)
        bytes += line;
    return bytes;
}

} // namespace

// Slot 2 is left out because it is hidden, and the blanks around names are trimmed. Slot 3 keeps
// its own number in its fallback name, although it is the second line written.
TEST(PaletteExport, GimpPaletteOfTheShownSlots) {
    // The expected text is split after the byte 9C because a hex escape takes in all hex digits
    // that follow, and the b and e of the next letters are such digits.
    EXPECT_EQ(gimpPaletteBytes(smallPalette(), QStringLiteral(" Blue theme ")),
              utf8("GIMP Palette\n"
                   "Name: Blue theme\n"
                   "Columns: 5\n"
                   "#\n"
                   " 51 102 204\tPage background\n"
                   "  0   0   0\tSlot 3\n"
                   "255 255 255\tLinks */ and **/\n"
                   "  1   2   3\t\xC3\x9C"
                   "ber\xE2\x80\x93Line break\n"));
    // The name stands on a header line of its own, so a line break inside it would begin a new
    // line of the file. It is turned into a blank.
    EXPECT_EQ(gimpPaletteBytes(ColorScheme(), QStringLiteral("two\nlines")),
              utf8("GIMP Palette\nName: two lines\nColumns: 5\n#\n"));
    EXPECT_EQ(gimpPaletteBytes(ColorScheme(), QString()),
              utf8("GIMP Palette\nName: Untitled\nColumns: 5\n#\n"));
}

TEST(PaletteExport, CssCustomPropertiesWithSafeComments) {
    EXPECT_EQ(cssPaletteBytes(smallPalette()), utf8(":root {\n"
                                                    "  --palette-1: #3366CC; /* Page background */\n"
                                                    "  --palette-3: #000000;\n"
                                                    "  --palette-5: #FFFFFF; /* Links * / and ** / */\n"
                                                    "  --palette-10: #010203; /* \xC3\x9C"
                                                    "ber\xE2\x80\x93Line break */\n"
                                                    "}\n"));
    EXPECT_EQ(cssPaletteBytes(ColorScheme()), utf8(":root {\n}\n"));
}

TEST(PaletteExport, FilesAreWrittenWholeOrNotAtAll) {
    QTemporaryDir dir;
    const ColorScheme scheme = smallPalette();
    const QString gpl = dir.filePath(QStringLiteral("Blue.gpl"));
    const QString css = dir.filePath(QStringLiteral("blue.css"));
    EXPECT_TRUE(exportGimpPalette(gpl, scheme, QStringLiteral("Blue")).ok);
    EXPECT_EQ(readAll(gpl), gimpPaletteBytes(scheme, QStringLiteral("Blue")));
    EXPECT_TRUE(exportCssPalette(css, scheme).ok);
    EXPECT_EQ(readAll(css), cssPaletteBytes(scheme));

    // a missing folder, and a name so long that the temporary file beside it cannot be named
    const QString missing = dir.filePath(QStringLiteral("no such folder/palette.css"));
    // 250 letters and the extension make 254 characters, which still fits the usual limit of 255
    // for a file name, so the file itself can be created. A longer name beside it cannot.
    const QString longName = dir.filePath(QString(250, u'a') + QStringLiteral(".gpl"));
    // Gives the target some old content, which has to survive the failed exports below.
    ASSERT_TRUE(writeAll(longName, "old"));
    for (const QString& path : {missing, longName}) {
        SCOPED_TRACE(path.toStdString());
        const PaletteExport gimp = exportGimpPalette(path, scheme, QStringLiteral("Blue"));
        EXPECT_FALSE(gimp.ok);
        // The message has to contain the full path, so that a user can tell which file failed.
        EXPECT_TRUE(gimp.message.contains(path)) << gimp.message.toStdString();
        const PaletteExport sheet = exportCssPalette(path, scheme);
        EXPECT_FALSE(sheet.ok);
        EXPECT_TRUE(sheet.message.contains(path)) << sheet.message.toStdString();
    }
    // Both exporters have tried to write here by now, and the old three bytes must still be all
    // there is.
    EXPECT_EQ(readAll(longName), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(PaletteImport, ReadsPalettesAsGimpWritesThem) {
    // CR LF, a byte-order mark, comments, blank lines, tabs and runs of blanks,
    // colours with and without names, a name with inner blanks
    const QByteArray bytes = "\xEF\xBB\xBFGIMP Palette\r\n"
                             "Name: Caf\xC3\xA9 colours\r\n"
                             "Columns: 16\r\n"
                             "#\r\n"
                             "# made by hand\r\n"
                             "\r\n"
                             "  0   0   0\tBlack\r\n"
                             "255\t128  7   Warm  orange \r\n"
                             "  12 34 56\r\n"
                             "   \r\n"
                             "000 010 255\t\r\n";
    // The bytes are passed in directly, so no such file has to exist. The second argument is the
    // path that messages quote.
    const GimpPaletteRead read = readGimpPalette(bytes, QStringLiteral("cafe.gpl"));
    // The byte-order mark has to be skipped before the first line is compared, or the header would
    // not match.
    ASSERT_TRUE(read.ok()) << read.message.toStdString();
    EXPECT_EQ(read.name, QStringLiteral("Café colours"));
    EXPECT_EQ(read.columns, 16);
    // Blanks around a name are dropped but those inside it stay, so the two between Warm and
    // orange are kept. Leading zeros do not mean octal: 010 is ten.
    const std::vector<ImportedColour> expected = {
        {0, 0, 0, QStringLiteral("Black")},
        {255, 128, 7, QStringLiteral("Warm  orange")},
        {12, 34, 56, QString()},
        {0, 10, 255, QString()},
    };
    EXPECT_EQ(read.colours, expected);

    // the least a palette can be; a name in Windows-1252 from an older tool
    const GimpPaletteRead bare = readGimpPalette("GIMP Palette\n1 2 3 Gr\xFCn\n", QString());
    ASSERT_TRUE(bare.ok()) << bare.message.toStdString();
    EXPECT_EQ(bare.name, QString());
    // Without a Columns line the count is 0, and the missing name above is simply empty; neither
    // makes the palette invalid.
    EXPECT_EQ(bare.columns, 0);
    // The single byte FC is not valid UTF-8, so the name is read as Windows-1252, where that byte
    // is ü.
    EXPECT_EQ(bare.colours, (std::vector<ImportedColour>{{1, 2, 3, QStringLiteral("Grün")}}));
    // A column count that is not a number is tolerated, unlike a damaged colour line. The header
    // alone, even without a line break, is a valid palette with no colours.
    EXPECT_TRUE(readGimpPalette("GIMP Palette\nColumns: many\n", QString()).ok());
    EXPECT_TRUE(readGimpPalette("GIMP Palette", QString()).colours.empty());
}

// One damaged line refuses the whole palette. The message has to give the path, the line and the
// problem, and line numbers start at 1.
TEST(PaletteImport, DamagedPalettesAreRefusedNamingTheLine) {
    struct Case {
        const char* name;
        // A QByteArray and not a C string, because the binary case contains null bytes and needs
        // an explicit length.
        QByteArray bytes;
        int line;
        const char* problem;
    };
    const QByteArray head = "GIMP Palette\nName: x\n#\n";
    // Two kinds of number error are told apart. 99999999999 is too big for 32 bits but is still
    // written as a whole number, so it is reported as out of range; 3O, 1.5 and -1 are reported as
    // not being whole numbers.
    const Case cases[] = {
        {"empty", QByteArray(), 1, "begins with the line \"GIMP Palette\""},
        {"no header", "0 0 0\tBlack\n", 1, "begins with the line \"GIMP Palette\""},
        {"header misspelt", "GIMP palette\n0 0 0\n", 1, "begins with the line"},
        {"a value above 255", head + "0 0 0\n10 256 0 x\n", 5,
         "\"256\" is outside 0 to 255 (the green value)"},
        {"a negative value", head + "-1 0 0\n", 4, "\"-1\" is not a whole number (the red value)"},
        {"a letter in a number", head + "1 2 3O\n", 4, "\"3O\" is not a whole number (the blue value)"},
        {"a decimal point", head + "1.5 2 3\n", 4, "not a whole number (the red value)"},
        {"a name glued to the blue value", head + "1 2 3name\n", 4, "not a whole number (the blue value)"},
        {"a number beyond 32 bits", head + "99999999999 0 0\n", 4, "\"99999999999\" is outside 0 to 255"},
        {"two numbers", head + "\n255 0\n", 5, "the blue value is missing"},
        {"one number", head + "255\t\n", 4, "the green value is missing"},
        {"a stray word", head + "Black\n", 4, "not a whole number (the red value)"},
        {"binary garbage", QByteArray("GIMP Palette\n\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 28), 2,
         "not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/palettes/Damaged.gpl");
        const GimpPaletteRead read = readGimpPalette(c.bytes, path);
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.colours.empty()); // never half a palette
        EXPECT_EQ(read.line, c.line) << read.message.toStdString();
        EXPECT_TRUE(read.message.contains(path)) << read.message.toStdString();
        EXPECT_TRUE(read.message.contains(QStringLiteral("line %1:").arg(c.line)))
            << read.message.toStdString();
        EXPECT_TRUE(read.message.contains(QString::fromLatin1(c.problem))) << read.message.toStdString();
    }
}

// Checks the limit from both sides: exactly GimpPaletteMaxColours colours are accepted, and one
// more refuses the lot.
TEST(PaletteImport, HugeInputIsRefusedWithAShortMessage) {
    const QByteArray head = "GIMP Palette\n";
    const GimpPaletteRead most =
        readGimpPalette(head + repeatedLines("1 2 3\n", GimpPaletteMaxColours), QString());
    ASSERT_TRUE(most.ok()) << most.message.toStdString();
    EXPECT_EQ(most.colours.size(), size_t(GimpPaletteMaxColours));

    const GimpPaletteRead tooMany =
        readGimpPalette(head + repeatedLines("1 2 3\n", GimpPaletteMaxColours + 1), QString());
    EXPECT_FALSE(tooMany.ok());
    EXPECT_TRUE(tooMany.colours.empty());
    EXPECT_EQ(tooMany.line, GimpPaletteMaxColours + 2);
    EXPECT_TRUE(tooMany.message.contains(QStringLiteral("more than 10000 colours")))
        << tooMany.message.toStdString();

    // a number a megabyte long is quoted only in part
    const GimpPaletteRead longNumber = readGimpPalette(head + QByteArray(1 << 20, '7') + " 0 0\n", QString());
    EXPECT_FALSE(longNumber.ok());
    // The number has 1048576 digits, so a message that quoted it in full would be far over this
    // limit.
    EXPECT_LT(longNumber.message.size(), 200) << longNumber.message.toStdString();
    // a long name is no fault
    const GimpPaletteRead longName =
        readGimpPalette(head + "1 2 3 " + QByteArray(1 << 20, 'n') + "\n", QString());
    ASSERT_TRUE(longName.ok());
    // Names have no such limit and are kept at full length.
    EXPECT_EQ(longName.colours.at(0).name.size(), 1 << 20);
}

// Covers a missing file, a folder in place of a file, and a file one byte over the size limit.
TEST(PaletteImport, FilesThatCannotBeReadAreRefused) {
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.gpl"));
    {
        // The inner block closes the file, so its content and size are settled before it is read.
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The header line takes 13 bytes and the # one more. With a proper header in place, it is
        // the size that gets the file refused.
        ASSERT_TRUE(file.write("GIMP Palette\n#") == 14);
        ASSERT_TRUE(file.resize(GimpPaletteMaxBytes + 1));
    }
    for (const QString& path : {dir.filePath(QStringLiteral("missing.gpl")), dir.path(), big}) {
        SCOPED_TRACE(path.toStdString());
        const GimpPaletteRead read = readGimpPaletteFile(path);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.line, 0);
        EXPECT_TRUE(read.message.contains(path)) << read.message.toStdString();
    }
    const QString good = dir.filePath(QStringLiteral("good.gpl"));
    ASSERT_TRUE(writeAll(good, "GIMP Palette\n1 2 3 One\n"));
    EXPECT_EQ(readGimpPaletteFile(good).colours,
              (std::vector<ImportedColour>{{1, 2, 3, QStringLiteral("One")}}));
}

// Runs export, reading and import in sequence through a real file. Slots 1, 3, 5 and 10 come back
// as slots 1 to 4, because the file does not record slot numbers.
TEST(PaletteImport, ExportReadImportGivesThePaletteBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.gpl"));
    ASSERT_TRUE(exportGimpPalette(path, smallPalette(), QStringLiteral("Round trip")).ok);
    const GimpPaletteRead read = readGimpPaletteFile(path);
    ASSERT_TRUE(read.ok()) << read.message.toStdString();
    EXPECT_EQ(read.name, QStringLiteral("Round trip"));
    EXPECT_EQ(read.columns, 5);

    ColorScheme scheme;
    // The four counts are, in order: added, already present, no room, and not a colour.
    EXPECT_EQ(importIntoSlots(scheme, read.colours), (ImportResult{4, 0, 0, 0}));
    // the shown slots close up in order; white comes in like any other colour,
    // and a slot without a description comes back under its exported name
    const ColorScheme source = smallPalette();
    EXPECT_EQ(scheme.FinalColors[0], source.FinalColors[0]);
    EXPECT_EQ(scheme.FinalColors[1], shownSlot(0, 0, 0, QStringLiteral(" Slot 3 ")));
    EXPECT_EQ(scheme.FinalColors[2], shownSlot(255, 255, 255, QStringLiteral(" Links */ and **/ ")));
    EXPECT_EQ(scheme.FinalColors[3], shownSlot(1, 2, 3, QStringLiteral(" Über–Line break ")));
    // The remaining slots must be untouched defaults, so nothing of the hidden slot 2 came through
    // the file.
    for (size_t i = 4; i < scheme.FinalColors.size(); ++i)
        EXPECT_EQ(scheme.FinalColors[i], PaletteSlot()) << "slot " << i + 1;
}

// New colours go into the hidden slots in order, and only shown slots count when looking for
// duplicates. Slots 3 and 5 to 10 are open here, which makes seven places.
TEST(PaletteImport, AddsToAPartlyFullPalette) {
    ColorScheme scheme;
    scheme.FinalColors[0] = shownSlot(255, 0, 0, QStringLiteral(" Red "));
    scheme.FinalColors[1] = shownSlot(0, 255, 0, QStringLiteral(" Green "));
    // removed earlier: hidden, but its colour and description are still stored
    scheme.FinalColors[2].Color = colorInteger(0, 0, 0);
    scheme.FinalColors[2].Description = QStringLiteral(" Stale ");
    scheme.FinalColors[3] = shownSlot(0, 0, 255, QStringLiteral(" Blue "));
    const ColorScheme before = scheme;

    const std::vector<ImportedColour> colours = {
        {255, 0, 0, QStringLiteral("Also red")}, // already shown in slot 1
        {0, 0, 0, QStringLiteral(" Ink\n")},     // only in the hidden slot: taken, into slot 3
        {255, 255, 255, QString()},              // white into slot 5, without a description
        {0, 0, 0, QStringLiteral("Ink again")},  // just added
        {256, 0, 0, QStringLiteral("Broken")},   // not a colour
        {1, 1, 1, QString()},
        {2, 2, 2, QString()},
        {3, 3, 3, QString()},
        {4, 4, 4, QString()},
        {5, 5, 5, QStringLiteral("Last")}, // slot 10
        {6, 6, 6, QString()},              // no room
        {0, 255, 0, QString()},            // already there, full or not
        {7, 7, 7, QString()},              // no room
    };
    // Seven are added: Ink to slot 3, white to 5, then the colours 1 to 5 to slots 6 to 10. Three
    // are already there (red, the second black, green), two find no room (6 and 7), and 256 is out
    // of range.
    EXPECT_EQ(importIntoSlots(scheme, colours), (ImportResult{7, 3, 2, 1}));

    // The shown slots keep their descriptions too: the duplicate named Also red does not rename
    // slot 1.
    for (const size_t kept : {size_t(0), size_t(1), size_t(3)})
        EXPECT_EQ(scheme.FinalColors[kept], before.FinalColors[kept]) << "slot " << kept + 1;
    // The stale description is replaced, and the new name loses its line break and gets a blank on
    // both sides.
    EXPECT_EQ(scheme.FinalColors[2], shownSlot(0, 0, 0, QStringLiteral(" Ink ")));
    // Without a name the description stays truly empty; no blanks are put around nothing.
    EXPECT_EQ(scheme.FinalColors[4], shownSlot(255, 255, 255, QString()));
    EXPECT_EQ(scheme.FinalColors[5], shownSlot(1, 1, 1, QString()));
    EXPECT_EQ(scheme.FinalColors[9], shownSlot(5, 5, 5, QStringLiteral(" Last ")));
    EXPECT_EQ(scheme.FinalColors[9].HexText, QStringLiteral(" 050505 "));
    EXPECT_EQ(scheme.FinalColors[9].DecText, QStringLiteral(" 005, 005, 005"));

    // a full palette takes nothing more and changes nothing
    const ColorScheme full = scheme;
    // Duplicates are recognised even when the palette is full: 5, 5, 5 counts as already present,
    // and only 8, 8, 8 as having no room.
    EXPECT_EQ(importIntoSlots(scheme, {{8, 8, 8, QString()}, {5, 5, 5, QString()}}),
              (ImportResult{0, 1, 1, 0}));
    EXPECT_EQ(scheme, full);
}
