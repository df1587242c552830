#include "quorrel/project/ProjectOpen.h"

#include "common/Dialogs.h"
#include "common/FileCache.h"
#include "common/FileUtils.h"
#include "common/LastMade.h"
#include "common/TextFile.h"
#include "quorrel/project/JavaList.h"
#include "quorrel/project/Protection.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/StyleFile.h"
#include "quorrel/project/SystemFiles.h"
#include "quorrel/project/Templates.h"
#include "quorrel/project/TextFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <optional>

namespace quorrel {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString& kNotIncluded = kNotIncludedLegend;

// Every line trimmed of spaces, each followed by CR LF.
QString trimmedLines(const QString& text) {
    QString out;
    out.reserve(text.size() + 64);
    // line by line as views: no string is made per line
    common::forEachLine(text, [&out](QStringView line) {
        while (!line.isEmpty() && line.front() == u' ')
            line = line.sliced(1);
        while (!line.isEmpty() && line.back() == u' ')
            line.chop(1);
        out += line;
        out += kCrLf;
    });
    return out;
}

// The lines of `text` that hold more than spaces, each followed by CR LF.
QString linesWithText(QStringView text) {
    QString out;
    out.reserve(text.size() + 2);
    common::forEachLine(text, [&out](QStringView line) {
        for (const QChar c : line)
            if (c != u' ') {
                out += line;
                out += kCrLf;
                return;
            }
    });
    return out;
}

// Whether the text holds nothing but spaces, tabs and line breaks (what
// cleanLine makes empty), without making the cleaned copy.
bool holdsOnlyWhiteSpace(QStringView text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
}

// A file read whole: its bytes, or nothing when it cannot be read. A file that
// did not change since the last open is not read again.
std::optional<QByteArray> readBytes(const QString& path) {
    QByteArray bytes;
    if (!common::filecache::readBytes(path, bytes))
        return std::nullopt;
    return bytes;
}

// Keeps the bytes just read from `file` as "<file>_old", made from the bytes
// the open read (the file is not read a second time) and skipped when the
// backup already holds them, so that opening the same slideshow again writes
// nothing. A backup that is written is written whole and synced before it
// replaces the old one, like every file the program keeps, rather than left
// to the system's write-back: once the save that may follow replaces the
// file, the backup is the only copy of this state of it, and a crash soon
// after must not leave an empty one. The sync is paid only when the file
// changed since the last open, and a backup that did not change since then is
// compared with the bytes kept from that open rather than read again.
WriteResult keepBackup(const QString& file, const QByteArray& bytes) {
    const QString to = file + QStringLiteral("_old");
    QString error;
    if (!common::filecache::writeUnlessSame(to, bytes, &error))
        return WriteResult::failed(to, error);
    return {to, {}};
}

// _jas.js as the open reads it: decoded, every line trimmed. Most opens read
// the same bytes as the one before (the file cache hands out the very same
// ones): the text is then made once.
QString scriptText(const QByteArray& bytes) {
    static common::LastMade<QByteArray, QString> made;
    return made(bytes, [](const QByteArray& b) { return trimmedLines(common::decodeDetectingUtf8(b)); });
}

// _jas.php as the open reads it: decoded, every line trimmed, entities decoded, cleaned
QString pageText(const QByteArray& bytes) {
    static common::LastMade<QByteArray, QString> made;
    return made(bytes, [](const QByteArray& b) {
        return cleanBlock(Text_ConvertEntities(trimmedLines(common::decodeDetectingUtf8(b)), false));
    });
}

OpenReport& openFailed(OpenReport& r) {
    r.report.add(common::MsgIcon::Error, QStringLiteral(" ERROR!"),
                 QStringLiteral("Error in Function SlideShowProject_Open "));
    r.verdict = OpenVerdict::Failed;
    return r;
}

} // namespace

common::ReportMessage unreadEntriesMessage(const QStringList& lines) {
    constexpr int kShown = 10;
    QString text =
        QStringLiteral("%1 line(s) of the images array in _jas.js could not be read:\n\n").arg(lines.size());
    for (int i = 0; i < lines.size() && i < kShown; ++i)
        text += QStringLiteral("   ") + lines.at(i).left(120) + u'\n';
    if (lines.size() > kShown)
        text += QStringLiteral("   ... and %1 more\n").arg(lines.size() - kShown);
    text += QStringLiteral("\nThe slideshow will not be saved over them, so that no legend is lost. Correct "
                           "_jas.js by hand (one entry per line) and import the slideshow again.");
    return {common::MsgIcon::Warning, QStringLiteral(" ENTRIES NOT READ !"), text};
}

bool readScriptTemplates(QuorrelState& s, common::Report& report) {
    const struct {
        const char* file;
        QString* block;
    } parts[] = {{"js_left.txt", &s.ss.jsLeftBlock}, {"js_right.txt", &s.ss.RightBlock}};
    const QString folder = templateFolder(s.services()) + QLatin1Char('/');
    // the templates hardly ever change: read once, and again only when changed
    for (const auto& p : parts) {
        const common::TextFileRead r = common::filecache::readText(folder + QLatin1String(p.file));
        if (!r.ok) {
            *p.block = QString();
            report.add(common::MsgIcon::None, QString(),
                       QStringLiteral("     Error: Unable to find ") + QString::fromLatin1(p.file));
            return false;
        }
        *p.block = r.text;
    }
    return true;
}

bool JavaScript_ReadTemplates(QuorrelState& s) {
    common::Report report;
    const bool ok = readScriptTemplates(s, report);
    common::showReport(s.services().dialogs(), report);
    return ok;
}

OpenReport openProject(QuorrelState& s, const QString& folder, const Interaction& interaction) {
    OpenReport r;
    SlideShowProject& ss = s.ss;
    ProjectValues& v = s.values;
    ss.Path = folder.endsWith(u'/') ? folder : folder + u'/';
    ss.jsFile = ss.Path + QStringLiteral("_jas.js");
    ss.unreadEntries.clear();
    // a close that was stopped after an earlier fatal finding does not end this open
    s.ProgramEnding = false;

    // files saved by another editor may be UTF-8; the program writes Windows-1252
    const std::optional<QByteArray> js = readBytes(ss.jsFile);
    if (!js)
        return openFailed(r);
    ss.jsText = scriptText(*js);
    v.DisplayInterval = JavaScript_GetDisplayInterval(ss.jsText);
    if (!interaction.readOnly)
        r.failed.add(keepBackup(ss.jsFile, *js));
    s.services().letEventsRun();

    const qsizetype open = ss.jsText.indexOf(QStringLiteral("images : ["), 0, Qt::CaseInsensitive);
    if (open < 0)
        return openFailed(r);
    // the array ends at the bracket that closes it, however its entries are indented; a
    // file whose brackets do not close falls back on the right block's "]," before a tab
    qsizetype end = JavaScript_ArrayEnd(ss.jsText, open + 10);
    if (end < 0)
        end = ss.jsText.indexOf(QStringLiteral("],\r\n\t"), open, Qt::CaseInsensitive);
    if (end < 0)
        return openFailed(r);
    const QStringView legends = QStringView(ss.jsText).sliced(open + 10, end - open - 10);

    if (holdsOnlyWhiteSpace(legends)) {
        Q_EMIT s.listColorRequested(colors::RepairedRed);
        r.report.add(common::MsgIcon::Information, QStringLiteral(" LEGENDS CORRUPT! "),
                     QStringLiteral("Figure legends are corrupt or missing.\n\n"
                                    "Adding dummy legends to the slideshow..."));
        QString block;
        for (int i = 0; i < s.imageFiles.count(); ++i)
            block += QStringLiteral("[\"") + s.imageFiles.at(i) + QStringLiteral("\",\"legend...\"]") + kCrLf;
        ss.jsLegendBlock = block;
        Q_EMIT s.listColorRequested(colors::AnalysedGreen);
    } else {
        ss.jsLegendBlock = Text_ConvertEntities(cleanBlockAndSpaces(linesWithText(legends)), false);
    }

    readScriptTemplates(s, r.report);
    ss.jsText = ss.jsLeftBlock + kCrLf + ss.jsLegendBlock + kCrLf + ss.RightBlock;

    ss.PHPfile = ss.Path + QStringLiteral("_jas.php");
    ss.LayoutPath = ss.Path + QStringLiteral("_layout/");
    const std::optional<QByteArray> php = readBytes(ss.PHPfile);
    ss.PHPtext = php ? pageText(*php) : QString();
    s.services().letEventsRun();

    const qsizetype layout = ss.PHPtext.indexOf(QStringLiteral("_layout/jas_"));
    if (layout >= 0 && layout + 12 < ss.PHPtext.size() && ss.PHPtext.at(layout + 12).isDigit())
        v.NumberOfColumns = ss.PHPtext.at(layout + 12).digitValue();
    if (v.NumberOfColumns < 1 || v.NumberOfColumns > 7)
        v.NumberOfColumns = 1;

    v.RepairPending = true;
    v.SyncLayoutEditor = true;
    if (!interaction.readOnly) {
        // a page that could not be read is not kept either (as a copy of it would fail)
        if (php)
            r.failed.add(keepBackup(ss.PHPfile, *php));
        else
            r.failed.add(copyReplacing(ss.PHPfile, ss.Path + QStringLiteral("_jas.php_old")));
    }
    ss.CSStext = readStyleFile(s, v.NumberOfColumns, r.report);

    // the read adds its messages to the open's, so that `before` sees them all in order
    Interaction inner = interaction;
    common::Report upToRead = r.report;
    if (interaction.before)
        inner.before = [&](const common::Report& soFar) {
            common::Report all = upToRead;
            all.append(soFar);
            interaction.before(all);
        };
    const ReadReport read = readSystemFiles(s, inner);
    r.report.append(read.report);
    r.failed.writes += read.failed.writes;
    r.repair = read.verdict;
    r.found = read.found;
    if (s.ProgramEnding)
        r.verdict = OpenVerdict::Fatal;
    return r;
}

bool SlideShowProject_Open(QuorrelState& s, const QString& folder) {
    ReportBoxes boxes(s.services().dialogs());
    const OpenReport r = openProject(s, folder, {boxes.callback()});
    boxes.show(r.report);
    return r.opened();
}

FillReport fillJavaList(QuorrelState& s) {
    FillReport r;
    s.imageFiles.setAllSelected(false);
    s.javaFiles.clear();

    struct Entry {
        QString name;
        QString legend;
    };
    std::vector<Entry> entries;
    for (const QString& line : common::splitLines(s.ss.jsLegendBlock)) {
        QString refused;
        if (auto parsed = Entry_Parse(line, &refused))
            entries.push_back({parsed->name, parsed->legend});
        else if (!refused.isEmpty()) {
            r.refused << refused;
            r.report.messages << invalidTitleMessage(refused);
        } else if (!trimSpaces(line).isEmpty()) {
            r.unread << line;
        }
        s.services().letEventsRun();
    }

    // Entries whose file is not in the folder are dropped here: the writer would
    // skip them anyway, and a list that shows them would offer pictures that do not exist.
    QHash<QString, int> fileIndex;
    fileIndex.reserve(s.imageFiles.count());
    for (int i = s.imageFiles.count() - 1; i >= 0; --i)
        fileIndex.insert(s.imageFiles.at(i).toLower(), i);
    QHash<QString, int> firstEntry; // lower-case name -> entry
    QStringList names;
    for (int e = 0; e < int(entries.size()); ++e) {
        const QString key = entries[size_t(e)].name.toLower();
        const auto file = fileIndex.constFind(key);
        if (file == fileIndex.cend() || firstEntry.contains(key))
            continue;
        firstEntry.insert(key, e);
        names << s.imageFiles.at(*file);
    }
    s.javaFiles.setTexts(names);
    s.ss.unreadEntries = r.unread;
    if (!r.unread.isEmpty())
        r.report.messages << unreadEntriesMessage(r.unread);
    if (s.imageFiles.isEmpty())
        return r;

    std::vector<JavaFileRecord> records(size_t(s.imageFiles.count()));
    for (int i = 0; i < s.imageFiles.count(); ++i) {
        JavaFileRecord& r = records[size_t(i)];
        r.Name = s.imageFiles.at(i);
        const auto e = firstEntry.constFind(r.Name.toLower());
        r.Included = e != firstEntry.cend();
        r.Legend = r.Included ? entries[size_t(*e)].legend : kNotIncluded;
    }
    s.setJavaRecords(std::move(records));

    JavaScript_CompareLists(s);
    s.setProjectState(ProjectState::Loaded);
    r.filled = true;
    return r;
}

bool JavaScript_FillList(QuorrelState& s) {
    const FillReport r = fillJavaList(s);
    common::showReport(s.services().dialogs(), r.report);
    return r.filled;
}

} // namespace quorrel
