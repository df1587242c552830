/*
 * Copies a text, or the content of a file, to a numbered temporary file and hands that copy to an
 * editor, so edits made there do not reach the source. The copies stay under random numbers until
 * a clean-up call removes them by name. A failure to read, write or open ends in an error message,
 * and the returned path tells the caller whether a copy was written.
 */
#include "quorrel/project/DebugViewer.h"

#include "common/Dialogs.h"
#include "common/Platform.h"
#include "common/Services.h"
#include "common/TextFile.h"
#include "quorrel/project/Templates.h"
#include "quorrel/project/TextFunctions.h"
#include "quorrel/settings/QuorrelSettings.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QUrl>

namespace quorrel {
namespace {

void viewerError(const common::Services& services, const QString& text) {
    services.dialogs().inform(common::MsgIcon::Error, QStringLiteral(" ERROR !"),
                              text + QStringLiteral("\n\nERROR in Procedure: ShowFile_NotePadPlus"));
}

} // namespace

bool openInTextEditor(const QString& file, const QString& /*language*/) {
    const QString editor = setting(Setting::TextEditor).trimmed();
    if (editor.isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    // the setting names a program, optionally with arguments; the file goes last
    QStringList args = QProcess::splitCommand(editor);
    if (args.isEmpty())
        return false;
    const QString program = args.takeFirst();
    // Detached, so the editor can outlive this process; true means only that it was started.
    return QProcess::startDetached(program, args << file, QFileInfo(file).absolutePath());
}

QString debugViewerFile(int number) {
    return debugFolder() + QStringLiteral("/DUMMY_%1.TXT").arg(number);
}

void DebugViewer_CleanUp() {
    QDir dir(debugFolder());
    if (!dir.exists())
        return;
    // one listing instead of a thousand existence checks
    const QStringList names = dir.entryList({QStringLiteral("DUMMY_*.TXT")}, QDir::Files);
    for (const QString& name : names) {
        bool ok = false;
        // "DUMMY_" has 6 characters and ".TXT" has 4, so "DUMMY_42.TXT" (12 characters) yields the
        // 2 characters "42". A name such as "DUMMY_a.TXT" fails toInt and is kept.
        const int n = name.mid(6, name.size() - 10).toInt(&ok);
        if (ok && n >= 0 && n <= 1000)
            QFile::remove(dir.filePath(name));
    }
}

QString ShowFile_NotePadPlus(const common::Services& services, const QString& path, const QString& text,
                             const QString& language, bool cleanUp, const QString& comment) {
    // Comes first because the temporary file written further down needs the folder to exist.
    QDir().mkpath(debugFolder());
    if (cleanUp || (path.isEmpty() && text.isEmpty())) {
        DebugViewer_CleanUp();
        return {};
    }
    QString body;
    if (!path.isEmpty() && text.isEmpty()) {
        const common::TextFileRead r = common::readTextFile(path);
        if (!r.ok) {
            viewerError(services, path + QStringLiteral("\nDoes not exist !"));
            return {};
        }
        body = cleanBlock(common::splitLines(r.text).join(QStringLiteral("\r\n")));
    } else if (path.isEmpty()) {
        body = cleanBlock(text);
    } else {
        // With both given, the text is what is shown and the path only names its source in the
        // header.
        body = text;
    }
    if (!comment.isEmpty()) {
        // Counted before the header goes in front, so the number is that of the content alone.
        const int lines = int(common::splitLines(body).size());
        const QString now =
            QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("dddd dd. MMMM yyyy - hh:mm:ss"));
        const QString header =
            path.isEmpty()
                ? QStringLiteral("[Comment = %1]\r\n[Date: %2]\r\n[Code: %3 Lines]\r\n[Source: Text String]")
                      .arg(comment, now)
                      .arg(lines)
                : QStringLiteral("[Comment = %1]\r\n[Date = %2]\r\n[Code = %3 Lines]\r\n[Source = %4]")
                      .arg(comment, now)
                      .arg(lines)
                      .arg(path);
        body = header + QStringLiteral("\r\n\r\n") + body;
    }
    // The upper bound is exclusive: 1 to 1000, which lies within the range DebugViewer_CleanUp
    // deletes.
    const QString file = debugViewerFile(int(QRandomGenerator::global()->bounded(1, 1001)));
    QString error;
    if (!common::writeTextFile(file, cleanBlock(body), &error)) {
        viewerError(services, file + u'\n' + error);
        return {};
    }
    if (!services.openInEditor(file, language)) {
        viewerError(services, QStringLiteral("No text editor could be started for:\n") + file);
        // The copy exists even though no editor came up, so its path is still returned.
        return file;
    }
    return file;
}

} // namespace quorrel
