#include "quorrel/batchtools/FileNames.h"

#include "common/FileUtils.h"
#include "quorrel/batchtools/FoldedNames.h"

#include <QHash>

namespace quorrel {
namespace {

struct Replacement {
    QChar from;
    QLatin1StringView to;
};

// In this order: the letters first, then the brackets.
const Replacement kReplacements[] = {
    {QChar(0x00E6), QLatin1StringView("ae")}, // æ
    {QChar(0x00F8), QLatin1StringView("oe")}, // ø
    {QChar(0x00E5), QLatin1StringView("aa")}, // å
    {QChar(0x00C6), QLatin1StringView("AE")}, // Æ
    {QChar(0x00D8), QLatin1StringView("OE")}, // Ø
    {QChar(0x00C5), QLatin1StringView("AA")}, // Å
    {QLatin1Char('('), QLatin1StringView("-")}, {QLatin1Char('{'), QLatin1StringView("-")},
    {QLatin1Char('['), QLatin1StringView("-")}, {QLatin1Char(']'), QLatin1StringView("-")},
    {QLatin1Char('}'), QLatin1StringView("-")}, {QLatin1Char(')'), QLatin1StringView("-")},
};

const QLatin1StringView kDropped("<>:\\/|?*\"");

// The character rules alone, without the collision suffix and the ".JPG" rule.
QString replaceCharacters(const QString& name) {
    QString r = name;
    for (const Replacement& row : kReplacements) {
        if (name.contains(row.from))
            r.replace(row.from, row.to);
    }
    for (const QChar c : kDropped) {
        if (name.contains(c))
            r.remove(c);
    }
    return r;
}

// title + "_" + NN + "." + extension, the title being the pieces before the
// last "." run together; a name without a dot is all extension.
QString withSuffix(const QString& name, qsizetype position) {
    QStringList pieces = name.split(QLatin1Char('.'));
    const QString extension = pieces.takeLast();
    return pieces.join(QString()) + QStringLiteral("_%1.").arg(position, 2, 10, QLatin1Char('0')) + extension;
}

QString lowerJpg(const QString& name) {
    if (name.endsWith(QLatin1String(".JPG")))
        return name.left(name.size() - 4) + QStringLiteral(".jpg");
    return name;
}

// The exact collision walk through the list.
QString walkExact(QString r, const QStringList& fileList) {
    for (qsizetype j = 0; j < fileList.size(); ++j) {
        if (r == fileList.at(j))
            r = withSuffix(r, j);
    }
    return r;
}

bool onlyDots(const QString& name) {
    for (const QChar c : name) {
        if (c != QLatin1Char('.'))
            return false;
    }
    return true;
}

QString inFolder(const QString& folder, const QString& name) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

QString FileName_ReplaceIllegalChrs(const QString& name, const QStringList& fileList) {
    QString r = replaceCharacters(name);
    if (r != name)
        r = walkExact(r, fileList);
    return lowerJpg(r);
}

QString FileName_FreeName(const QString& name, const QStringList& taken) {
    const FoldedNames names(taken);
    if (names.count(name) == 0)
        return name;
    // the walk, letter case ignored; `base` is the name the last suffix went on
    QString r = name;
    QString base = name;
    qsizetype last = -1;
    for (qsizetype j = 0; j < taken.size(); ++j) {
        if (r.compare(taken.at(j), Qt::CaseInsensitive) == 0) {
            base = r;
            r = withSuffix(base, j);
            last = j;
        }
    }
    // an earlier entry may hold the result: count on from the last position
    // met; each number gives another name, so this ends within the list's size
    for (qsizetype k = last + 1; names.count(r) > 0; ++k)
        r = withSuffix(base, k);
    return r;
}

QString FileName_ForArrival(const QString& name, const QStringList& folderNames) {
    return FileName_FreeName(FileName_ReplaceIllegalChrs(name, folderNames), folderNames);
}

CorrectAllReport FileName_CorrectAll(const QString& folder, const QStringList& names, bool silent) {
    CorrectAllReport result;
    const QStringList snapshot = names;
    QStringList current = names;
    // Exact and folded look-ups stand in for the walks wherever they would
    // find nothing, so a folder of thousands of names stays quick.
    QHash<QString, int> exact;
    exact.reserve(current.size());
    for (const QString& n : current)
        ++exact[n];
    FoldedNames taken(current);

    for (qsizetype i = 0; i < snapshot.size(); ++i) {
        const QString& name = snapshot.at(i);
        QString corrected = replaceCharacters(name);
        if (corrected != name && exact.value(corrected) > 0)
            corrected = walkExact(corrected, current);
        corrected = lowerJpg(corrected);
        if (corrected == name)
            continue;

        // a change of letter case only is this file's own name, not a collision
        if (taken.takenByOther(corrected, name)) {
            QStringList others = current;
            others[i] = QString(); // out of the way, the positions staying those of the folder
            corrected = FileName_FreeName(corrected, others);
        }

        QString why;
        bool renamed = false;
        if (corrected.isEmpty() || onlyDots(corrected))
            why = QStringLiteral("Nothing usable is left of the name.");
        else
            renamed = common::File_RenameNoReplace(inFolder(folder, name), inFolder(folder, corrected), &why);
        if (!renamed) {
            result.failedName = name;
            result.failure = why;
            result.report.add(common::MsgIcon::Error, QStringLiteral(" FILENAMES NOT CORRECTED !"),
                              QStringLiteral("The file: ") + name +
                                  QStringLiteral("\r\ncould not be renamed to: ") + corrected +
                                  QStringLiteral("\r\n\r\n") + why + QStringLiteral("\r\n\r\n") +
                                  QString::number(result.renamed.size()) +
                                  QStringLiteral(" Filenames were corrected before."));
            return result;
        }
        result.renamed.append({name, corrected});
        if (--exact[name] <= 0)
            exact.remove(name);
        ++exact[corrected];
        taken.remove(name);
        taken.add(corrected);
        current[i] = corrected;
    }

    if (!silent) {
        if (result.renamed.isEmpty())
            result.report.add(common::MsgIcon::Information, QStringLiteral(" FILENAMES OK"),
                              QStringLiteral("None of the Filenames contain illegal characters."));
        else
            result.report.add(common::MsgIcon::Information, QStringLiteral(" FILENAMES CORRECTED"),
                              QStringLiteral("Illegal characters were corrected in %1  Filenames.")
                                  .arg(result.renamed.size()));
    }
    return result;
}

SingleRename FileName_RenameOne(const QString& folder, const QStringList& names, const QString& current,
                                const QString& answer) {
    SingleRename result;
    const QString typed = answer.trimmed();
    if (typed.isEmpty())
        return result;
    // the correction drops "/" and "\": the file cannot leave its folder
    const QString newName = FileName_ReplaceIllegalChrs(typed, {}).trimmed();
    result.newName = newName;
    if (newName == current)
        return result;
    // a name of dots leaves the folder, one that begins with a dot hides the file
    if (newName.isEmpty() || newName.startsWith(u'.')) {
        result.verdict = RenameVerdict::Invalid;
        result.report.add(common::MsgIcon::Warning, QStringLiteral(" FILENAME NOT VALID !"),
                          QStringLiteral("The filename: %1 is not valid: a file name may not be empty or "
                                         "begin with a dot.\r\n\r\nPlease choose a different new filename.")
                              .arg(typed));
        return result;
    }
    for (const QString& other : names) {
        if (other != current && other.compare(newName, Qt::CaseInsensitive) == 0) {
            result.verdict = RenameVerdict::Taken;
            result.report.add(
                common::MsgIcon::Warning, QStringLiteral(" FILENAME ALREADY USED !"),
                QStringLiteral("The filename: ") + newName +
                    QStringLiteral(" is already in use.\r\n\r\nPlease choose a different new filename."));
            return result;
        }
    }
    QString why;
    if (!common::File_RenameNoReplace(inFolder(folder, current), inFolder(folder, newName), &why)) {
        result.verdict = RenameVerdict::Failed;
        result.report.add(common::MsgIcon::Error, QStringLiteral(" FILE NOT RENAMED !"),
                          QStringLiteral("The file: %1\r\ncould not be renamed to: %2\r\n\r\n%3")
                              .arg(current, newName, why));
        return result;
    }
    result.verdict = RenameVerdict::Renamed;
    return result;
}

} // namespace quorrel
