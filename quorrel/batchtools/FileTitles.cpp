/*
 * Renames the files of a folder in bulk by their titles, and takes such a run back. Adding,
 * removing and formatting each build a Walk, which first pushes an undo record holding the list of
 * names, and then hand it a function that proposes a new name per entry. The walk checks a
 * proposal against the folder, renames on disk, and only then updates the folder's name counts,
 * the undo record and the result, stopping at the first failure. Undo reads the pairs of the top
 * record backwards and drops that record unless a rename was refused. Progress, status and yield
 * callbacks are optional throughout.
 */
#include "quorrel/batchtools/FileTitles.h"

#include "common/FileUtils.h"
#include "quorrel/batchtools/FoldedNames.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <limits>
#include <sys/stat.h>

namespace quorrel {
namespace {

// Holds capitals only, because the typed text is put in upper case before it is compared: a typed
// "æ" is refused as "Æ". "?" and "#" are absent since removal uses the one as a wildcard and
// adding uses the other to start a counter.
const QString kRefused = QStringLiteral("§¤&/=`^>;:*½´¨,<@£{}|~ÆØÅ\"");

// The names the folder holds (files and folders, hidden ones too), compared
// without regard to letter case, kept up to date with every rename made, so
// that a walk over thousands of names asks the disk once. Each name is kept
// as a 64-bit hash of its case-folded form, made from the directory's bytes
// without a string per name; a hash found is confirmed against the folder's
// names before a name counts as taken, so that no two names are ever taken
// for one.
class FolderNames {
public:
    // Reads the folder once. A folder that cannot be opened yields no names, so the counts stay
    // empty and no error is raised here.
    explicit FolderNames(const QString& folder) : m_folder(QFile::encodeName(folder) + '/') {
        forEachName([this](const char* name) { ++m_counts[hashOf(name)]; });
    }
    // an entry of exactly this name is there now (asked of the disk: a few
    // names are asked about, the folder may hold tens of thousands)
    bool holds(const QString& name) const {
        // lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
        // present. The empty name is ruled out first, as the path would then be the folder itself.
        struct stat st {};
        return !name.isEmpty() && ::lstat((m_folder + QFile::encodeName(name)).constData(), &st) == 0;
    }
    // an entry other than `self` holds `name` in any letter case
    bool takenByOther(const QString& name, const QString& self) const {
        // Works in two stages: the counts answer the common case without touching the disk, and
        // only a hash that is met leads to a fresh reading of the folder.
        const QByteArray bytes = QFile::encodeName(name), selfBytes = QFile::encodeName(self);
        const quint64 key = hashOf(bytes.constData());
        // The file's own entry is taken off when both names fold alike, so a change of letter case
        // is no collision: for "a.jpg" to "A.jpg" the count 1 less 1 leaves 0.
        const int others = m_counts.value(key) - (hashOf(selfBytes.constData()) == key ? 1 : 0);
        if (others <= 0)
            return false;
        // confirmed by the names themselves, as the folder holds them now
        const QByteArray folded = foldedOf(bytes.constData()), selfFolded = foldedOf(selfBytes.constData());
        // Counts real matches, so two different names that merely share a hash give 0 here and the
        // name is free.
        int same = 0;
        forEachName([&](const char* entry) {
            if (foldedOf(entry) == folded)
                ++same;
        });
        return same - (selfFolded == folded && holds(self) ? 1 : 0) > 0;
    }
    // Must follow every rename that succeeded, or later look-ups would take the old name for used
    // and the new one for free.
    void renamed(const QString& from, const QString& to) {
        const auto it = m_counts.find(hashOf(QFile::encodeName(from).constData()));
        if (it != m_counts.end() && --it.value() <= 0)
            m_counts.erase(it);
        ++m_counts[hashOf(QFile::encodeName(to).constData())];
    }

private:
    template <class Each> void forEachName(const Each& each) const {
        // the names alone: nothing about the entries needs to be looked up
        if (DIR* dir = ::opendir(m_folder.constData())) {
            while (const dirent* e = ::readdir(dir))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    each(e->d_name);
            ::closedir(dir);
        }
    }
    // the name's case-folded form in the folder's bytes: ASCII folded in place, anything
    // else as the names compare elsewhere (QString's case folding)
    static QByteArray foldedOf(const char* name) {
        // Both branches give UTF-8, ASCII being part of it, so their results can be compared with
        // each other byte for byte.
        const size_t n = std::strlen(name);
        if (std::all_of(name, name + n, [](char c) { return uchar(c) < 0x80; })) {
            QByteArray folded(name, qsizetype(n));
            for (char& c : folded)
                if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
            return folded;
        }
        return QFile::decodeName(name).toCaseFolded().toUtf8();
    }
    static quint64 hashOf(const char* name) {
        // The short ASCII case folds into a stack buffer to spare an allocation per name. It has
        // to produce the same bytes as foldedOf and use the same seed as the call at the end, or
        // one name would get two hashes; names over 256 bytes take the slower path.
        const size_t n = std::strlen(name);
        if (std::all_of(name, name + n, [](char c) { return uchar(c) < 0x80; })) {
            char folded[256];
            if (n <= sizeof folded) {
                for (size_t i = 0; i < n; ++i)
                    folded[i] = name[i] >= 'A' && name[i] <= 'Z' ? char(name[i] - 'A' + 'a') : name[i];
                return quint64(qHashBits(folded, n, 0x5175u));
            }
        }
        const QByteArray folded = foldedOf(name);
        return quint64(qHashBits(folded.constData(), size_t(folded.size()), 0x5175u));
    }

    QByteArray m_folder; // ends in "/"
    // Folded hash to number of entries. It is a count and not a set because a file system that
    // tells letter case apart can hold "a.jpg" and "A.jpg" together.
    QHash<quint64, int> m_counts;
};

// A null extension and an empty one differ: "beach" has none, while "beach." has an empty one, so
// that join puts the dot back. Test with isNull, not isEmpty.
struct TitleParts {
    QString title, extension; // the extension follows the last "."; a name without one has none
    // Trims the title and the extension, so a name built here can differ from the original in its
    // blanks even when the title was not changed.
    QString join(const QString& newTitle) const {
        const QString t = newTitle.trimmed();
        return extension.isNull() ? t : t + u'.' + extension.trimmed();
    }
};
TitleParts split(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot + 1)};
}

// The collision rule: a title ending in "_" and two digits above 0 loses
// them, then "_01", "_02", ... until the name is free.
QString freeTitleName(const TitleParts& parts, const QString& newTitle, const QString& self,
                      const FolderNames& taken) {
    // The name without a suffix is tried first. Otherwise, with "BEACH_03.jpg" taken, the base
    // becomes "BEACH" and "BEACH_01.jpg" is tried next; "BEACH_00" keeps its ending and gives
    // "BEACH_00_01.jpg". The loop ends because the folder holds a finite number of names, and
    // after 99 the number simply grows to three digits. The file's own name counts as free, so the
    // result may equal it, which the walk treats as no change.
    QString candidate = parts.join(newTitle);
    if (!taken.takenByOther(candidate, self))
        return candidate;
    QString base = newTitle.trimmed();
    if (base.size() >= 3 && base.at(base.size() - 3) == u'_' && base.at(base.size() - 2).isDigit() &&
        base.at(base.size() - 1).isDigit() && base.right(2).toInt() > 0)
        base.chop(3);
    for (int k = 1;; ++k) {
        candidate = parts.join(base + QStringLiteral("_%1").arg(k, 2, 10, QLatin1Char('0')));
        if (!taken.takenByOther(candidate, self))
            return candidate;
    }
}

// Why a new name cannot be used, or empty.
QString unusableName(const QString& name) {
    // The reasons carry no closing full stop, as failureText adds it. "." and ".." are tested
    // before the general rule for a leading dot so that they get their own reason.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("no name would be left");
    if (name.startsWith(u'.'))
        return QStringLiteral("a name beginning with \".\" would hide the file");
    // A "/" would move the file to another folder, and a zero character would break the undo
    // record, which uses it to end each name.
    if (name.contains(u'/') || name.contains(QChar(0)))
        return QStringLiteral("a name cannot hold \"/\"");
    return QString();
}

// One walk over the list: `rename` gives the new name of an entry (or the
// same name to leave it), or a failure.
struct Proposal {
    // Equal to the entry's present name when the entry is to be left alone.
    QString newName;
    QString failure;
};

// Keeps references to the list, the feedback and the new undo record, so all three must outlive
// the walk. The record lies inside the stack's own storage: a callback that pushes to, pops or
// clears the same stack while the walk runs would leave m_record dangling.
class Walk {
public:
    Walk(const QString& folder, const QStringList& names, TitleUndoStack& undo, const TitleFeedback& feedback)
        : m_names(names), m_feedback(feedback), m_taken(folder), m_renamer(folder),
          m_record(collect(names, undo, feedback)) {}

    // Calls `propose` once per entry in list order, with the folder's names as they stand after
    // the renames made so far. A failure ends the walk, but earlier renames stay on disk and in
    // the record, so they can still be undone.
    template <class Propose> TitleRun run(Propose&& propose) {
        TitleRun r;
        const qsizetype n = m_names.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QString& name = m_names.at(i);
            const Proposal p = propose(i, name, m_taken);
            QString failure = p.failure;
            if (failure.isEmpty() && p.newName != name) {
                failure = unusableName(p.newName);
                if (failure.isEmpty() && m_taken.takenByOther(p.newName, name))
                    failure = QStringLiteral("another file holds that name already");
                // The order of the tests matters: rename runs only when no check failed, and the
                // last test, made after it, supplies a text when the renamer gave no reason.
                if (failure.isEmpty() && !m_renamer.rename(name, p.newName, &failure) && failure.isEmpty())
                    failure = QStringLiteral("the file system refused the rename");
                if (failure.isEmpty()) {
                    // These follow the rename on disk, so a refused one enters neither the counts
                    // nor the record that Undo relies on.
                    m_taken.renamed(name, p.newName);
                    m_record.addRename(name, p.newName);
                    r.renamed.append({name, p.newName});
                }
            }
            if (!failure.isEmpty()) {
                r.ok = false;
                r.failedName = name;
                r.target = p.newName;
                r.failure = failure;
                break;
            }
            step(i, n);
        }
        // The record grows no further after the walk, so its spare room is released, also when the
        // walk stopped early.
        m_record.squeeze();
        if (m_feedback.progress)
            m_feedback.progress(0);
        return r;
    }

private:
    void step(qsizetype i, qsizetype n) const {
        if (m_feedback.progress)
            m_feedback.progress(titleProgress(i, n));
        if (m_feedback.yield)
            m_feedback.yield();
    }
    // Runs as the last member initializer, so the record is on the stack before the first rename.
    // Copying the names is one step without intermediate progress, hence the jump to 100 and back
    // to 0.
    static TitleUndoRecord& collect(const QStringList& names, TitleUndoStack& undo,
                                    const TitleFeedback& feedback) {
        if (feedback.progress)
            feedback.progress(0);
        if (feedback.status)
            feedback.status(QStringLiteral(" Collecting undo information, Please wait..."));
        TitleUndoRecord& record = undo.push(names);
        if (feedback.progress) {
            feedback.progress(names.isEmpty() ? 0 : 100);
            feedback.progress(0);
        }
        return record;
    }

    const QStringList& m_names;
    const TitleFeedback& m_feedback;
    FolderNames m_taken;
    common::FolderRenamer m_renamer;
    TitleUndoRecord& m_record;
};

// An index beyond the end of `selected` counts as not selected, so a selection shorter than the
// list is accepted.
bool isSelected(const std::vector<bool>& selected, qsizetype i) {
    return size_t(i) < selected.size() && selected[size_t(i)];
}

} // namespace

// Gives the text in upper case, or nothing as soon as one character is refused; an empty text
// passes as an empty text.
std::optional<QString> FileTitle_FilterInput(const QString& typed) {
    const QString upper = typed.toUpper();
    for (const QChar c : upper)
        if (kRefused.contains(c))
            return std::nullopt;
    return upper;
}

// The width is a minimum: with width 2, 8 gives "08" and 100 gives "100".
QString TitleCounter::text(quint64 value) const {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// The number of digits typed, leading zeros included, sets the width: "007" gives start 7 and
// width 3. The explicit comparison admits ASCII digits only, so signs and blanks are refused.
std::optional<TitleCounter> parseTitleCounter(const QString& digits) {
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const quint64 start = digits.toULongLong(&ok);
    // Digits alone can still be too large for 64 bits.
    if (!ok)
        return std::nullopt;
    return TitleCounter{start, int(digits.size())};
}

TitleUndoRecord::TitleUndoRecord(const QStringList& names) {
    // straight into UTF-8, without the whole list as one text or a piece per name first
    // (room for the longest form; the step squeezes it when done)
    qsizetype chars = 0;
    // The total length is summed first so that one buffer serves the whole list, with two more
    // bytes per name for its CR LF.
    for (const QString& n : names)
        chars += n.size();
    if (names.isEmpty())
        return;
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    m_list.resize(toUtf8.requiredSpace(chars) + 2 * names.size());
    char* out = m_list.data();
    for (const QString& n : names) {
        out = toUtf8.appendToBuffer(out, n);
        *out++ = '\r';
        *out++ = '\n';
    }
    // The buffer was sized for the worst case; this cuts it back to the bytes written.
    m_list.truncate(out - m_list.constData());
}

void TitleUndoRecord::squeeze() {
    m_list.squeeze();
    m_renames.squeeze();
}

QString TitleUndoRecord::listText() const {
    return QString::fromUtf8(m_list);
}

// Each name ends in a zero byte, which the walk refuses in new names, so the pairs need no
// escaping. "a.jpg" to "b.jpg" takes 12 bytes: two names of five, each with its terminator.
void TitleUndoRecord::addRename(const QString& from, const QString& to) {
    m_renames += from.toUtf8();
    m_renames += '\0';
    m_renames += to.toUtf8();
    m_renames += '\0';
    ++m_renameCount;
}

QList<NameChange> TitleUndoRecord::renames() const {
    QList<NameChange> out;
    out.reserve(m_renameCount);
    qsizetype at = 0;
    // For that 12-byte pair `mid` is 5, `end` is 11 and the next pair would start at 12. This
    // relies on both terminators being there, as addRename writes them.
    while (at < m_renames.size()) {
        const qsizetype mid = m_renames.indexOf('\0', at);
        const qsizetype end = m_renames.indexOf('\0', mid + 1);
        out.append({QString::fromUtf8(m_renames.mid(at, mid - at)),
                    QString::fromUtf8(m_renames.mid(mid + 1, end - mid - 1))});
        at = end + 1;
    }
    return out;
}

qsizetype TitleUndoRecord::memoryBytes() const {
    return qsizetype(sizeof(*this)) + m_list.capacity() + m_renames.capacity();
}

// One empty record forms the bottom of the stack; clear cuts back to it and pop never removes it,
// so the stack is never without a record.
TitleUndoStack::TitleUndoStack() {
    m_records.emplace_back();
}

void TitleUndoStack::clear() {
    m_records.resize(1);
}

// The reference returned holds only until the stack changes again, since another push may move the
// records.
TitleUndoRecord& TitleUndoStack::push(const QStringList& names) {
    m_records.emplace_back(names);
    return m_records.back();
}

void TitleUndoStack::pop() {
    if (m_records.size() > 1)
        m_records.pop_back();
}

qsizetype TitleUndoStack::memoryBytes() const {
    // Each record counts its own size in its memoryBytes, so only the reserved but unused slots
    // are added here.
    qsizetype bytes = qsizetype(sizeof(*this)) +
                      qsizetype((m_records.capacity() - m_records.size()) * sizeof(TitleUndoRecord));
    for (const TitleUndoRecord& r : m_records)
        bytes += r.memoryBytes();
    return bytes;
}

int titleProgress(qsizetype index, qsizetype count) {
    // Avoids a division by zero for a single entry. With five entries the indexes 0 to 4 give 0,
    // 25, 50, 75 and 100.
    if (count <= 1)
        return 100;
    return int(std::clamp<qsizetype>(index * 100 / (count - 1), 0, 100));
}

QString TitleRun::failureText() const {
    if (ok)
        return QString();
    // Without a file name the failure came before any file was tried, such as a malformed counter,
    // and the reason stands alone.
    if (failedName.isEmpty())
        return failure + QStringLiteral(".     ");
    QString text = QStringLiteral("The file \"") + failedName + u'"';
    if (!target.isEmpty() && target != failedName)
        text += QStringLiteral(" could not be renamed to \"") + target + u'"';
    else
        text += QStringLiteral(" could not be renamed");
    text += QStringLiteral(":     \r\n") + failure + QStringLiteral(".     ");
    if (!renamed.isEmpty())
        text +=
            QStringLiteral("\r\n\r\nThe names changed before it stay changed; Undo gives them back.     ");
    return text;
}

QString addStatusText(TitleSide side, const QString& shownText) {
    return side == TitleSide::Right ? QStringLiteral(" Adding ") + shownText +
                                          QStringLiteral(" to End of FileTitle.  Please wait...")
                                    : QStringLiteral(" Adding ") + shownText +
                                          QStringLiteral(" in Front of FileTitle.  Please wait...");
}

QString removeStatusText(TitleSide side, const QString& lowerText) {
    switch (side) {
    case TitleSide::Left:
        return QStringLiteral(" Removing - ") + lowerText +
               QStringLiteral(" - characters from the left of all file names.  Please wait...");
    case TitleSide::Right:
        return QStringLiteral(" Removing - ") + lowerText +
               QStringLiteral(" - characters from the right of all file names.  Please wait...");
    case TitleSide::Word:
        break;
    }
    return QStringLiteral(" Removing the word - ") + lowerText +
           QStringLiteral(" - from all file names.  Please wait...");
}

// Text beginning with "#" is a counter and anything else is added as it stands. New names do not
// go through freeTitleName, so one that another file holds stops the walk instead of getting a
// suffix.
TitleRun FileTitle_Add(const QString& folder, const QStringList& names, const std::vector<bool>& selected,
                       const QString& text, TitleSide side, TitleUndoStack& undo,
                       const TitleFeedback& feedback) {
    Walk walk(folder, names, undo, feedback);
    std::optional<TitleCounter> counter;
    QString shown = text;
    if (text.startsWith(u'#')) {
        counter = parseTitleCounter(text.mid(1));
        // Start plus list size must fit in 64 bits, so that adding a list position further down
        // cannot wrap round to small numbers.
        if (!counter || counter->start > std::numeric_limits<quint64>::max() - quint64(names.size())) {
            TitleRun r;
            r.ok = false;
            r.failure =
                QStringLiteral("\"") + text + QStringLiteral("\" is no counter: \"#\" takes digits only");
            return r;
        }
        shown = QString::number(counter->start);
    }
    if (side == TitleSide::Word)
        return walk.run([](qsizetype, const QString& name, const FolderNames&) {
            return Proposal{name, {}};
        });
    if (feedback.status)
        feedback.status(addStatusText(side, shown));
    return walk.run([&](qsizetype i, const QString& name, const FolderNames&) {
        if (!isSelected(selected, i))
            return Proposal{name, {}};
        // The number follows the position in the whole list, not among the selected entries. With
        // "#08" the entry at index 2 gets "10" even if index 1 was skipped: "a.jpg" becomes
        // "10_a.jpg" on the left or "a_10.jpg" on the right.
        const QString piece = counter ? counter->text(counter->start + quint64(i)) : text;
        if (side == TitleSide::Left)
            return Proposal{counter ? piece + u'_' + name : piece + name, {}};
        const TitleParts parts = split(name);
        const QString title = counter ? parts.title + u'_' + piece : parts.title + piece;
        // Put together by hand because join would trim blanks that belong to the name or to the
        // added text.
        return Proposal{parts.extension.isNull() ? title : title + u'.' + parts.extension, {}};
    });
}

TitleRun FileTitle_Remove(const QString& folder, const QStringList& names, const std::vector<bool>& selected,
                          const QString& text, TitleSide side, TitleUndoStack& undo,
                          const TitleFeedback& feedback) {
    Walk walk(folder, names, undo, feedback);
    const QString s = text.toLower();
    const qsizetype l = s.size();
    const bool wildcard = l > 0 && s.count(u'?') == l;
    if (feedback.status)
        feedback.status(removeStatusText(side, s));
    return walk.run([&](qsizetype i, const QString& name, const FolderNames& taken) {
        if (!isSelected(selected, i) || l == 0)
            return Proposal{name, {}};
        const TitleParts parts = split(name);
        const QString& title = parts.title;
        QString newTitle;
        switch (side) {
        case TitleSide::Left:
            if (title.size() < l || (!wildcard && title.left(l).toLower() != s))
                return Proposal{name, {}};
            newTitle = title.mid(l);
            break;
        case TitleSide::Right:
            if (title.size() < l || (!wildcard && title.right(l).toLower() != s))
                return Proposal{name, {}};
            newTitle = title.left(title.size() - l);
            break;
        case TitleSide::Word: {
            // The title must be longer than the word, so a title that is just the word is left
            // alone. Only the first occurrence goes, and the rest is joined by one blank: removing
            // "beach" from "my beach day" gives "my day".
            const qsizetype at = title.size() > l ? title.toLower().indexOf(s) : -1;
            if (at < 0)
                return Proposal{name, {}};
            newTitle = (title.left(at).trimmed() + u' ' + title.mid(at + l).trimmed()).trimmed();
            break;
        }
        }
        // An unusable result is passed on without a suffix, so the walk stops with the reason.
        // Otherwise an emptied title could come back from the collision rule as "_01.jpg".
        if (unusableName(parts.join(newTitle)).isEmpty())
            return Proposal{freeTitleName(parts, newTitle, name, taken), {}};
        return Proposal{parts.join(newTitle), {}};
    });
}

TitleRun FileTitle_Format(const QString& folder, const QStringList& names, const std::vector<bool>& selected,
                          TitleUndoStack& undo, const TitleFeedback& feedback) {
    Walk walk(folder, names, undo, feedback);
    return walk.run([&](qsizetype i, const QString& name, const FolderNames&) {
        if (!isSelected(selected, i))
            return Proposal{name, {}};
        // Works on the whole name, extension included: "  HOLIDAY Pics.JPG" becomes "Holiday
        // pics.jpg". A name of blanks only ends up empty, which the walk refuses.
        qsizetype lead = 0;
        while (lead < name.size() && name.at(lead) == u' ')
            ++lead;
        QString formatted = name.mid(lead).toLower();
        if (!formatted.isEmpty())
            formatted = formatted.left(1).toUpper() + formatted.mid(1);
        return Proposal{formatted, {}};
    });
}

TitleRun FileTitle_Undo(const QString& folder, TitleUndoStack& undo, const TitleFeedback& feedback) {
    TitleRun r;
    if (feedback.progress)
        feedback.progress(0);
    if (feedback.status)
        feedback.status(QStringLiteral(" Undoing changes.  Please wait..."));
    // `nothingToUndo` lets the caller tell this case from a refused rename, as no file or reason
    // is filled in.
    if (!undo.canUndo()) {
        undo.clear();
        r.ok = false;
        r.nothingToUndo = true;
        return r;
    }
    const QList<NameChange> made = undo.top().renames();
    FolderNames taken(folder);
    common::FolderRenamer renamer(folder);
    const qsizetype n = made.size();
    for (qsizetype k = 0; k < n; ++k) {
        // Last rename first, because a later one may have used a name that an earlier one freed.
        // After "AB.jpg" to "B.jpg" and then "AAB.jpg" to "AB.jpg", the second has to go back
        // before "AB.jpg" is free for the first.
        const NameChange& c = made.at(n - 1 - k);
        // A file no longer there under its new name is passed over without a message. One whose
        // old name is in use by another file is listed in `notRestored`, and the loop goes on.
        if (taken.holds(c.to)) {
            if (taken.takenByOther(c.from, c.to)) {
                r.notRestored << c.to;
            } else {
                QString error;
                if (!renamer.rename(c.to, c.from, &error)) {
                    r.ok = false;
                    r.failedName = c.to;
                    r.target = c.from;
                    r.failure =
                        error.isEmpty() ? QStringLiteral("the file system refused the rename") : error;
                    break;
                }
                taken.renamed(c.to, c.from);
                r.renamed.append({c.to, c.from});
            }
        }
        if (feedback.progress)
            feedback.progress(titleProgress(k, n));
        if (feedback.yield)
            feedback.yield();
    }
    // A refused rename keeps the record, so Undo can be called again. Entries in `notRestored` do
    // not clear `ok`, so the record is dropped in spite of them.
    if (r.ok)
        undo.pop();
    if (feedback.progress)
        feedback.progress(0);
    return r;
}

} // namespace quorrel
