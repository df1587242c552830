#pragma once
#include "common/Report.h"

#include <QString>
#include <QStringList>
#include <functional>

// What open, repair, save and the file writers of a slideshow tell: their
// messages in order (shown by the windows as boxes, printed by a command line),
// the writes that failed with their reasons, and a verdict.
namespace quorrel {

// A write that failed: the file and the reason the system gave. Empty when it worked.
struct WriteResult {
    QString path;
    QString error;
    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
    // "<path>: <reason>"
    QString explain() const { return ok() ? QString() : path + QStringLiteral(": ") + error; }
    static WriteResult failed(const QString& path, const QString& error) {
        return {path, error.isEmpty() ? QStringLiteral("unknown error") : error};
    }
};

// The shared atomic writers (common::writeTextFile, common::File_CopyReplacing)
// with the reason of a failure kept.
WriteResult writeText(const QString& path, const QString& text);
WriteResult copyReplacing(const QString& from, const QString& to);

// Writes that failed along the way, in order.
struct FailedWrites {
    QList<WriteResult> writes;
    void add(const WriteResult& w) {
        if (!w.ok())
            writes.append(w);
    }
    bool isEmpty() const { return writes.isEmpty(); }
    QStringList explain() const {
        QStringList out;
        for (const WriteResult& w : writes)
            out << w.explain();
        return out;
    }
};

// " FILE NOT WRITTEN !": what the user is told of failed writes, each file with its reason.
common::ReportMessage failedWritesMessage(const FailedWrites& failed);

enum class RepairVerdict {
    Ok,       // nothing needed mending
    Repaired, // lines, style files or the whole page were replaced
    Fatal,    // the script is broken: the program ends
};

// What the repair found out of date as a whole (replaced when allowed).
struct RepairFindings {
    bool styleFilesOutdated = false; // the style files differ from the templates
    bool pageWithoutPlayer = false;  // the page does not start the slideshow player
};

struct RepairReport {
    QString page; // the page text after the repair
    RepairFindings found;
    common::Report report;
    FailedWrites failed;
    RepairVerdict verdict = RepairVerdict::Ok;
};

// Reading the page and the style file into the project values (after a repair when one is pending).
struct ReadReport {
    RepairFindings found;
    common::Report report;
    FailedWrites failed;
    RepairVerdict verdict = RepairVerdict::Ok;
    bool fatal() const { return verdict == RepairVerdict::Fatal; }
};

enum class OpenVerdict {
    Opened,
    Failed, // no data file or no images array: nothing opened
    Fatal,  // the repair found the script broken: the program ends
};

struct OpenReport {
    common::Report report;
    FailedWrites failed; // backups and style file
    OpenVerdict verdict = OpenVerdict::Opened;
    RepairVerdict repair = RepairVerdict::Ok;
    RepairFindings found;
    bool opened() const { return verdict == OpenVerdict::Opened; }
};

// Filling the Java file list from the legend block.
struct FillReport {
    common::Report report; // one message per refused title
    QStringList refused;   // the refused titles, in order
    QStringList unread;    // lines of the images array that are no entry the reader knows
    bool filled = false;   // false when the folder shows no files
};

enum class SaveVerdict {
    Saved,
    Empty,       // no entry to save: nothing written
    WriteFailed, // a file could not be written; `failed` says which and why
    Refused,     // a block is missing or the list is empty: nothing written, the edits stay in memory
};

// What the update of the page's thumbnails and display copies did (see PageThumbnails.h).
struct ThumbnailReport {
    int made = 0, kept = 0, removed = 0; // thumbnails
    struct Counts {
        int made = 0, kept = 0, removed = 0;
    };
    Counts copies;          // display copies
    Counts copies2x;        // display copies at twice the area
    QStringList unreadable; // "<picture>: <reason>", in list order
    FailedWrites failed;
};

struct SaveReport {
    common::Report report;
    FailedWrites failed;
    ThumbnailReport thumbnails; // after a save, when the style file has a thumbnail box
    SaveVerdict verdict = SaveVerdict::Saved;
    bool saved() const { return verdict == SaveVerdict::Saved; }
};

struct UpdateReport {
    FailedWrites failed;
};

struct ImportReport {
    common::Report report; // one message per file, before it is copied
    FailedWrites failed;
};

// What the logic needs from whoever runs it between two of its steps.
struct Interaction {
    // Called with the report so far before a question is asked or a window is
    // asked for (layout editor, end of the program), so that a window can show
    // those messages first and keep the order of the boxes.
    std::function<void(const common::Report& soFar)> before;
    // Nothing is written: no backups, no style file, no repaired copies. The
    // report still says what an open would have told and done.
    bool readOnly = false;
    // Whether the repair may replace files out of date as a whole: style files
    // that differ from the templates, a page that does not start the player.
    bool replaceOutdated = true;

    void reach(const common::Report& soFar) const {
        if (before)
            before(soFar);
    }
};

// For the functions that keep showing boxes: shows a report's messages in
// parts as the logic reaches its steps, each message once.
class ReportBoxes {
public:
    explicit ReportBoxes(common::Dialogs& dialogs) : m_dialogs(dialogs) {}
    void show(const common::Report& report) { m_shown = common::showReportFrom(m_dialogs, report, m_shown); }
    std::function<void(const common::Report&)> callback() {
        return [this](const common::Report& r) { show(r); };
    }

private:
    common::Dialogs& m_dialogs;
    qsizetype m_shown = 0;
};

} // namespace quorrel
