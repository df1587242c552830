/*
 * Damages a known good slideshow page in one way per test and checks what the repair makes of it.
 * The tests use two entrances: repairSystemFiles returns a report with page, verdict, findings and
 * failed writes, while SystemFiles_Repair shows the same messages as boxes and returns just the
 * page. Both work on the fixture's state, whose flags tell whether something was repaired,
 * modified or is ending the program. Page text goes in as lines joined with CRLF and is split
 * again for comparison, so positions in the tests are 0-based line indexes unless a table says
 * otherwise.
 */
#include "tests/quorrel/project/SlideshowFixture.h"

#include "common/TextFile.h"
#include "quorrel/project/PageLines.h"
#include "quorrel/project/Protection.h"
#include "quorrel/project/SystemFiles.h"
#include "quorrel/project/Templates.h"
#include "quorrel/project/TextFunctions.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using namespace quorrel;
using common::MsgAnswer;

namespace {
// Titles are compared in full, so the blanks at their ends are part of the expected text.
const QString kAnalysing = " ANALYSING SYSTEM FILES ! ";
const QString kCorrected = " PHP FILE CORRECTED ! ";
const QString kOk = " SYSTEM FILES OK !";
const QString kDefault = " USING DEFAULT SYSTEM FILES !";
// Keeps the order of the messages, so one comparison checks both which were given and in what
// sequence.
QStringList titles(const common::Report& r) {
    QStringList out;
    for (const common::ReportMessage& m : r.messages)
        out << m.title;
    return out;
}
} // namespace

// Prepares the state by hand instead of opening the project, so that a test can hand any page text
// to the repair without the opening having analysed the files already.
class RepairTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        folder = makeSlideshow("Repair", {"a.jpg"}, {entryLine("a.jpg", "x", true)});
        state.ss.Path = folder;
        state.ss.LayoutPath = folder + "_layout/";
        // Any text will do, but none of the four may be empty: an empty script block is a fatal
        // finding that ends the program, as the broken-script tests below show.
        state.ss.jsText = state.ss.jsLeftBlock = state.ss.RightBlock = state.ss.jsLegendBlock = "present";
        state.values.RepairPending = true;
        page = common::splitLines(common::readTextFile(folder + "_jas.php").text);
        // The tests address lines by fixed index, so a changed template has to fail here. A fatal
        // failure in SetUp keeps the test body from running.
        ASSERT_EQ(page.size(), 43);
    }
    // The form that raises boxes: the expected dialogs must be queued before it is called.
    QString repair(const QStringList& lines) { return SystemFiles_Repair(state, lines.join("\r\n")); }
    // Drops each line that begins with the given text and leaves the member page intact. Callers
    // that need exactly one line gone check for 42 lines afterwards.
    QStringList without(const QString& start) const {
        QStringList out;
        for (const QString& l : page)
            if (!l.startsWith(start))
                out << l;
        return out;
    }

    // Ends with a slash, so file names are appended directly.
    QString folder;
    // The sound page as read from disk; tests change copies of it.
    QStringList page;
};

TEST_F(RepairTest, HealthyPagePassesUnchanged) {
    const RepairReport r = repairSystemFiles(state, page.join("\r\n"));
    EXPECT_EQ(r.page, page.join("\r\n"));
    EXPECT_EQ(r.verdict, RepairVerdict::Ok);
    ASSERT_EQ(r.report.messages.size(), 2);
    EXPECT_EQ(r.report.messages.at(0).title, kAnalysing);
    EXPECT_EQ(
        r.report.messages.at(1),
        (common::ReportMessage{
            common::MsgIcon::Warning, kOk,
            "The following System Files used to format and run the slideshow :\n\n\n         [ _jas.php ]"
            "         [ _jas.js ]         [ jas_(1-6)-col.css ]\n\n\nwere analysed / updated and appear to "
            "be "
            "valid."}));
    // The report form must leave showing the messages to its caller.
    EXPECT_TRUE(dialogs->shown().isEmpty());
    EXPECT_FALSE(state.values.SystemFilesRepaired);
    EXPECT_FALSE(state.values.RepairPending);
    // Even a page that needed no change leaves the project marked as modified, while
    // SystemFilesRepaired stays false.
    EXPECT_TRUE(state.SlideshowModified);
}

TEST_F(RepairTest, MissingLinesAreAddedBack) {
    const struct {
        const char* name;
        QString removedStart;
        QString message;
        QString expectedLine;
        // Checking the position as well as the text matters because later repairs and the
        // editor-style tables here count lines: index 3 is the fourth line of the page.
        int at; // 0-based line index after the repair
    } rows[] = {
        {"viewport", "<meta name=\"viewport\"", " - Adding ViewPort line to _jas.php file.",
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">", 3},
        {"favicon", "<link rel=\"icon\"", " - Adding favicon line to _jas.php file.",
         "<link rel=\"icon\" href=\"../../_shared/favicon.ico\" type=\"image/ico\">", 13},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QStringList damaged = without(r.removedStart);
        ASSERT_EQ(damaged.size(), 42);
        // The spy has to exist before the repair runs, as it records just the signals sent after
        // its creation.
        QSignalSpy colours(&state, &QuorrelState::listColorRequested);
        const RepairReport report = repairSystemFiles(state, damaged.join("\r\n"));
        EXPECT_EQ(report.verdict, RepairVerdict::Repaired);
        ASSERT_EQ(report.report.messages.size(), 3);
        EXPECT_EQ(report.report.messages.at(0).title, kAnalysing);
        EXPECT_EQ(report.report.messages.at(1),
                  (common::ReportMessage{common::MsgIcon::Information, kCorrected, r.message}));
        EXPECT_EQ(report.report.messages.at(2).title, kOk);
        const QStringList repaired = common::splitLines(report.page);
        ASSERT_EQ(repaired.size(), 43);
        EXPECT_EQ(repaired.at(r.at), r.expectedLine);
        EXPECT_TRUE(state.values.SystemFilesRepaired);
        // Other colours may be requested too; one request for the repaired colour is enough.
        bool red = false;
        for (const auto& c : colours)
            red = red || c.at(0).value<QRgb>() == colors::RepairedRed;
        EXPECT_TRUE(red);
    }
}

TEST_F(RepairTest, OldGradientLinesAreMended) {
    // the old name of line 18
    QStringList old = page;
    old[17] = "<!--Grd=background_gradient_blue.jpg-->";
    dialogs->expect(kAnalysing, MsgAnswer::Ok);
    dialogs->expect(kOk, MsgAnswer::Ok);
    EXPECT_EQ(common::splitLines(repair(old)).at(17), "<!--Bgr=background_gradient_blue.jpg-->");
    dialogs.verify();

    // both lines missing: the defaults are put back between the body and the wrapper
    QStringList withComment = page;
    // The higher index goes first. Removing 16 first would move the second comment to 16, and
    // removeAt(17) would then take the wrapper line.
    withComment.removeAt(17);
    withComment.removeAt(16);
    dialogs->expect(kAnalysing, MsgAnswer::Ok);
    dialogs->expect(kCorrected, MsgAnswer::Ok, " - Adding gradient information to _jas.php file.");
    dialogs->expect(kOk, MsgAnswer::Ok);
    const QStringList mended = common::splitLines(repair(withComment));
    // Two lines were removed, leaving 41, and both must return at their old indexes with the
    // wrapper behind them at 18.
    ASSERT_EQ(mended.size(), 43);
    EXPECT_EQ(mended[16], "<!--Img=gradient.jpg-->");
    EXPECT_EQ(mended[17], "<!--Bgr=background_gradient.jpg-->");
    EXPECT_EQ(mended[18], "<div id=\"wrapper\">");
}

TEST_F(RepairTest, CharsetBecomesUtf8) {
    QStringList old = page;
    old[4] = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">";
    dialogs->expect(kAnalysing, MsgAnswer::Ok);
    dialogs->expect(kCorrected, MsgAnswer::Ok, " - Changing charset to UT-8 in _jas.php file.");
    dialogs->expect(kOk, MsgAnswer::Ok);
    EXPECT_EQ(common::splitLines(repair(old)).at(4),
              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">");
}

TEST_F(RepairTest, UnrepairablePagesAreReplacedByTheDefault) {
    // Built the way the repaired page is compared, with CRLF between lines and through cleanBlock,
    // so that line ends in the template file cannot cause a difference.
    const QString defaultPage =
        cleanBlock(common::splitLines(templateText("jasphp_template.txt")).join("\r\n"));
    // Three ways to be beyond mending: a missing line that has no repair of its own, a text
    // without the lines the repair looks for, and unreadable characters.
    const QList<QStringList> pages = {
        without("<div id=\"jas_legend\">"),                   // 42 lines, nothing to mend
        QStringList{"<html>", "<body>", "hello", "</body>"},  // anchors missing
        QStringList{QString(300, QChar(0xFFFD)), "\x01\x02"}, // garbage
    };
    for (const QStringList& bad : pages) {
        const RepairReport r = repairSystemFiles(state, bad.join("\r\n"));
        EXPECT_EQ(r.page, defaultPage);
        // Replacing the page counts as repaired, not as a failure. The report then has two
        // messages, without the closing OK of a mended page.
        EXPECT_EQ(r.verdict, RepairVerdict::Repaired);
        ASSERT_EQ(r.report.messages.size(), 2);
        EXPECT_EQ(r.report.messages.at(0).title, kAnalysing);
        EXPECT_EQ(
            r.report.messages.at(1),
            (common::ReportMessage{
                common::MsgIcon::Warning, kDefault,
                "The system files are invalid and cannot be repaired. Using default system files instead.\n\n"
                " - Replacing the original _jas.php file with a default _jas.php\n"
                " - Keeping the original _jas.php file as _jas.php_old\n"
                " - Keeping the original _jas.js file..."}));
    }
}

TEST_F(RepairTest, StyleFilesThatDifferAreResetToTheTemplates) {
    QFile f(folder + "_layout/jas_4-col.css");
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("/* twenty more bytes */\r\n");
    f.close();
    // Kept to compare twice: with the untouched file after the read-only check, and with the _old
    // copy after the real reset.
    const QByteArray customised = bytes(folder + "_layout/jas_4-col.css");
    QFile::remove(folder + "_layout/jas_6-col.css"); // missing counts as its neighbour: no difference alone

    // read-only (a check from outside): the same finding, nothing written
    const RepairReport dry = repairSystemFiles(state, page.join("\r\n"), {{}, true});
    EXPECT_TRUE(dry.found.styleFilesOutdated);
    EXPECT_EQ(bytes(folder + "_layout/jas_4-col.css"), customised);
    EXPECT_FALSE(QFileInfo::exists(folder + "_layout/jas_4-col.css_old"));
    // Sets the flag as SetUp did, so the writing run starts from the same state as the read-only
    // one.
    state.values.RepairPending = true;

    dialogs->expect(kAnalysing, MsgAnswer::Ok);
    dialogs->expect(" CSS FILES CORRECTED !", MsgAnswer::Ok);
    dialogs->expect(kOk, MsgAnswer::Ok);
    repair(page);
    EXPECT_TRUE(dialogs->shown().at(1).text.contains(" - Keeping each replaced file as jas_N-col.css_old\n"));
    // All seven are compared, including number 6, which had been deleted and must be created
    // again.
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(bytes(folder + QString("_layout/jas_%1-col.css").arg(n)),
                  bytes(templatePath(state.services(), QString("jas_%1-col.css").arg(n))));
    // each replaced file is kept beside it; the missing one had nothing to keep
    EXPECT_EQ(bytes(folder + "_layout/jas_4-col.css_old"), customised);
    // File 1 was never altered, yet it has an _old copy: one differing file resets the whole set.
    EXPECT_TRUE(QFileInfo::exists(folder + "_layout/jas_1-col.css_old"));
    EXPECT_FALSE(QFileInfo::exists(folder + "_layout/jas_6-col.css_old"));
    EXPECT_FALSE(state.ss.CSStext.isEmpty());
    EXPECT_TRUE(state.values.SystemFilesRepaired);
}

// A sound page that does not start the slideshow player (an older program's)
// shows a white page: the repair puts the current page in its place with the
// values the program edits on it, or, when it may not replace files, keeps
// it and says so.
TEST_F(RepairTest, APageThatDoesNotStartThePlayerBecomesTheCurrentPage) {
    QStringList old = page;
    // Line numbers here are 1-based, so entry n goes to index n - 1: the title at 6 is old[5].
    // These are the lines whose content must survive the change of page.
    const QList<QPair<int, QString>> values = {
        {1, kProtectionMarker + "<!DOCTYPE html>"},
        {5, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"},
        {6, "<title>Old show</title>"},
        {9, "@import url(\"_layout/jas_3-col.css\")"},
        {17, "<!--Img=gradient_blue.jpg-->"},
        {18, "<!--Bgr=background_gradient_blue.jpg-->"},
        {22, "Old sub-title"},
        {25, "&copy; Old"},
    };
    for (const auto& [n, text] : values)
        old[n - 1] = text;
    old[10] = "<link rel=\"stylesheet\" href=\"_layout/fonts.css\" type=\"text/css\">";
    old[40] = "<script src=\"_jas.js\"></script><script>JaS.init();</script>";
    // The expected result: the template with the table's values laid over it. Both pages need 43
    // lines, or the same number would mean different lines in each.
    QStringList current = common::splitLines(cleanBlock(templateText("jasphp_template.txt")));
    ASSERT_EQ(current.size(), 43);
    for (const auto& [n, text] : values)
        current[n - 1] = text;

    const RepairReport r = repairSystemFiles(state, old.join("\r\n"));
    EXPECT_EQ(r.page, current.join("\r\n"));
    EXPECT_TRUE(r.found.pageWithoutPlayer);
    EXPECT_EQ(r.verdict, RepairVerdict::Repaired);
    // No charset correction appears among the titles, so the lower-case "utf-8" from the table is
    // accepted and carried over as it stands.
    EXPECT_EQ(titles(r.report), QStringList({kAnalysing, " PHP FILE REPLACED !", kOk}));
    EXPECT_TRUE(
        r.report.messages.at(1).text.contains(" - Keeping the original _jas.php file as _jas.php_old"));
    EXPECT_TRUE(state.values.SystemFilesRepaired);

    // the current page starts the player: nothing more to do
    state.values.SystemFilesRepaired = false;
    // Feeding the result back shows that the repair settles: a second pass changes nothing and
    // finds nothing.
    const RepairReport again = repairSystemFiles(state, r.page);
    EXPECT_EQ(again.page, r.page);
    EXPECT_FALSE(again.found.pageWithoutPlayer);
    EXPECT_EQ(again.verdict, RepairVerdict::Ok);

    Interaction keep;
    keep.replaceOutdated = false;
    const RepairReport kept = repairSystemFiles(state, old.join("\r\n"), keep);
    // Kept does not mean byte for byte: the old page still passes through cleanBlock. The finding
    // is reported all the same, so the caller can tell that the player will not start.
    EXPECT_EQ(kept.page, cleanBlock(old.join("\r\n")));
    EXPECT_TRUE(kept.found.pageWithoutPlayer);
    EXPECT_EQ(titles(kept.report), QStringList({kAnalysing, " PHP FILE KEPT !", kOk}));
}

TEST_F(RepairTest, BrokenScriptEndsTheProgram) {
    // Two blocks are emptied to show that the errors are gathered into one message, not reported
    // singly.
    state.ss.RightBlock.clear();
    state.ss.jsLegendBlock.clear();
    QSignalSpy closing(&state, &QuorrelState::closeProgramRequested);
    dialogs->expect(kAnalysing, MsgAnswer::Ok);
    dialogs->expect(
        " FATAL ERROR(S): INVALID JAVASCRIPT !", MsgAnswer::Ok,
        "The following errors were detected:\n\nThe Right Javascript block is empty.\nThe Image Legend "
        "block is empty.\n\nThe Debug options of the slideshow program may help you identify the "
        "possible cause(s) of the javascript failure...");
    dialogs->expect(" FATAL ERRORS - UNABLE TO REPAIR !", MsgAnswer::Ok);
    repair(page);
    // The close request must come exactly once. The modified flag is off as well, although a
    // healthy page leaves it on.
    EXPECT_EQ(closing.size(), 1);
    EXPECT_TRUE(state.ProgramEnding);
    EXPECT_FALSE(state.SlideshowModified);
}

TEST_F(RepairTest, BrokenScriptReportIsFatalAndHandedOverBeforeTheEnd) {
    state.ss.jsLeftBlock.clear();
    QStringList events;
    // A lambda connected without a context object runs directly inside the emit, so the list shows
    // the true order of callback and signal.
    QObject::connect(&state, &QuorrelState::closeProgramRequested, [&] { events << "closing"; });
    const RepairReport r = repairSystemFiles(state, page.join("\r\n"), {[&](const common::Report& soFar) {
                                                 events << QString("shown %1").arg(soFar.messages.size());
                                             }});
    EXPECT_EQ(r.verdict, RepairVerdict::Fatal);
    // The callback gets the complete report, all three messages, before the close request goes
    // out. A caller that waited for the return value could already be shutting down.
    EXPECT_EQ(events, (QStringList{"shown 3", "closing"}));
    ASSERT_EQ(r.report.messages.size(), 3);
    EXPECT_EQ(r.report.messages.at(1).text,
              "The following errors were detected:\n\nThe Left Javascript block is empty.\n\nThe Debug "
              "options of the "
              "slideshow program may help you identify the possible cause(s) of the javascript failure...");
    EXPECT_EQ(r.report.messages.at(2).icon, common::MsgIcon::Error);
    EXPECT_FALSE(state.values.RepairPending);
}

TEST_F(RepairTest, StyleFilesThatCannotBeResetAreReported) {
    QFile::remove(folder + "_layout/jas_3-col.css");
    // Removing the file alone would not do, since a missing style file can simply be written.
    ASSERT_TRUE(
        QDir().mkpath(folder + "_layout/jas_3-col.css")); // a directory in its place: the copy must fail
    const RepairReport r = repairSystemFiles(state, page.join("\r\n"));
    // A failed copy does not lower the verdict, so callers have to look at failed.writes to learn
    // that one file was not reset.
    EXPECT_EQ(r.verdict, RepairVerdict::Repaired);
    ASSERT_EQ(r.failed.writes.size(), 1);
    EXPECT_EQ(r.failed.writes.first().path, folder + "_layout/jas_3-col.css");
    EXPECT_FALSE(r.failed.writes.first().error.isEmpty());
    EXPECT_TRUE(titles(r.report).contains(" CSS FILES CORRECTED !"));
}
