/*
 * Repairs, reads, updates and re-imports a slideshow's system files: the page text, the seven
 * style files and, as a check only, the script blocks. A read runs the repair first when
 * RepairPending is set, then takes the editable values from fixed line numbers of the page and
 * from the style text. An update puts the values back on those same lines and into the style file,
 * so both sides must agree on the numbering. The page is handled as text in the state, while style
 * files go to disk. Messages and failed writes are gathered in reports, which the wrappers at the
 * end of each job show as boxes.
 */
#include "quorrel/project/SystemFiles.h"

#include "common/Dialogs.h"
#include "common/FileCache.h"
#include "common/FileUtils.h"
#include "common/TextFile.h"
#include "quorrel/project/DebugViewer.h"
#include "quorrel/project/Gradients.h"
#include "quorrel/project/PageLines.h"
#include "quorrel/project/Protection.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/StyleFile.h"
#include "quorrel/project/Templates.h"
#include "quorrel/project/TextFunctions.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace quorrel {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
// repairInto looks for this line and the favicon line letter for letter, so a page that spells
// either one differently counts as lacking it.
const QString kViewportLine =
    QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
const QString kFaviconLine =
    QStringLiteral("<link rel=\"icon\" href=\"../../_shared/favicon.ico\" type=\"image/ico\">");

// Gives the text between the first `open` and the next `close` after it. Without `open` the result
// is null; without `close` it runs to the end of the text, so "<title>Trip" with its end tag
// missing still gives "Trip".
QString between(const QString& text, const QString& open, const QString& close) {
    const qsizetype a = text.indexOf(open);
    if (a < 0)
        return {};
    const qsizetype start = a + open.size();
    const qsizetype b = text.indexOf(close, start);
    return b < 0 ? text.mid(start) : text.mid(start, b - start);
}

// Cuts every CR and LF at the end, in whatever order they stand, so the callers can add exactly
// one CR LF of their own.
QString withoutLineBreak(QString line) {
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

// Records one mended spot of the page. The flag set here makes repairInto answer Repaired, and
// readInto later uses it to ask for the layout editor.
void pageCorrected(QuorrelState& s, common::Report& report, const QString& what) {
    Q_EMIT s.listColorRequested(colors::RepairedRed);
    s.values.SystemFilesRepaired = true;
    report.add(common::MsgIcon::Information, QStringLiteral(" PHP FILE CORRECTED ! "), what);
}

// the text up to and including the line break after `anchor`
qsizetype endOfLineAfter(const QString& text, qsizetype anchorPos) {
    // Only CR LF counts as a line break here; with none after the anchor the answer is -1, which
    // the callers take as a missing anchor. The 2 is the length of the break, so the position
    // returned is the start of the next line.
    const qsizetype eol = text.indexOf(kCrLf, anchorPos);
    return eol < 0 ? -1 : eol + 2;
}

// The size of `name` in the folder, as stat gives it (a link counts as what
// it leads to), else `previous`. The name is looked up relative to the folder
// opened once, not through its whole path; a folder that could not be opened
// is gone through by path as before.
qint64 fileSize(const common::FolderFiles& folder, const QString& folderPath, const char* name,
                qint64 previous) {
    struct stat st;
    const int got = folder.descriptor() >= 0
                        ? ::fstatat(folder.descriptor(), name, &st, 0)
                        : ::stat(QFile::encodeName(folderPath + QLatin1String(name)).constData(), &st);
    return got == 0 ? qint64(st.st_size) : previous;
}

// Compares the style files with the templates by size alone, without reading them. A difference of
// up to 10 bytes is tolerated: 2048 against 2038 passes, 2048 against 2037 does not. One file over
// the limit is enough for the whole set to count as outdated.
bool styleFilesDiffer(const QuorrelState& s) {
    const QString templates = templateFolder(s.services()) + u'/';
    const common::FolderFiles layout(s.ss.LayoutPath), shipped(templates);
    // The sizes live outside the loop because fileSize returns the previous one for a missing
    // file. Counting down from 7, a missing file 3 is judged by the size of file 4, and a missing
    // file 7 by 0.
    qint64 mine = 0, theirs = 0;
    bool differ = false;
    for (int n = 7; n >= 1; --n) {
        char name[32]; // styleFileName(n)
        std::snprintf(name, sizeof name, "jas_%d-col.css", n);
        mine = fileSize(layout, s.ss.LayoutPath, name, mine);
        theirs = fileSize(shipped, templates, name, theirs);
        if (qAbs(mine - theirs) >= 11)
            differ = true;
    }
    return differ;
}

// A copy as copyReplacing makes it, of bytes already read (a file that did not
// change since the last open is compared with the bytes kept from it).
WriteResult writeUnlessSame(const QString& to, const QByteArray& bytes) {
    QString error;
    if (!common::filecache::writeUnlessSame(to, bytes, &error))
        return WriteResult::failed(to, error);
    return {to, {}};
}

// Each style file that is there is kept as <name>_old before the template
// replaces it; a file whose copy failed is not replaced. A backup or a
// template that is already there, byte for byte, is not written again (most
// of the seven files are the templates after the first repair), and each
// file is read once, or not at all when it did not change since the last
// open. A backup that is written is synced before the template goes over its
// file: it is then the only copy of the user's style.
void copyStyleTemplates(const QuorrelState& s, FailedWrites& failed) {
    QDir().mkpath(s.ss.LayoutPath);
    const QString templates = templateFolder(s.services()) + u'/';
    for (int n = 1; n <= 7; ++n) {
        const QString target = styleFilePath(s.ss.LayoutPath, n);
        // Stays unset when there was no old file, which keeps "no file" apart from "an empty file"
        // in the comparison with the template below.
        std::optional<QByteArray> was;
        QByteArray bytes;
        QString why;
        bool isFile = false;
        // Three outcomes: the file was read, so it is backed up first; it is there but cannot be
        // read, so it is reported and left alone, as no backup could be made; or it is not there,
        // so the template is simply written.
        if (common::filecache::readFile(target, bytes, isFile, &why)) {
            const WriteResult kept = writeUnlessSame(target + QStringLiteral("_old"), bytes);
            failed.add(kept);
            if (!kept)
                continue;
            was = std::move(bytes);
        } else if (isFile) {
            failed.add(WriteResult::failed(target + QStringLiteral("_old"),
                                           QStringLiteral("Cannot read %1: %2").arg(target, why)));
            continue;
        }
        const QString from = templates + styleFileName(n);
        QByteArray model;
        // Set beforehand as the reason to report in case the read fails without giving one of its
        // own.
        why = QStringLiteral("it is not a file");
        if (!common::filecache::readFile(from, model, isFile, &why)) {
            failed.add(WriteResult::failed(target, QStringLiteral("Cannot read %1: %2").arg(from, why)));
            continue;
        }
        // the file read a moment ago already is the template: nothing to write
        if (!(was && *was == model))
            failed.add(writeUnlessSame(target, model));
    }
}

// Whether the page loads the slideshow player and starts it. A page that
// does not stays white: the player draws the slideshow.
bool startsPlayer(const QString& page) {
    // The quotes around the name are optional, but a quote, a blank or ">" must follow it, so
    // `src=_jas.js>` matches and `src="_jas.js?x"` does not. The blank required before src keeps
    // attributes such as data-src out.
    static const QRegularExpression loads(
        QStringLiteral("<script[^>]*\\ssrc\\s*=\\s*[\"']?_jas\\.js[\"'\\s>]"),
        QRegularExpression::CaseInsensitiveOption);
    // Unlike the tag above, the script call is matched with its case, since JavaScript names are
    // case-sensitive. Spaces around the dot and before the bracket are allowed.
    static const QRegularExpression starts(QStringLiteral("\\bJaS\\s*\\.\\s*start\\s*\\("));
    return loads.match(page).hasMatch() && starts.match(page).hasMatch();
}

// The default page with the values of `page` that the program edits: the
// protection, the title, the style file (the column count), the character
// set, the gradient, the background, the sub-title and the copyright.
QString carriedOver(const QString& page, const QString& defaultPage) {
    // Both pages are numbered so that lines can be exchanged by number. This holds only when the
    // old page has the expected layout, which is why the caller checks for 43 lines first.
    const QString old = Page_NumberLines(page);
    QString numbered = Page_NumberLines(defaultPage);
    const auto line = [](const QString& from, int n) { return Page_GetLine(from, n, false, false); };
    for (const int n : {6, 9, 17, 18, 22, 25})
        numbered = Page_SetLine(numbered, n, pageMarker(n) + line(old, n), false);
    // The old first line is not copied. Only the fact that it is protected is taken over, by
    // putting the include in front of the default page's own first line.
    if (line(old, 1).contains(QStringLiteral("login.txt")))
        numbered = Page_SetLine(numbered, 1, pageMarker(1) + kProtectionMarker + line(numbered, 1), false);
    static const QRegularExpression charset(QStringLiteral("charset=([^\"'>;\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString out = Page_FromNumbered(numbered);
    // Only the name captured after "charset=" is exchanged, so the default page's markup around it
    // stays. If either page names no character set, the default page is left as it is.
    const QRegularExpressionMatch was = charset.match(page), now = charset.match(out);
    if (was.hasMatch() && now.hasMatch())
        out.replace(now.capturedStart(1), now.capturedLength(1), was.captured(1));
    return out;
}

RepairVerdict repairInto(QuorrelState& s, QString& page, common::Report& report, FailedWrites& failed,
                         RepairFindings& found, const Interaction& interaction);
void readInto(QuorrelState& s, ReadReport& r, const Interaction& interaction);

// Mends `page` in place, step by step, and gives the verdict. Called from readInto, `page` is
// s.ss.PHPtext itself, so each step changes the state at once. The order matters: the style files
// come first, then the missing lines are inserted, and only then is the line count tested, because
// each inserted line changes it. A step that cannot find its place sets anchorMissing, and the
// page is then given up for the default one near the end.
RepairVerdict repairInto(QuorrelState& s, QString& page, common::Report& report, FailedWrites& failed,
                         RepairFindings& found, const Interaction& interaction) {
    using common::MsgIcon;
    const QString input = page;
    bool mended = false;
    s.SlideshowModified = true;
    s.InfoLine.setText(QStringLiteral(" Attempting to repair corrupt/outdated system files..."));
    Q_EMIT s.listColorRequested(colors::AnalysedGreen);
    // Cleared so that the flag speaks of this run only; the verdict at the end is taken from it
    // and from `mended`, which stands for a page replaced as a whole.
    s.values.SystemFilesRepaired = false;
    page = cleanBlock(input);
    page.replace(u'\t', u' ');

    report.add(MsgIcon::Information, QStringLiteral(" ANALYSING SYSTEM FILES ! "),
               QStringLiteral(
                   "Analysing / Updating slideshow system files...\n\n"
                   "In most cases old slideshows are updated automatically. The background color turns red "
                   "when an auto-repair has been performed. \n\n"
                   "You may have to edit the layout of the updated slideshow if the system files have been "
                   "auto-corrected."));

    // 3. style files
    const bool styleFilesOutdated = found.styleFilesOutdated = styleFilesDiffer(s);
    if (styleFilesOutdated && interaction.replaceOutdated) {
        if (!interaction.readOnly) {
            copyStyleTemplates(s, failed);
            s.ss.CSStext = readStyleFile(s, s.values.NumberOfColumns, report);
        } else {
            // what the copy would have given: the template of N
            const common::TextFileRead t = common::filecache::readText(
                templatePath(s.services(), styleFileName(s.values.NumberOfColumns)));
            // Nothing is written in a read-only run, yet the state gets the text that the copied
            // template would have given, so the values read afterwards match a real repair. An
            // unreadable template gives an empty text.
            s.ss.CSStext = t.ok ? common::crLfLines(t.text) : QString();
        }
        Q_EMIT s.listColorRequested(colors::RepairedRed);
        s.values.SystemFilesRepaired = true;
        report.add(MsgIcon::Information, QStringLiteral(" CSS FILES CORRECTED !"),
                   QStringLiteral("One or more of the css files are missing or corrupt.\n\n"
                                  " - Updating all seven css files...\n"
                                  " - Keeping each replaced file as jas_N-col.css_old\n\n"
                                  "After updating the current, corrupt css files some editing of the "
                                  "slideshow layout may be necessary."));
    } else if (styleFilesOutdated) {
        report.add(MsgIcon::Information, QStringLiteral(" CSS FILES KEPT !"),
                   QStringLiteral("One or more of the css files are missing or differ from the "
                                  "program's.\n\nThey were kept as they are."));
    }
    s.services().letEventsRun();

    bool anchorMissing = false;
    // 4. viewport
    if (!page.contains(kViewportLine)) {
        // The new line goes directly below the line with <head>, and the page goes on from the
        // first http-equiv meta tag. Whatever stood between the two is dropped, so a differently
        // written viewport line there is replaced, not doubled. The test `meta < cut` also catches
        // a tag that was not found, as that gives -1.
        const qsizetype head = page.indexOf(QStringLiteral("<head>"));
        const qsizetype cut = head < 0 ? -1 : endOfLineAfter(page, head);
        const qsizetype meta = page.indexOf(QStringLiteral("<meta http-equiv="));
        if (cut < 0 || meta < cut) {
            anchorMissing = true;
        } else {
            page = cleanBlock(page.left(cut) + kViewportLine + kCrLf + page.mid(meta));
            pageCorrected(s, report, QStringLiteral(" - Adding ViewPort line to _jas.php file."));
        }
    }
    // 5. favicon
    if (!page.contains(kFaviconLine)) {
        // Works like the viewport step: the text between the line after "<![endif]-->" and
        // "</head>" gives way to the favicon line, so an older icon link there does not stay
        // beside the new one.
        const qsizetype endif = page.indexOf(QStringLiteral("<![endif]-->"));
        const qsizetype cut = endif < 0 ? -1 : endOfLineAfter(page, endif);
        const qsizetype headEnd = page.indexOf(QStringLiteral("</head>"));
        if (cut < 0 || headEnd < cut) {
            anchorMissing = true;
        } else {
            page = cleanBlock(page.left(cut) + kFaviconLine + kCrLf + page.mid(headEnd));
            pageCorrected(s, report, QStringLiteral(" - Adding favicon line to _jas.php file."));
        }
    }
    // 6. the old name of the background line
    if (page.contains(QStringLiteral("<!--Grd="))) {
        // Must run before the gradient step, which looks for "<!--Bgr=" and would otherwise take
        // the renamed line as missing and put the default names in place of the user's.
        page.replace(QStringLiteral("<!--Grd="), QStringLiteral("<!--Bgr="));
        Q_EMIT s.listColorRequested(colors::RepairedRed);
        s.values.SystemFilesRepaired = true;
    }
    // 7. gradient lines
    if (!page.contains(QStringLiteral("<!--Img=")) || !page.contains(QStringLiteral("<!--Bgr="))) {
        const qsizetype verdana = page.indexOf(QStringLiteral(":Verdana\">\r\n"));
        // 12 is the length of the searched text with its CR LF, so `cut` is the start of the
        // following line.
        const qsizetype cut = verdana < 0 ? -1 : verdana + 12;
        const qsizetype wrapper = page.indexOf(QStringLiteral("<div id=\"wrapper\">"));
        const qsizetype wrapperLineBreak = wrapper < 0 ? -1 : page.lastIndexOf(kCrLf, wrapper);
        // The rest of the page is taken from the break before the wrapper line, which then ends
        // the inserted Bgr line. With the Verdana text at 500, `cut` is 512; a wrapper on the very
        // next line has its break at 510, which is `cut - 2` and still allowed. A smaller value
        // means the wrapper comes earlier or is not there.
        if (cut < 0 || wrapperLineBreak < cut - 2) {
            anchorMissing = true;
        } else {
            page =
                cleanBlock(page.left(cut) +
                           QStringLiteral("<!--Img=gradient.jpg-->\r\n<!--Bgr=background_gradient.jpg-->") +
                           page.mid(wrapperLineBreak));
            pageCorrected(s, report, QStringLiteral(" - Adding gradient information to _jas.php file."));
        }
    }
    // 8. character set
    if (!page.left(2000).toLower().contains(QStringLiteral("charset=utf")) &&
        page.contains(QStringLiteral("charset="))) {
        // The 8 is the length of "charset=". Everything from there to the next ">" is replaced,
        // closing quote included, so `charset=iso-8859-1">` becomes `charset=UTF-8">`.
        const qsizetype at = page.indexOf(QStringLiteral("charset=")) + 8;
        const qsizetype close = page.indexOf(u'>', at);
        if (close >= 0) {
            page = cleanBlock(page.left(at) + QStringLiteral("UTF-8\"") + page.mid(close));
            pageCorrected(s, report, QStringLiteral(" - Changing charset to UT-8 in _jas.php file."));
        }
    }
    // the player: a sound page that does not start it becomes the current page
    const QString defaultPageName = QStringLiteral("jasphp_template.txt");
    // Only a page with all its anchors and 43 lines is taken here, since carriedOver picks the
    // values by line number. A page without that shape is left to the default page further down,
    // which carries nothing over.
    if (!anchorMissing && Page_LineCount(page) == 43 && !startsPlayer(page)) {
        found.pageWithoutPlayer = true;
        const common::TextFileRead t =
            common::filecache::readText(templatePath(s.services(), defaultPageName));
        if (!interaction.replaceOutdated) {
            report.add(MsgIcon::Information, QStringLiteral(" PHP FILE KEPT !"),
                       QStringLiteral("The page _jas.php does not start the slideshow player, so a browser "
                                      "shows nothing of the slideshow.\n\nIt was kept as it is."));
        } else if (t.ok) {
            page = cleanBlock(carriedOver(page, cleanBlock(common::splitLines(t.text).join(kCrLf))));
            mended = true;
            Q_EMIT s.listColorRequested(colors::RepairedRed);
            s.values.SystemFilesRepaired = true;
            report.add(MsgIcon::Information, QStringLiteral(" PHP FILE REPLACED !"),
                       QStringLiteral("The page _jas.php does not start the slideshow player, so a browser "
                                      "shows nothing of the slideshow.\n\n"
                                      " - Replacing it with the current page, keeping its title, sub-title, "
                                      "copyright, character set, gradient, background, column count and "
                                      "protection\n"
                                      " - Keeping the original _jas.php file as _jas.php_old"));
        } else {
            report.add(MsgIcon::Error, QStringLiteral(" ERROR !"),
                       QStringLiteral("The default page cannot be read:     \n\n") +
                           templatePath(s.services(), defaultPageName));
        }
    }
    // 9. the script
    QStringList problems;
    // The script is only checked, not mended: a single empty part leads to the Fatal verdict
    // below.
    if (s.ss.jsText.isEmpty())
        problems << QStringLiteral("The entire Javascript is missing.");
    if (s.ss.jsLeftBlock.isEmpty())
        problems << QStringLiteral("The Left Javascript block is empty.");
    if (s.ss.RightBlock.isEmpty())
        problems << QStringLiteral("The Right Javascript block is empty.");
    if (s.ss.jsLegendBlock.isEmpty())
        problems << QStringLiteral("The Image Legend block is empty.");

    if (problems.isEmpty()) {
        // This tests the page as it is after all the steps above, including a replacement by the
        // player step.
        if (!anchorMissing && Page_LineCount(page) == 43) {
            Q_EMIT s.listColorRequested(colors::AnalysedGreen);
            report.add(MsgIcon::Warning, QStringLiteral(" SYSTEM FILES OK !"),
                       QStringLiteral("The following System Files used to format and run the slideshow "
                                      ":\n\n\n         [ _jas.php ]         [ _jas.js ]         [ "
                                      "jas_(1-6)-col.css ]\n\n\nwere analysed / updated and appear to "
                                      "be valid."));
        } else {
            // The page is replaced here whatever replaceOutdated says, because the numbered lines
            // of a page of the wrong shape cannot be read or updated.
            mended = true;
            report.add(MsgIcon::Warning, QStringLiteral(" USING DEFAULT SYSTEM FILES !"),
                       QStringLiteral("The system files are invalid and cannot be repaired. Using default "
                                      "system files instead.\n\n"
                                      " - Replacing the original _jas.php file with a default _jas.php\n"
                                      " - Keeping the original _jas.php file as _jas.php_old\n"
                                      " - Keeping the original _jas.js file..."));
            const common::TextFileRead t =
                common::filecache::readText(templatePath(s.services(), defaultPageName));
            if (t.ok) {
                page = cleanBlock(common::splitLines(t.text).join(kCrLf));
            } else {
                report.add(MsgIcon::Error, QStringLiteral(" ERROR !"),
                           QStringLiteral("The default page cannot be read:     \n\n") +
                               templatePath(s.services(), defaultPageName));
            }
            if (!interaction.readOnly)
                DebugViewer_CleanUp();
        }
    } else {
        report.add(
            MsgIcon::Error, QStringLiteral(" FATAL ERROR(S): INVALID JAVASCRIPT !"),
            QStringLiteral("The following errors were detected:\n\n") + problems.join(u'\n') +
                QStringLiteral(
                    "\n\nThe Debug options of the slideshow program may help you identify the possible "
                    "cause(s) of the javascript failure..."));
        report.add(
            MsgIcon::Error, QStringLiteral(" FATAL ERRORS - UNABLE TO REPAIR !"),
            QStringLiteral(
                "Unable to repair the slideshow! Please create a new slideshow:\n\n"
                "Terminating the slidshow program now...\n\n"
                "How to retrieve images from the corrupt slideshow:\n"
                "1. Start the slideshow program again...\n"
                "2. Create a NEW slideshow with a NEW name...\n"
                "3. Retrieve the images from the old, corrupt slideshow\n"
                "4. Format the layout and write new legends...\n"
                "5. Delete the old slideshow and change the old link to your slideshow in the html code..."));
        s.SlideshowModified = false;
        s.ProgramEnding = true;
        // The messages are handed on before the close request, so that the user can be told why
        // the program ends. ProgramEnding is already set by then; readInto checks it and reads no
        // values from the broken slideshow.
        interaction.reach(report);
        Q_EMIT s.closeProgramRequested();
        s.values.RepairPending = false;
        return RepairVerdict::Fatal;
    }
    // Cleared here and on the fatal way out, so that the next read does not repair again.
    s.values.RepairPending = false;
    return mended || s.values.SystemFilesRepaired ? RepairVerdict::Repaired : RepairVerdict::Ok;
}

// Turns the page and the style text into the values the editors use. ReadingSystemFiles is set for
// the whole run and has to be cleared on each way out, the early one after a fatal repair
// included.
void readInto(QuorrelState& s, ReadReport& r, const Interaction& interaction) {
    ProjectValues& v = s.values;
    v.ReadingSystemFiles = true;
    s.InfoLine.setText(QStringLiteral(" Reading system files..."));

    s.ss.PHPtext = cleanBlock(s.ss.PHPtext);
    if (v.RepairPending) {
        r.verdict = repairInto(s, s.ss.PHPtext, r.report, r.failed, r.found, interaction);
        if (s.ProgramEnding) {
            v.ReadingSystemFiles = false;
            return;
        }
    }
    const QString numbered = Page_NumberLines(s.ss.PHPtext);
    auto line = [&](int n) { return withoutLineBreak(Page_GetLine(numbered, n, true, false)); };

    // reading never changes the protection: the page says what it is
    v.Protected = line(1).contains(QStringLiteral("login.txt"));
    v.txtReplace[7] = protectionText(v.Protected);

    v.txtReplace[0] = u' ' + between(line(6), QStringLiteral("<title>"), QStringLiteral("</title>"));
    const QString css = between(line(9), QStringLiteral("_layout/"), QStringLiteral("\")"));
    v.txtReplace[3] = u' ' + css;
    // The column count is the one digit after "jas_": "jas_3-col.css" has '3' at index 4 and gives
    // 3, while a 0 is raised to 1. A name that is too short or has no digit there leaves the
    // earlier count in place.
    if (css.size() >= 5 && css.at(4).isDigit())
        v.NumberOfColumns = css.at(4).digitValue() == 0 ? 1 : css.at(4).digitValue();
    v.BackgroundGradientImageJpg =
        trimSpaces(between(line(17), QStringLiteral("Img="), QStringLiteral("-->")));
    v.BackgroundGradientJpg = trimSpaces(between(line(18), QStringLiteral("Bgr="), QStringLiteral("-->")));
    v.txtReplace[1] = u' ' + line(22);
    v.txtReplace[2] = u' ' + line(25);
    // These three are fixed texts, not read from the page.
    v.txtReplace[4] = QStringLiteral(" _jas.js");
    v.txtReplace[5] = QStringLiteral(" _layout");
    v.txtReplace[6] = QStringLiteral(" UTF-8");

    s.ss.CSStext = cleanBlock(s.ss.CSStext);
    QString tabless = s.ss.CSStext;
    tabless.replace(u'\t', u' ');
    CssFile_ReadValues(cleanBlock(tabless), v);
    if (!interaction.readOnly)
        r.failed.add(writeStyleFile(s, v.NumberOfColumns, s.ss.CSStext));

    // read-only: no layout editor to fill, and the user's settings stay as they are
    if (v.SyncLayoutEditor && !interaction.readOnly) {
        // The names as just read are kept aside before the layout editor is asked to sync. The
        // request is made once: the flag is cleared afterwards, and a read-only run leaves it set
        // for a later normal read.
        v.CancelGradientImageJpg = v.BackgroundGradientImageJpg;
        v.CancelGradientJpg = v.BackgroundGradientJpg;
        Gradient_IndexFromFile(v.BackgroundGradientImageJpg, v);
        interaction.reach(r.report);
        Q_EMIT s.layoutEditorSyncRequested();
        v.SyncLayoutEditor = false;
    }
    // The flag may come from the repair above or from an earlier repairSystemFiles, which leaves
    // it set. It is used up here, after the verdict has already been taken from it.
    if (v.SystemFilesRepaired) {
        v.SystemFilesRepaired = false;
        interaction.reach(r.report);
        Q_EMIT s.layoutEditorShowRequested();
    }
    v.ReadingSystemFiles = false;
    s.SlideshowModified = true;
    s.InfoLine.setText(QStringLiteral(" System files successfully read..."));
}

} // namespace

// Works on a copy of `page` and returns the result in r.page, so storing it is up to the caller.
// The rest of the state, such as CSStext and the flags, is still changed directly, and style files
// may be written.
RepairReport repairSystemFiles(QuorrelState& s, const QString& page, const Interaction& interaction) {
    RepairReport r;
    r.page = page;
    r.verdict = repairInto(s, r.page, r.report, r.failed, r.found, interaction);
    return r;
}

// Lets the boxes' callback take messages during the run and shows the report at the end. The other
// settings of Interaction keep their defaults; a caller that needs the verdict or the failed
// writes uses repairSystemFiles.
QString SystemFiles_Repair(QuorrelState& s, const QString& page) {
    ReportBoxes boxes(s.services().dialogs());
    const RepairReport r = repairSystemFiles(s, page, {boxes.callback()});
    boxes.show(r.report);
    return r.page;
}

ReadReport readSystemFiles(QuorrelState& s, const Interaction& interaction) {
    ReadReport r;
    readInto(s, r, interaction);
    return r;
}

void SystemFiles_Read(QuorrelState& s) {
    ReportBoxes boxes(s.services().dialogs());
    const ReadReport r = readSystemFiles(s, {boxes.callback()});
    boxes.show(r.report);
}

// The reverse of readInto: writes the values to the lines they were read from. The page is changed
// in s.ss.PHPtext only, while the style file of the current column count is written to disk.
UpdateReport updateSystemFiles(QuorrelState& s) {
    UpdateReport r;
    ProjectValues& v = s.values;
    s.InfoLine.setText(QStringLiteral(" Updating system files..."));
    QString numbered = Page_NumberLines(cleanBlock(s.ss.PHPtext));
    const QString first = withoutLineBreak(Page_GetLine(numbered, 1, false, false));
    // The include is added only when the first line lacks it, so repeated updates do not stack it.
    // A page that already has it keeps it here even when Protected is off.
    if (v.Protected && !first.contains(QStringLiteral("login.txt")))
        // the same include the protection command writes, so that unprotecting removes it
        numbered = Page_SetLine(numbered, 1, pageMarker(1) + kProtectionMarker + first + kCrLf, true);
    numbered = Page_SetLine(numbered, 6,
                            pageMarker(6) + QStringLiteral("<title>") + v.txtReplace[0].trimmed() +
                                QStringLiteral("</title>") + kCrLf,
                            true);
    // With three columns this gives `@import url("_layout/jas_3-col.css")`. readInto finds the
    // name between "_layout/" and the closing quote and bracket, so that form has to stay.
    numbered = Page_SetLine(numbered, 9,
                            pageMarker(9) + QStringLiteral("@import url(\"_layout/") +
                                styleFileName(v.NumberOfColumns) + QStringLiteral("\")") + kCrLf,
                            true);
    numbered = Page_SetLine(numbered, 14, pageMarker(14) + Page_GetLine(numbered, 14, true, false), true);
    numbered = Page_SetLine(numbered, 17,
                            pageMarker(17) + QStringLiteral("<!--Img=") + v.BackgroundGradientImageJpg +
                                QStringLiteral("-->") + kCrLf,
                            true);
    numbered = Page_SetLine(numbered, 18,
                            pageMarker(18) + QStringLiteral("<!--Bgr=") + v.BackgroundGradientJpg +
                                QStringLiteral("-->") + kCrLf,
                            true);
    numbered = Page_SetLine(numbered, 22, pageMarker(22) + v.txtReplace[1].trimmed() + kCrLf, true);
    numbered = Page_SetLine(numbered, 25, pageMarker(25) + v.txtReplace[2].trimmed() + kCrLf, true);
    s.ss.PHPtext = Page_FromNumbered(numbered);

    // The style text is taken from the disk for the current column count, as s.ss.CSStext may
    // still belong to another count.
    const common::TextFileRead css = common::readTextFile(styleFilePath(s.ss.LayoutPath, v.NumberOfColumns));
    const QString text = cleanBlock(CssFile_WriteValues(cleanBlock(common::crLfLines(css.text)), v));
    // CSStext takes the new text only once it has been written. An empty text is refused by
    // writeStyleFile, so the state then keeps its old text and the reason goes into the report.
    const WriteResult written = writeStyleFile(s, v.NumberOfColumns, text);
    if (written)
        s.ss.CSStext = text;
    r.failed.add(written);

    // Comes after CssFile_WriteValues, which may have worked out AutoStopLeft anew in `v`: a
    // legend at 10px with a width of 200px gives 240px.
    LayoutSettings_Save(v);
    s.InfoLine.setText(QStringLiteral(" System files successfully updated..."));
    s.SlideshowModified = true;
    return r;
}

void SystemFiles_Update(QuorrelState& s) {
    updateSystemFiles(s);
}

bool CssFiles_AskImport(QuorrelState& s) {
    const auto answer = s.services().dialogs().message(
        common::MsgIcon::Error, common::MsgButtons::OkCancel, QStringLiteral(" RESETTING ALL css FILES !"),
        QStringLiteral("Importing default jas_N-col.css files will reset all entries in the PHP editor."));
    return answer == common::MsgAnswer::Ok;
}

// Copies all seven templates over the style files, with no backup step of its own, unlike
// copyStyleTemplates. A copy that fails is noted and the loop goes on with the next file. The
// style text in the state is not reloaded here.
ImportReport importDefaultStyleFiles(QuorrelState& s, const Interaction& interaction) {
    ImportReport r;
    QDir().mkpath(s.ss.LayoutPath);
    for (int n = 1; n <= 7; ++n) {
        const QString from = templatePath(s.services(), styleFileName(n));
        const QString to = styleFilePath(s.ss.LayoutPath, n);
        r.report.add(common::MsgIcon::None, QString(), from + u'\n' + to);
        // each file is named before it is copied
        interaction.reach(r.report);
        r.failed.add(copyReplacing(from, to));
    }
    return r;
}

// Asks before anything is touched; any answer but OK leaves the files as they are.
void CssFiles_ImportDefaults(QuorrelState& s) {
    if (!CssFiles_AskImport(s))
        return;
    ReportBoxes boxes(s.services().dialogs());
    const ImportReport r = importDefaultStyleFiles(s, {boxes.callback()});
    boxes.show(r.report);
}

} // namespace quorrel
