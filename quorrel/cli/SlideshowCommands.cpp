/*
 * Carries out the commands of a command-line tool on a slideshow folder. run() takes the options
 * out of the arguments, checks them and hands over to one command function, which returns an
 * Outcome (exit code, output text, error text) instead of printing it. Show, check and save go
 * through load(), which opens the folder read-only into a fresh QuorrelState held by a Loaded for
 * the length of that command. Show and check build their text from that state; save passes it to
 * saveProject together with the backups and style files that belong to the same save.
 */
#include "quorrel/cli/SlideshowCommands.h"

#include "common/Report.h"
#include "common/TextFile.h"
#include "quorrel/cli/UploadCommands.h"
#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/SaveRecord.h"
#include "quorrel/project/StyleFile.h"
#include "quorrel/project/Templates.h"
#include "quorrel/project/TextFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <memory>
#include <optional>
#include <unistd.h>

namespace quorrel::cli {
namespace {

const QString kProgram = QStringLiteral("quorrel-slideshow");

// The text goes into the error member and the output member stays empty, so a caller that reads
// only the output sees nothing of a failed command. The message gets its program prefix and line
// end here; callers pass neither.
Outcome failure(int code, const QString& why) {
    return {code, {}, kProgram + QStringLiteral(": ") + why + u'\n'};
}

// A slideshow read without a window: nothing is written and nothing is asked.
struct Loaded {
    // Owned here, and null when load() stops before it opens anything. After a failed open it is
    // set but not filled, so callers test `error` before they use it.
    std::unique_ptr<QuorrelState> state;
    QString folder; // ending in "/"
    OpenReport open;
    FillReport fill;
    std::optional<Outcome> error; // set when no slideshow could be read

    // Works on a copy, so `open.report` keeps the messages of the open alone; checkSlideshow goes
    // through that one by itself.
    common::Report told() const {
        common::Report all = open.report;
        all.append(fill.report);
        return all;
    }
};

// Checks the folder from cheap to costly and stops at the first failure with `error` set: it
// exists, it is a folder, it holds _jas.js, the project opens. `replaceOutdated` is passed on to
// openProject; show and check give true, save gives its repair flag.
Loaded load(common::Services& services, const QString& given, bool replaceOutdated) {
    Loaded l;
    const QFileInfo where(given);
    if (!where.exists()) {
        l.error = failure(Unreadable, QStringLiteral("no such folder: %1").arg(given));
        return l;
    }
    if (!where.isDir()) {
        l.error = failure(Unreadable, QStringLiteral("not a folder: %1").arg(given));
        return l;
    }
    // cleanPath takes out "..", doubled and trailing slashes before the one slash is added:
    // "pics/../web/" given in /home/u becomes "/home/u/web/". The slash is needed because file
    // names are appended to the folder directly, as in the next test.
    l.folder = QDir::cleanPath(where.absoluteFilePath()) + u'/';
    if (!QFileInfo(l.folder + QStringLiteral("_jas.js")).isFile()) {
        l.error = failure(Unreadable, QStringLiteral("%1 holds no slideshow (no _jas.js)").arg(given));
        return l;
    }
    l.state = std::make_unique<QuorrelState>(services);
    QuorrelState& s = *l.state;
    s.FileListFolder = l.folder;
    s.refreshFileList();
    Interaction quiet;
    quiet.readOnly = true;
    quiet.replaceOutdated = replaceOutdated;
    l.open = openProject(s, l.folder, quiet);
    if (l.open.verdict != OpenVerdict::Opened) {
        QString why = QStringLiteral("cannot read the slideshow in %1").arg(given);
        // Only messages with the error icon go into the failure text, one indented line per
        // message. Warnings and information from a failed open are left out.
        for (const common::ReportMessage& m : l.open.report.messages)
            if (m.icon == common::MsgIcon::Error)
                why += QStringLiteral("\n  ") + m.title.trimmed() + QStringLiteral(": ") + m.text;
        l.error = failure(Unreadable, why);
        return l;
    }
    // Runs only after a successful open, since it works on what openProject read into the state.
    // Its report stays in `fill`, where checkSlideshow finds the refused names and the unread
    // lines.
    l.fill = fillJavaList(s);
    return l;
}

struct ArrayEntry {
    QString name;
    QString legend;
    bool included = false; // its picture is in the folder and it is its first entry
};

// The entries of the images array in order, as the list is filled from them.
QList<ArrayEntry> arrayEntries(const QuorrelState& s) {
    // Both lookups are keyed by the lower-case name, so an entry "A.JPG" finds the file "a.jpg".
    // The bool values carry nothing; the hashes serve as sets.
    QHash<QString, bool> inFolder;
    for (const QString& name : s.imageFiles.texts())
        inFolder.insert(name.toLower(), true);
    QHash<QString, bool> seen;
    QList<ArrayEntry> out;
    for (const QString& line : common::splitLines(s.ss.jsLegendBlock)) {
        const auto parsed = Entry_Parse(line);
        // A line that does not parse as an entry gives no ArrayEntry. checkSlideshow reports
        // unread lines from the fill report instead.
        if (!parsed)
            continue;
        const QString key = parsed->name.toLower();
        // The flag is worked out before the key goes into `seen`; the other way round every entry
        // would look like a repetition of itself. With only a.jpg in the folder, the lines a.jpg,
        // A.jpg, b.jpg give true, false, false.
        out.append({parsed->name, parsed->legend, inFolder.contains(key) && !seen.contains(key)});
        seen.insert(key, true);
    }
    return out;
}

// Relies on the Included flags of the records, so it is meant for a state that load() has brought
// through fillJavaList.
QStringList unusedPictures(const QuorrelState& s) {
    QStringList out;
    for (const JavaFileRecord& r : s.javaRecords)
        if (!r.Included)
            out << r.Name;
    return out;
}

// Keeps one message on one line of the check output. simplified() also trims the ends and joins
// runs of spaces, so "a\r\n  b " becomes "a b".
QString oneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    return text.simplified();
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Ends with Clean whenever the slideshow could be read, even if reading it gave messages: those
// are part of the JSON, and judging them is left to checkSlideshow.
Outcome showSlideshow(common::Services& services, const QString& folder) {
    const Loaded l = load(services, folder, true);
    if (l.error)
        return *l.error;
    const QuorrelState& s = *l.state;
    QJsonArray entries;
    for (const ArrayEntry& e : arrayEntries(s))
        entries.append(QJsonObject{{"name", e.name}, {"legend", e.legend}, {"included", e.included}});
    QJsonArray messages;
    for (const common::ReportMessage& m : l.told().messages)
        messages.append(QJsonObject{{"title", m.title}, {"text", m.text}});
    // QJsonObject keeps its keys sorted, so the printed order is alphabetical, not the order
    // written here. The interval is held as text; toInt gives 0 when it is no whole number.
    const QJsonObject show{
        {"title", s.values.txtReplace[0].trimmed()},
        {"columns", s.values.NumberOfColumns},
        {"interval", s.values.DisplayInterval.trimmed().toInt()},
        {"protected", s.values.Protected},
        {"entries", entries},
        {"unused", QJsonArray::fromStringList(unusedPictures(s))},
        {"messages", messages},
    };
    return {Clean, QString::fromUtf8(QJsonDocument(show).toJson(QJsonDocument::Indented)), {}};
}

// Gathers findings from the array entries, the fill report, the folder's picture names and the
// open report into one list. One finding is enough for the exit code Problems, whichever source it
// comes from.
Outcome checkSlideshow(common::Services& services, const QString& folder) {
    const Loaded l = load(services, folder, true);
    if (l.error)
        return *l.error;
    const QuorrelState& s = *l.state;
    QStringList problems;
    for (const ArrayEntry& e : arrayEntries(s))
        if (!e.included)
            problems << QStringLiteral("missing picture: %1").arg(e.name);
    for (const QString& name : l.fill.refused)
        problems << QStringLiteral("refused name in _jas.js: %1").arg(name);
    // Goes through the pictures of the folder, not the entries, so a picture with an unsuitable
    // name is reported even if the slideshow does not use it.
    for (const QString& name : s.imageFiles.texts())
        if (!FileName_PageCanCarry(name))
            problems << QStringLiteral("picture the page cannot carry: %1").arg(name);
    for (const QString& line : l.fill.unread)
        problems << QStringLiteral("line of _jas.js not read: %1").arg(line.trimmed());
    if (l.open.found.styleFilesOutdated)
        problems << QStringLiteral("style files differ from the templates: a repair would replace them "
                                   "(save --repair)");
    if (l.open.found.pageWithoutPlayer)
        problems << QStringLiteral("the page does not start the slideshow player: a repair would replace it "
                                   "(save --repair)");
    // Messages are picked by their exact title after trimming; others are dropped here. A title
    // reworded where the message is made has to be changed here too, or check would stop reporting
    // it without any error.
    for (const common::ReportMessage& m : l.open.report.messages) {
        const QString title = m.title.trimmed();
        if (title == QLatin1String("PHP FILE CORRECTED !") ||
            title == QLatin1String("USING DEFAULT SYSTEM FILES !") || title == QLatin1String("FATAL ERROR !"))
            problems << QStringLiteral("page or style file: %1").arg(oneLine(m.text));
    }
    Outcome o;
    for (const QString& p : problems)
        o.out += p + u'\n';
    o.out += problems.isEmpty() ? QStringLiteral("%1: no problems\n").arg(folder)
                                : QStringLiteral("%1: %2 problem(s)\n").arg(folder).arg(problems.size());
    o.exitCode = problems.isEmpty() ? Clean : Problems;
    return o;
}

// Returns the callback that saveProject is given for its progress. The quiet time counts from this
// call, not from the first picture, so the callback should be made right before the work starts.
// An empty `clock` means the steady clock; a caller can pass its own to control the time.
std::function<void(int, int)>
pictureProgressLines(const std::function<void(QString)>& out, bool terminal, std::chrono::milliseconds quiet,
                     std::function<std::chrono::steady_clock::time_point()> clock) {
    using Clock = std::chrono::steady_clock;
    if (!clock)
        clock = [] { return Clock::now(); };
    const Clock::time_point start = clock();
    // Holds the time of the last line shown, empty until there is one. It is shared because
    // std::function may copy the callback: with a value inside the lambda, copies would each keep
    // their own pace.
    auto shown = std::make_shared<std::optional<Clock::time_point>>();
    return [out, terminal, quiet, clock, start, shown](int done, int total) {
        const Clock::time_point now = clock();
        const bool last = done >= total;
        // The quiet time holds for the last picture as well, so work that ends within it shows
        // nothing at all. A total of zero or less also leaves here, before it could be a divisor
        // below.
        if (!out || total <= 0 || now - start < quiet)
            return;
        // Lines come at most every 100 ms on a terminal and every second elsewhere, except that
        // the last picture skips this wait. On a terminal with a quiet time of 2000 ms, calls at
        // 1900, 2050, 2100 and 2200 ms show the second and the fourth: the first is too early, the
        // third only 50 ms after a line.
        const auto pace = terminal ? std::chrono::milliseconds(100) : std::chrono::milliseconds(1000);
        if (*shown && !last && now - **shown < pace)
            return;
        *shown = now;
        const QString count = QStringLiteral("%1 of %2").arg(done).arg(total);
        if (!terminal) {
            out(QStringLiteral("Making page pictures: ") + count);
            return;
        }
        constexpr int kWidth = 30;
        // Rounds down, so the bar is full only when done reaches total: 7 of 20 gives 210 / 20 =
        // 10 signs and 20 spaces. The product is made in 64 bits so that a large count cannot
        // overflow int. The carriage return in front makes each text overwrite the one before.
        const int filled = int(qint64(kWidth) * done / total);
        out(QStringLiteral("\rMaking page pictures: [") + QString(filled, u'#') +
            QString(kWidth - filled, u' ') + QStringLiteral("] ") + count);
    };
}

// Tries the recorded report first, then loads, collects the extra files, saves everything in one
// saveProject call and writes the report from its result. Loading is read-only, so the backups and
// style files an open would write have to be added here.
Outcome saveSlideshow(common::Services& services, const QString& folder, bool repair,
                      const std::function<void(QString)>& progress, std::chrono::milliseconds quiet) {
    // An unchanged slideshow, saved by this command before with nothing written, gets the
    // report of that save at once (see SaveRecord.h). Files changed up to two seconds before
    // this save started keep it from being recorded: a change in the same tick of the
    // clock as the save's own reading could go unseen, and 1-second file times round down.
    const qint64 changedBefore = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count() -
                                 2'000'000'000;
    // Built from the folder as typed, so "pics" and "./pics" make different keys.
    const QString recordKey = QStringLiteral("save\n") + folder;
    // A repair neither uses a record nor leaves one: the recorded report tells of a save without
    // --repair, which may have kept the very files a repair has to replace.
    if (!repair)
        if (const std::optional<QString> report = recordedSave(services, folder, recordKey))
            return {0, *report, {}};
    const Loaded l = load(services, folder, repair);
    if (l.error)
        return *l.error;
    QuorrelState& s = *l.state;
    const SlideShowProject& ss = s.ss;

    // what the program's open writes, written here with the save, as one
    QList<common::PendingFile> alongside;
    // The old contents are read now, while the files still hold them; saveProject may replace
    // both. The page may be absent, and then it gets no backup.
    alongside.append({ss.Path + QStringLiteral("_jas.js_old"), fileBytes(ss.jsFile)});
    if (QFileInfo(ss.PHPfile).isFile())
        alongside.append({ss.Path + QStringLiteral("_jas.php_old"), fileBytes(ss.PHPfile)});
    // Needs both the option and the finding at open. This flag also chooses the wording of the
    // report further down, so the text matches what was written.
    const bool replaceStyles = repair && l.open.found.styleFilesOutdated;
    if (replaceStyles) {
        QDir().mkpath(ss.LayoutPath);
        // For each of the seven style files the present content goes in under the _old name and
        // the template under the real name. A style file that does not exist yet gets the template
        // only. A template that cannot be read ends the command before saveProject is called.
        for (int n = 1; n <= 7; ++n) {
            const QString target = styleFilePath(ss.LayoutPath, n);
            if (QFileInfo(target).isFile())
                alongside.append({target + QStringLiteral("_old"), fileBytes(target)});
            QFile source(templatePath(services, styleFileName(n)));
            if (!source.open(QIODevice::ReadOnly))
                return failure(Problems, QStringLiteral("cannot save %1: cannot read the template %2: %3")
                                             .arg(folder, source.fileName(), source.errorString()));
            alongside.append({target, source.readAll()});
        }
    }
    // Standard error decides between the redrawn bar and separate lines, so `progress` should
    // write there for the form to fit.
    const SaveReport saved =
        saveProject(s, alongside, pictureProgressLines(progress, isatty(STDERR_FILENO) != 0, quiet));
    // A failed write is explained by the write result itself; for another verdict the reasons are
    // in the messages of the save report.
    if (!saved.saved()) {
        QString why = QStringLiteral("cannot save %1; no file was changed").arg(folder);
        if (saved.verdict == SaveVerdict::WriteFailed)
            for (const QString& line : saved.failed.explain())
                why += QStringLiteral("\n  ") + line;
        else
            for (const common::ReportMessage& m : saved.report.messages)
                why += QStringLiteral("\n  ") + m.title.trimmed() + QStringLiteral(": ") + m.text;
        return failure(Problems, why);
    }
    Outcome o;
    o.out =
        QStringLiteral("%1: saved, %2 picture(s) in the slideshow\n").arg(folder).arg(s.javaFiles.count());
    const ThumbnailReport& t = saved.thumbnails;
    o.out += QStringLiteral("%1: page thumbnails: %2 made, %3 kept, %4 removed\n")
                 .arg(folder)
                 .arg(t.made)
                 .arg(t.kept)
                 .arg(t.removed);
    for (const auto& [kind, counts] :
         {std::pair{"display copies", t.copies}, {"2x display copies", t.copies2x}})
        o.out += QStringLiteral("%1: %2: %3 made, %4 kept, %5 removed\n")
                     .arg(folder, QString::fromLatin1(kind))
                     .arg(counts.made)
                     .arg(counts.kept)
                     .arg(counts.removed);
    // Unreadable pictures and unwritten page files add lines to the report but do not turn the
    // save into a failure. Either one keeps the save from being recorded below, so the next call
    // works through the folder again.
    for (const QString& picture : t.unreadable)
        o.out += QStringLiteral("%1: no page thumbnail: %2\n").arg(folder, picture);
    for (const QString& write : t.failed.explain())
        o.out += QStringLiteral("%1: page file not written: %2\n").arg(folder, write);
    // The second branch is reached only without --repair, because outdated styles together with
    // --repair set `replaceStyles`. With up-to-date styles neither line is printed.
    if (replaceStyles)
        o.out += QStringLiteral("%1: style files replaced by the templates; the old ones are kept as "
                                "jas_N-col.css_old\n")
                     .arg(folder);
    else if (l.open.found.styleFilesOutdated)
        o.out += QStringLiteral("%1: style files differ from the templates; kept (--repair replaces them)\n")
                     .arg(folder);
    if (l.open.found.pageWithoutPlayer)
        o.out += repair ? QStringLiteral("%1: the page did not start the slideshow player: replaced by the "
                                         "current page; the old one is kept as _jas.php_old\n")
                              .arg(folder)
                        : QStringLiteral("%1: the page does not start the slideshow player; kept (--repair "
                                         "replaces it)\n")
                              .arg(folder);
    // a picture that could not be read or a file that could not be written may do at the next try
    if (!repair && t.unreadable.isEmpty() && t.failed.isEmpty())
        recordSave(services, folder, recordKey, o.out, changedBefore);
    return o;
}

// Printed for --help and also added to several argument errors. run() does not read its options
// from this text, so a new option or a changed limit has to be entered in both places.
QString usage() {
    return QStringLiteral("Usage: quorrel-slideshow COMMAND FOLDER\n"
                          "\n"
                          "Reads and rebuilds Quorrel slideshows without windows.\n"
                          "\n"
                          "Commands:\n"
                          "  show FOLDER             print the slideshow as JSON\n"
                          "  check FOLDER            report problems, change nothing\n"
                          "                          (exit 0: clean, 1: problems, 2: not readable)\n"
                          "  save FOLDER [--repair]  rebuild the legend block and save, as Save does;\n"
                          "                          --repair also replaces outdated style files,\n"
                          "                          keeping the old ones as jas_N-col.css_old, and a\n"
                          "                          page that does not start the slideshow player\n"
                          "                          (the old one stays as _jas.php_old)\n"
                          "  upload FOLDER [--dry-run] [--delete-obsolete] [--pause SECONDS]\n"
                          "         [--connections N] [--accept-host-key SHA256:...]\n"
                          "                          make the web site hold exactly the slideshow, by\n"
                          "                          FTP, FTPS or SFTP (the settings of ftp_data.txt or\n"
                          "                          ftp_data.enc): sends what the server lacks or holds\n"
                          "                          otherwise, the page last; reads the upload\n"
                          "                          password, then the site's password (an empty line\n"
                          "                          when a key logs in), one line each from standard\n"
                          "                          input (asked without echo on a terminal);\n"
                          "                          --dry-run only tells what would be sent and\n"
                          "                          deleted; files the slideshow no longer uses go\n"
                          "                          only with --delete-obsolete; --accept-host-key\n"
                          "                          accepts an SSH host key known_hosts lacks\n"
                          "                          (exit 0: the server holds the slideshow, 1: some\n"
                          "                          files failed)\n"
                          "  set-upload-password     choose or change the upload password (the present\n"
                          "                          one first, then the new one twice)\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help              show this help\n"
                          "  --version               show the version\n");
}

// Options may stand anywhere: each known one is taken out of the list, and what remains must be
// the command and its folder. Checks run before the command starts, so a wrong argument ends with
// the code Unreadable and nothing done.
Outcome run(common::Services& services, const QStringList& arguments,
            const std::function<std::optional<QString>(const QString& prompt, bool secret)>& readLine,
            const std::function<void(QString)>& progress) {
    // Looked for first, so help is given even when other arguments are wrong: "upload --pause x
    // --help" prints the usage and ends with Clean.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")))
        return {Clean, usage(), {}};
    if (arguments.contains(QStringLiteral("--version")))
        return {Clean, kProgram + u' ' + QStringLiteral(QUORREL_VERSION) + u'\n', {}};
    // An empty `readLine` is replaced by the reader of standard input. Only the two commands that
    // ask for passwords receive the reader.
    const LineReader reader = readLine ? LineReader(readLine) : LineReader(readStandardInputLine);
    QStringList rest = arguments;
    bool repair = false;
    if (rest.removeAll(QStringLiteral("--repair")) > 0)
        repair = true;
    UploadOptions upload;
    // removeAll gives the number removed, so an option written twice counts the same as once.
    // Taking these out before the options with values means "--pause --dry-run" leaves --pause
    // without a value and is refused.
    upload.deleteObsolete = rest.removeAll(QStringLiteral("--delete-obsolete")) > 0;
    upload.dryRun = rest.removeAll(QStringLiteral("--dry-run")) > 0;
    bool uploadOnly = upload.deleteObsolete || upload.dryRun;
    // the options that take a value
    const auto valueOf = [&rest](const QString& option, QString* value) -> std::optional<bool> {
        // Three results: false when the option is absent, nullopt when it is the last argument and
        // has no value, true when a value was taken. From "upload pics --pause 2" it takes "2" and
        // leaves "upload pics". It removes one occurrence; a second one stays in the list and is
        // refused below as unknown.
        const qsizetype at = rest.indexOf(option);
        if (at < 0)
            return false;
        if (at + 1 >= rest.size())
            return std::nullopt;
        *value = rest.at(at + 1);
        rest.remove(at, 2);
        return true;
    };
    QString value;
    std::optional<bool> given = valueOf(QStringLiteral("--pause"), &value);
    // A bad value resets `given`, which makes it look like a missing one, so the single test after
    // this block covers both. Zero and fractions such as 0.5 are accepted; -1 and "abc" are not.
    if (given && *given) {
        bool ok = false;
        upload.pauseSeconds = value.toDouble(&ok);
        if (!ok || upload.pauseSeconds < 0)
            given.reset();
        uploadOnly = true;
    }
    if (!given)
        return {Unreadable, {}, kProgram + QStringLiteral(": --pause needs a number of seconds\n")};
    given = valueOf(QStringLiteral("--connections"), &value);
    if (given && *given) {
        bool ok = false;
        upload.connections = value.toInt(&ok);
        // Both limits are included: 1 and 16 pass, while 0, 17 and "4x" are refused.
        if (!ok || upload.connections < 1 || upload.connections > 16)
            given.reset();
        uploadOnly = true;
    }
    if (!given)
        return {Unreadable, {}, kProgram + QStringLiteral(": --connections needs a number from 1 to 16\n")};
    given = valueOf(QStringLiteral("--accept-host-key"), &value);
    if (given && *given) {
        // Only the prefix is tested here; the fingerprint after it is passed on as typed.
        if (!value.startsWith(QLatin1String("SHA256:")))
            given.reset();
        upload.acceptHostKey = value;
        uploadOnly = true;
    }
    if (!given)
        return {Unreadable,
                {},
                kProgram + QStringLiteral(": --accept-host-key needs a key's fingerprint, SHA256:...\n")};
    // Known options are gone by now, so an argument still starting with two dashes is an unknown
    // one. A folder with such a name can be given as "./--name".
    for (const QString& a : rest)
        if (a.startsWith(QStringLiteral("--")))
            return {Unreadable, {}, kProgram + QStringLiteral(": unknown option %1\n\n").arg(a) + usage()};
    // Looks at the first remaining argument, not the first typed one, so "--dry-run upload pics"
    // is accepted.
    if (uploadOnly && (rest.isEmpty() || rest.first() != QLatin1String("upload")))
        return {Unreadable,
                {},
                kProgram + QStringLiteral(": --dry-run, --delete-obsolete, --pause, --connections and "
                                          "--accept-host-key go with upload only\n")};
    // The one command without a folder, so it has to come before the test for exactly two
    // arguments.
    if (rest.size() == 1 && rest.first() == QLatin1String("set-upload-password"))
        return setUploadPasswordCommand(reader);
    if (rest.size() == 2 && rest.first() == QLatin1String("upload"))
        return uploadSlideshow(services, rest.at(1), upload, reader, progress);
    if (rest.size() != 2)
        return {Unreadable, {}, usage()};
    const QString command = rest.at(0), folder = rest.at(1);
    // Tested before the commands are told apart, so "show pics --repair" is refused rather than
    // run with the option ignored.
    if (repair && command != QLatin1String("save"))
        return {Unreadable, {}, kProgram + QStringLiteral(": --repair goes with save only\n")};
    if (command == QLatin1String("show"))
        return showSlideshow(services, folder);
    if (command == QLatin1String("check"))
        return checkSlideshow(services, folder);
    // No quiet time is passed, so the default in the declaration applies.
    if (command == QLatin1String("save"))
        return saveSlideshow(services, folder, repair, progress);
    // Reached only with exactly two arguments left; a mistyped command without a folder gets the
    // plain usage text above.
    return {Unreadable, {}, kProgram + QStringLiteral(": unknown command %1\n\n").arg(command) + usage()};
}

} // namespace quorrel::cli
