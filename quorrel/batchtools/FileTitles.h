#pragma once
#include "quorrel/batchtools/FileNames.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// Batch editing of file titles: a text or a running number added at the front
// or the end of the selected names, characters or a word removed, names
// re-cased, and the undo of these steps. Every step works on a folder, its
// list of names in list order and a selected flag per name; no rename ever
// replaces a file, and every rename made is recorded with the name it replaced,
// so an undo gives each file back its own name whatever the order of the list.
namespace quorrel {

enum class TitleSide { Left = 0, Right = 1, Word = 2 };

// The input box of the panel: every typed character in its upper-case form, or
// nothing when the text holds a character that names must not get
// ("§¤&/=`^>;:*½´¨,<@£{}|~ÆØÅ" and the double quote, so also "æøå").
std::optional<QString> FileTitle_FilterInput(const QString& typed);
inline constexpr int kTitleInputMaxLength = 20;

// A running number: "#" followed by digits. The start value is the number all
// digits write ("#001" 1, "#10" 10, "#105" 105), the width the count of digits.
struct TitleCounter {
    quint64 start = 0;
    int width = 1;
    QString text(quint64 value) const; // padded with "0" to the width, never cut
};
// nullopt when the text after "#" is no number (empty, letters, too large).
std::optional<TitleCounter> parseTitleCounter(const QString& digits);

// What one step left for its undo: the whole list as it stood before the step
// (each name followed by CR LF), and each rename it made, in the order made.
class TitleUndoRecord {
public:
    explicit TitleUndoRecord(const QStringList& names = {});
    QString listText() const; // the names, each followed by CR LF
    void addRename(const QString& from, const QString& to);
    QList<NameChange> renames() const;
    int renameCount() const { return m_renameCount; }
    void squeeze(); // the step is over: nothing more is added
    qsizetype memoryBytes() const;

private:
    QByteArray m_list;    // UTF-8
    QByteArray m_renames; // UTF-8: from NUL to NUL, per rename (file names hold no NUL)
    int m_renameCount = 0;
};

// The stack of undo records: one empty record at the bottom that is never
// removed; nothing is left to undo when only that one is left. No upper bound.
class TitleUndoStack {
public:
    TitleUndoStack();
    void clear();                                    // down to the bottom record
    TitleUndoRecord& push(const QStringList& names); // the list before a step
    bool canUndo() const { return m_records.size() > 1; }
    int depth() const { return int(m_records.size()) - 1; } // records above the bottom
    TitleUndoRecord& top() { return m_records.back(); }
    void pop(); // never the bottom record
    qsizetype memoryBytes() const;

private:
    std::vector<TitleUndoRecord> m_records;
};

// Progress and status of a running step: the status texts it shows, the bar
// (0 to 100) after each entry, and a chance for the window to repaint.
struct TitleFeedback {
    std::function<void(const QString&)> status;
    std::function<void(int percent)> progress;
    std::function<void()> yield;
};
// Where the bar stands after entry `index` of `count`: the last entry is 100,
// and a list of one entry goes straight to 100.
int titleProgress(qsizetype index, qsizetype count);

struct TitleRun {
    bool ok = true;             // false: stopped at `failedName`
    QString failedName, target; // the entry the step stopped at and the name it tried
    QString failure;            // why, for the user
    QList<NameChange> renamed;  // in the order made (for an undo: back to the former names)
    QStringList notRestored;    // undo: names another file holds meanwhile; those files keep their names
    bool nothingToUndo = false; // undo with only the bottom record left
    // the message shown when the step stopped, naming the file, the name and the reason
    QString failureText() const;
};

// The steps. `names` and `selected` are the list as shown (same length);
// `folder` ends in "/". Each pushes its record on `undo` before it renames
// anything, and the record stays when the step stops early.
TitleRun FileTitle_Add(const QString& folder, const QStringList& names, const std::vector<bool>& selected,
                       const QString& text, TitleSide side, TitleUndoStack& undo,
                       const TitleFeedback& feedback = {});
TitleRun FileTitle_Remove(const QString& folder, const QStringList& names, const std::vector<bool>& selected,
                          const QString& text, TitleSide side, TitleUndoStack& undo,
                          const TitleFeedback& feedback = {});
TitleRun FileTitle_Format(const QString& folder, const QStringList& names, const std::vector<bool>& selected,
                          TitleUndoStack& undo, const TitleFeedback& feedback = {});
// Gives the files of the top record their former names, latest rename first,
// then removes the record. A file whose former name another file holds now
// keeps its name (listed in notRestored). A refused rename stops the undo and
// the record stays, so it can be tried again.
TitleRun FileTitle_Undo(const QString& folder, TitleUndoStack& undo, const TitleFeedback& feedback = {});

// The status text a step shows while it renames.
QString addStatusText(TitleSide side, const QString& shownText);
QString removeStatusText(TitleSide side, const QString& lowerText);

} // namespace quorrel
