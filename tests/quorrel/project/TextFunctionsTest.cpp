/*
 * Pins down the text rules behind the slideshow script: cleaning, character entities, file titles,
 * entry lines, and the display interval and replay switches. Most tests are tables of input and
 * exact expected output, covering odd results as well as plain ones. The functions are called
 * directly on strings, with no project state or files.
 */
#include "quorrel/project/TextFunctions.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace quorrel;
using common::MsgAnswer;

TEST(TextClean, Forms) {
    // The flags stand in the order of Text_Clean's parameters. `single` takes out line breaks and
    // tabs without putting a blank in their place, then narrows runs of blanks: "a\r\n  b" keeps
    // one blank from its indent and gives "a b", while "a\r\n\tb  c" has none there and gives "ab
    // c". `lead` and `trail` strip blanks and breaks at their end of the text and leave the inner
    // break alone.
    const struct {
        QString in;
        bool lead, trail, spaces, single;
        QString out;
    } rows[] = {
        {"a\r\n  b", false, false, false, true, "a b"},
        {"  \r\n\r\n  x\r\ny  \r\n \r\n", true, true, false, false, "x\r\ny"},
        {"\r\n x", false, true, false, false, "\r\n x"},    // leading breaks kept without the flag
        {"a\t\tb    c", false, false, true, false, "ab c"}, // tabs go, spaces collapse
        {"a\r\n\tb  c", false, false, false, true, "ab c"},
        {"\t x \t", false, false, false, false, "\t x \t"}, // only spaces are trimmed
        {"", true, true, true, true, ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Text_Clean(r.in, r.lead, r.trail, r.spaces, r.single), r.out) << r.in.toStdString();
}

TEST(Entities, TableAndNumericReferences) {
    // Each row is checked both ways, true encoding and false decoding. The three characters |¤|
    // form one unit that becomes "&9742;", without a number sign. The smiley is two QChars in a
    // QString but one code point, so it must give the single reference 128512. References to
    // markup characters such as &#60; stay, since decoding them would turn text into tags.
    const struct {
        QString decoded;
        QString encoded;
    } roundTrips[] = {
        {"Sk\u00E6rg\u00E5rd", "Sk&aelig;rg&aring;rd"},
        {"\u00C6\u00D8\u00C5 \u00F8 \u00A9 \u00AE \u00B5 \u20AC",
         "&AElig;&Oslash;&Aring; &oslash; &copy; &reg; &micro; &euro;"},
        {"x|\u00A4|y", "x&9742;y"},
        {"caf\u00E9 na\u00EFve", "caf&#233; na&#239;ve"}, // outside the table: numeric references
        {"smile \U0001F600", "smile &#128512;"},
        {"plain <b>html</b> &#60; &amp;", "plain <b>html</b> &#60; &amp;"}, // ASCII references stay markup
        {"", ""},
    };
    for (const auto& r : roundTrips) {
        EXPECT_EQ(Text_ConvertEntities(r.decoded, true), r.encoded);
        EXPECT_EQ(Text_ConvertEntities(r.encoded, false), r.decoded);
    }
    // one-way rows of the table
    EXPECT_EQ(Text_ConvertEntities("\u00A35 \u2122", true), "&pound;5 &trade;");
    // Decoding leaves these two names alone, although encoding produces them.
    EXPECT_EQ(Text_ConvertEntities("&pound;5 &trade;", false), "&pound;5 &trade;");
    EXPECT_EQ(Text_ConvertEntities("me@host", true), "me@host");
    // The at sign goes the other way: its reference is decoded, but the plain character is never
    // encoded.
    EXPECT_EQ(Text_ConvertEntities("me&#64;host", false), "me@host");
    // entities side by side and inside others' characters
    EXPECT_EQ(Text_ConvertEntities("&&aelig;&#64;&#233;&aelig", false), "&\u00E6@\u00E9&aelig");
    // Read from the left, the first bar stays because no ¤ follows it, the next three characters
    // form the |¤| unit, and the bar after them stays too. The second ¤ has no closing bar, so it
    // falls back to its numeric reference &#164;.
    EXPECT_EQ(Text_ConvertEntities("||\u00A4||\u00A4\u00E6", true), "|&9742;|&#164;&aelig;");
    // malformed references are left alone
    EXPECT_EQ(Text_ConvertEntities("&#; &#xZZ; &#99999999; &#", false), "&#; &#xZZ; &#99999999; &#");
}

TEST(FileTitle, ForbiddenCharacters) {
    // `strict` is another set of rules and not simply a tighter one: the comma and the braces pass
    // with it and are refused without it. Titles that are empty or hold nothing but blanks or line
    // breaks are invalid.
    const struct {
        const char* title;
        bool strict;
        bool invalid;
    } rows[] = {
        {"sunset.jpg", false, false}, {"a,b.jpg", false, true},  {"a,b.jpg", true, false},
        {"a{1}.jpg", false, true},    {"a{1}.jpg", true, false}, {"50%.jpg", true, true},
        {"../x.jpg", false, true},    {"a\"b.jpg", true, true},  {"", false, true},
        {"   ", true, true},          {"\r\n", false, true},     {"my photo.jpg", true, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(FileTitle_IsInvalid(QString::fromLatin1(r.title), r.strict), r.invalid) << r.title;

    const common::ReportMessage told = invalidTitleMessage(" a,b.jpg ");
    EXPECT_EQ(told.title, " INVALID FILE TITLE !");
    EXPECT_EQ(told.text,
              "The file title of image file:   a,b.jpg    contains     \none or more invalid characters and "
              "will not be included     \nin the project.     ");
}

namespace {
// An entry line with the file information behind the legend, which Entry_Parse has to cut off
// again. The stamp is a fixed text, so no row depends on a real file.
QString entry(const QString& name, const QString& legend) {
    return "[\"" + name + "\",\"" + legend + "<br><font style='font-size:10px'><i>FileInfo: </i><b>" +
           name.toUpper() + "</b><i>, 14/07/2022 18:07:49</i></font>\", \"\"],";
}
} // namespace

TEST(EntryParse, LegendsComeBackAsWritten) {
    // The rows show how a legend is tidied. A full stop is added unless the legend ends in a mark
    // such as "!" or "?", and two stops shrink to one. A <br> inside becomes <BR>, while one at
    // the end is dropped. An empty legend and the "NOT included" text both come back as "legend.".
    // An opening bracket inside the legend is lost but its closing one stays, and a third element
    // is joined on without a blank.
    const struct {
        QString line;
        QString name;
        QString legend;
    } rows[] = {
        {entry("sunset.jpg", "Evening at the lake."), "sunset.jpg", "Evening at the lake."},
        // the picture's width and height after the third element change nothing
        {QString(entry("sunset.jpg", "Evening.")).replace("\", \"\"]", "\", \"\", 1600, 1067]"), "sunset.jpg",
         "Evening."},
        // ... nor those of its display copies after them
        {QString(entry("sunset.jpg", "Evening.")).replace("\", \"\"]", "\", \"\", 1600, 1067, 710, 473]"),
         "sunset.jpg", "Evening."},
        {QString(entry("sunset.jpg", "Evening."))
             .replace("\", \"\"]", "\", \"\", 4000, 3000, 707, 530, 1413, 1060]"),
         "sunset.jpg", "Evening."},
        {entry("a.jpg", "Nice!!"), "a.jpg", "Nice!!"},
        {entry("a.jpg", "Nice"), "a.jpg", "Nice."},
        {entry("a.jpg", "Nice.."), "a.jpg", "Nice."},
        {entry("a.jpg", "Why?"), "a.jpg", "Why?"},
        {entry("a.jpg", "line one<br>line two"), "a.jpg", "line one<BR>line two."},
        {entry("a.jpg", "ends in a break.<BR>"), "a.jpg", "ends in a break."},
        {entry("a.jpg", "  lots   of  space  "), "a.jpg", "lots of space."},
        {entry("a.jpg", "tab\there"), "a.jpg", "tabhere."}, // tabs go, they do not become blanks
        {entry("a.jpg", "This image is NOT included in the Slideshow..!"), "a.jpg", "legend."},
        {entry("a.jpg", ""), "a.jpg", "legend."},
        // the program's own dummy entries carry no file information
        {"[\"b.jpg\",\"legend...\"]", "b.jpg", "legend."},
        {"[\"b.jpg\",\"see [note] 1\"]", "b.jpg", "see note] 1."},
        // a third element with text joins the legend
        {"[\"c.jpg\",\"first\",\"second\"]", "c.jpg", "firstsecond."},
    };
    for (const auto& r : rows) {
        const auto parsed = Entry_Parse(r.line);
        // Has to be an ASSERT, since the lines below dereference the result.
        ASSERT_TRUE(parsed.has_value()) << r.line.toStdString();
        EXPECT_EQ(parsed->name, r.name);
        EXPECT_EQ(parsed->legend, r.legend) << r.line.toStdString();
    }
}

TEST(EntryParse, LinesThatAreNoEntries) {
    // Near misses, among them a line that starts with blanks, one without its closing bracket, one
    // with an empty name and one without a legend.
    const QStringList rows = {"",
                              "images : [",
                              "],",
                              "  [\"a.jpg\",\"x\"]",
                              "[\"a\",\"b\"]",
                              "[\"abcdef.jpg\",\"no bracket\"",
                              "[\"\",\"legend\"]",
                              "[\"abc.jpg\"]"};
    for (const QString& line : rows)
        EXPECT_FALSE(Entry_Parse(line).has_value()) << line.toStdString();

    // These lines are well formed, but their names are not allowed: one holds a comma, the other
    // leads out of the folder. The second argument receives the refused name, so the caller can
    // report it.
    for (const QString name : {"a,b.jpg", "../../etc/passwd"}) {
        QString refused;
        EXPECT_FALSE(Entry_Parse(entry(name, "refused"), &refused).has_value());
        EXPECT_EQ(refused, name);
    }
}

// The last check covers text without the marker. Its digits fill the first 25 characters, so ABCD
// stands at positions 26 to 29 counted from one, which is index 25 to 28.
TEST(DisplayInterval, ReadAndSet) {
    const QString text =
        "var x = {\r\n\ttimeForSlideInSlideshow : 2000,\r\n\tother : 1, timeForSlideInSlideshow : 2000 }";
    EXPECT_EQ(JavaScript_GetDisplayInterval(text), "2000");
    // The setting occurs twice in the text and both must change, or the script would hold two
    // different intervals.
    const QString set = JavaScript_SetDisplayInterval(text, "5000");
    EXPECT_EQ(set.count("timeForSlideInSlideshow : 5000"), 2);
    EXPECT_FALSE(set.contains("2000"));
    // without the marker, the characters at positions 26 to 29
    EXPECT_EQ(JavaScript_GetDisplayInterval("0123456789012345678901234ABCDxyz"), "ABCD");
}

// Replay is switched on by turning the stop call into a comment, so the script no longer runs it.
// The search minds letter case, which is why the THIS line stays as it is throughout.
TEST(Replay, SwitchOnAndOff) {
    const QString text = "a();\r\nthis.stopSlideshow();\r\nb(); THIS.stopSlideshow();";
    const QString on = JavaScript_ActivateReplay(text, true);
    EXPECT_EQ(on, "a();\r\n//this.stopSlideshow();//Disable replay\r\nb(); THIS.stopSlideshow();");
    EXPECT_EQ(JavaScript_ActivateReplay(on, true), on); // already on
    // Switching off removes the slashes in front and appends the note once more. Both notes stand
    // behind the semicolon as comments, so the call runs again.
    EXPECT_EQ(JavaScript_ActivateReplay(on, false),
              "a();\r\nthis.stopSlideshow();//Disable replay//Disable replay\r\nb(); THIS.stopSlideshow();");
    // Text that was never switched on comes back unchanged, with no note added.
    EXPECT_EQ(JavaScript_ActivateReplay(text, false), text);
}
