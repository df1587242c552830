#include "quorrel/cli/UploadCommands.h"

#include "quorrel/project/ProjectOpen.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/Templates.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/upload/FtpClient.h"
#include "quorrel/upload/FtpSettings.h"
#include "quorrel/upload/UploadPassword.h"
#include "quorrel/upload/UploadRun.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace quorrel::cli {
namespace {

const QString kProgram = QStringLiteral("quorrel-slideshow");

Outcome failure(int code, const QString& why) {
    return {code, {}, kProgram + QStringLiteral(": ") + why + u'\n'};
}

QString plainText(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The upload from a command line: what it does goes to standard error as it
// happens; obsolete pictures go only when the user said so on the command line.
class CommandObserver : public UploadObserver {
public:
    CommandObserver(bool deleteObsolete, const std::function<void(QString)>& progress)
        : m_delete(deleteObsolete), m_progress(progress) {}
    void status(const QString& text) override {
        if (m_progress)
            m_progress(text.trimmed());
    }
    void progress(int) override {}
    bool confirmDeletionWalk(const QStringList& obsolete) override {
        if (!m_delete && m_progress && !obsolete.isEmpty())
            m_progress(QStringLiteral("%1 picture(s) on the server are not in the slideshow; kept "
                                      "(--delete-obsolete removes them)")
                           .arg(obsolete.size()));
        return m_delete;
    }
    bool confirmDeletion(const QString&) override { return m_delete; }

private:
    bool m_delete;
    std::function<void(QString)> m_progress;
};

} // namespace

std::optional<QString> readStandardInputLine(const QString& prompt, bool secret) {
    const bool terminal = isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal) {
        std::fputs(prompt.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        if (secret && tcgetattr(STDIN_FILENO, &saved) == 0) {
            termios quiet = saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
    }
    std::string line;
    const bool got = bool(std::getline(std::cin, line));
    if (terminal && secret) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    if (!got)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

Outcome setUploadPasswordCommand(const LineReader& readLine) {
    if (uploadPasswordIsSet()) {
        const std::optional<QString> old = readLine(QStringLiteral("Present upload password: "), true);
        if (!old)
            return failure(Unreadable, QStringLiteral("no password was given"));
        if (!checkUploadPassword(*old))
            return failure(Unreadable, QStringLiteral("the present upload password is not right"));
    }
    const std::optional<QString> chosen = readLine(QStringLiteral("New upload password: "), true);
    const std::optional<QString> again = readLine(QStringLiteral("The same again: "), true);
    if (!chosen || !again)
        return failure(Unreadable, QStringLiteral("the new password was not given twice"));
    if (*chosen != *again)
        return failure(Problems, QStringLiteral("the two passwords differ; nothing was changed"));
    if (!setUploadPassword(*chosen))
        return failure(
            Problems,
            QStringLiteral("the upload password needs at least %1 characters").arg(kUploadPasswordMinimum));
    return {Clean, QStringLiteral("The upload password is set.\n"), {}};
}

Outcome uploadSlideshow(common::Services& services, const QString& given, bool deleteObsolete,
                        double pauseSeconds, const LineReader& readLine,
                        const std::function<void(QString)>& progress) {
    const QFileInfo where(given);
    if (!where.isDir())
        return failure(Unreadable, QStringLiteral("not a folder: %1").arg(given));
    const QString folder = QDir::cleanPath(where.absoluteFilePath()) + u'/';
    if (!uploadPasswordIsSet())
        return failure(Unreadable, QStringLiteral("no upload password is set yet: choose one with "
                                                  "\"quorrel-slideshow set-upload-password\""));
    const std::optional<QString> uploadPassword = readLine(QStringLiteral("Upload password: "), true);
    if (!uploadPassword || !checkUploadPassword(*uploadPassword))
        return failure(Unreadable, QStringLiteral("the upload password is not right"));

    QuorrelState state(services);
    state.FileListFolder = folder;
    state.refreshFileList();
    Interaction quiet;
    quiet.readOnly = true;
    if (openProject(state, folder, quiet).verdict != OpenVerdict::Opened)
        return failure(Unreadable, QStringLiteral("cannot read the slideshow in %1").arg(given));
    fillJavaList(state);
    if (state.javaFiles.isEmpty())
        return failure(Unreadable, QStringLiteral("the slideshow in %1 shows no picture").arg(given));

    const EntryChoice entry = FtpData_Load(ftpDataFolder(), setting(Setting::FtpCipherKey), folder,
                                           setting(Setting::ApacheDocumentRoot));
    if (entry.outcome != EntryChoice::Outcome::Found) {
        QString why =
            QStringLiteral("no upload settings for %1 in %2/%3").arg(folder, ftpDataFolder(), kFtpPlainFile);
        for (const common::ReportMessage& m : entry.report.messages)
            why += QStringLiteral("\n  ") + m.title.trimmed() + QStringLiteral(": ") + plainText(m.text);
        return failure(Unreadable, why);
    }
    const std::optional<QString> ftpPassword = readLine(
        QStringLiteral("FTP password of %1 at %2: ").arg(entry.settings.userName, entry.settings.webServerIp),
        true);
    if (!ftpPassword)
        return failure(Unreadable, QStringLiteral("no FTP password was given"));

    UploadSettings site = entry.settings;
    site.password = *ftpPassword;
    FtpClient client(uploadEndpoint(site));
    UploadPlan plan;
    plan.slideshowFolder = folder;
    plan.templateFolder = templateFolder(services) + u'/';
    plan.pictures = state.javaFiles.texts();
    plan.serverFolder = entry.settings.webServerFolder;
    plan.pauseSeconds = pauseSeconds;
    CommandObserver observer(deleteObsolete, progress);
    const UploadResult result = Ftp_UploadSlideshow(client, plan, observer);
    return {result.complete() ? Clean : Problems, plainText(uploadReportText(result)), {}};
}

} // namespace quorrel::cli
