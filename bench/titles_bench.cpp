// A counter put in front of 10,000 file names and taken off again by our
// batch titles (the list read, the step, the undo) against the Perl rename
// command doing the same renames, in one run; the ratios are ours / Perl's.
// Then the memory the undo stack holds after 100 steps on those 10,000 names.
#include "common/FileUtils.h"
#include "quorrel/batchtools/FileTitles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

using namespace quorrel;

namespace {

constexpr int kFiles = 10000;
constexpr int kSteps = 100;

void makeFiles(const QString& folder) {
    for (int i = 0; i < kFiles; ++i) {
        QFile f(folder + QStringLiteral("photo_%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(f.fileName()));
            std::exit(2);
        }
    }
}

// Runs Perl's rename on every file of the folder, in list order; milliseconds.
double perlRename(const QString& program, const QString& folder, const QString& expression) {
    // rename perlexpr files (no name here begins with "-")
    QStringList args{expression};
    args += common::listFiles(folder, QStringLiteral("*"));
    QProcess p;
    p.setWorkingDirectory(folder);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    p.waitForFinished(-1);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "rename failed: %s\n", p.readAllStandardError().constData());
        std::exit(2);
    }
    return ms;
}

std::vector<bool> allSelected(qsizetype n) {
    return std::vector<bool>(size_t(n), true);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool speedOnly = app.arguments().contains(QStringLiteral("--speed-only"));
    QString perl = QStandardPaths::findExecutable(QStringLiteral("file-rename"));
    if (perl.isEmpty())
        perl = QStandardPaths::findExecutable(QStringLiteral("rename"));
    if (perl.isEmpty()) {
        std::fprintf(stderr, "Perl rename is not installed (Debian package \"rename\")\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    makeFiles(folder);

    // ours, as the panel runs it: read the list, add the counter, read again, undo, read again
    TitleUndoStack undo;
    QElapsedTimer t;
    t.start();
    QStringList names = common::listFiles(folder, QStringLiteral("*"));
    const TitleRun add = FileTitle_Add(folder, names, allSelected(names.size()), QStringLiteral("#00001"),
                                       TitleSide::Left, undo);
    names = common::listFiles(folder, QStringLiteral("*"));
    const double oursAdd = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    const TitleRun back = FileTitle_Undo(folder, undo);
    names = common::listFiles(folder, QStringLiteral("*"));
    const double oursUndo = double(t.nsecsElapsed()) / 1e6;
    if (!add.ok || !back.ok || add.renamed.size() != kFiles || back.renamed.size() != kFiles) {
        std::fprintf(stderr, "our steps failed: %s%s\n", qPrintable(add.failureText()),
                     qPrintable(back.failureText()));
        return 2;
    }

    // Perl's rename, the same renames: the counter, then its removal
    const double perlAdd = perlRename(perl, folder, QStringLiteral("s/^/sprintf(\"%05d_\", ++$::n)/e"));
    const double perlUndo = perlRename(perl, folder, QStringLiteral("s/^\\d{5}_//"));
    if (common::listFiles(folder, QStringLiteral("*")) != names) {
        std::fprintf(stderr, "Perl's rename left other names\n");
        return 2;
    }

    t.restart();
    for (int i = 0; i < 4; ++i)
        names = common::listFiles(folder, QStringLiteral("*"));
    const double listing = double(t.nsecsElapsed()) / 4e6;

    std::printf("%d files: counter in front and back again\n", kFiles);
    std::printf("  (reading the list once: %.1f ms; ours reads it twice per step)\n", listing);
    std::printf("  ours: add %.1f ms, undo %.1f ms, total %.1f ms\n", oursAdd, oursUndo, oursAdd + oursUndo);
    std::printf("  perl rename: add %.1f ms, undo %.1f ms, total %.1f ms\n", perlAdd, perlUndo,
                perlAdd + perlUndo);
    std::printf("  ratio ours/perl: add %.2f, undo %.2f, total %.2f (goal: at most 1)\n", oursAdd / perlAdd,
                oursUndo / perlUndo, (oursAdd + oursUndo) / (perlAdd + perlUndo));

    if (speedOnly)
        return 0;
    // the undo stack after 100 steps that each rename all 10,000 names
    TitleUndoStack stack;
    for (int i = 0; i < kSteps; ++i) {
        names = common::listFiles(folder, QStringLiteral("*"));
        const TitleRun r = i % 2 == 0 ? FileTitle_Add(folder, names, allSelected(names.size()),
                                                      QStringLiteral("X"), TitleSide::Left, stack)
                                      : FileTitle_Remove(folder, names, allSelected(names.size()),
                                                         QStringLiteral("X"), TitleSide::Left, stack);
        if (!r.ok) {
            std::fprintf(stderr, "step %d failed: %s\n", i, qPrintable(r.failureText()));
            return 2;
        }
    }
    const double mb = double(stack.memoryBytes()) / (1024.0 * 1024.0);
    std::printf("undo stack after %d steps on %d names: %.1f MiB (%.0f bytes per name and step)\n", kSteps,
                kFiles, mb, double(stack.memoryBytes()) / (double(kSteps) * kFiles));
    return 0;
}
