/*
 * Sends a slideshow to its web site from the command line, and sets the upload password that an
 * upload asks for. Both commands ask through a LineReader and answer with an Outcome. An upload
 * takes the folder, the stored settings and the options through a row of checks, each ending the
 * command with its own message, then gathers them in an UploadPlan for Ftp_UploadSlideshow. The
 * password check runs beside this in a shared future, and an observer turns the upload's events
 * into progress lines.
 */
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
#include <chrono>
#include <cstdio>
#include <future>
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
// happens; obsolete files go only when the user said so on the command line.
class CommandObserver : public UploadObserver {
public:
    CommandObserver(bool deleteObsolete, const std::function<void(QString)>& progress)
        : m_delete(deleteObsolete), m_progress(progress), m_terminal(isatty(STDERR_FILENO) != 0) {}
    void status(const QString& text) override { line(text.trimmed()); }
    void progress(int) override {}
    // files and bytes: a line a second, or one line kept up to date on a terminal
    void transfers(const UploadProgress& p) override {
        const auto now = std::chrono::steady_clock::now();
        // The last report passes the time limit, so the final count is shown even right after
        // another line.
        const bool last = p.filesDone == p.files;
        if (!last &&
            now - m_lastShown < (m_terminal ? std::chrono::milliseconds(100) : std::chrono::seconds(1)))
            return;
        m_lastShown = now;
        // MB are millions of bytes here: 2500000 bytes read as 2.5.
        const QString text = QStringLiteral("sent %1 of %2 files, %3 of %4 MB")
                                 .arg(p.filesDone)
                                 .arg(p.files)
                                 .arg(double(p.bytesDone) / 1e6, 0, 'f', 1)
                                 .arg(double(p.bytes) / 1e6, 0, 'f', 1);
        // The leading carriage return makes the callback in main.cpp overwrite the terminal's last
        // line. Otherwise each report is a line of its own, and line() copes with an empty
        // m_progress.
        if (m_terminal && m_progress)
            m_progress(u'\r' + text);
        else
            line(text);
    }
    // The hint appears only when there is something to keep. The answer comes from the command
    // line alone, so nobody is asked.
    bool confirmDeletionWalk(const QStringList& obsolete) override {
        if (!m_delete && !obsolete.isEmpty())
            line(QStringLiteral("%1 file(s) on the server are not in the slideshow; kept "
                                "(--delete-obsolete removes them)")
                     .arg(obsolete.size()));
        return m_delete;
    }
    bool confirmDeletion(const QString&) override { return m_delete; }

private:
    void line(const QString& text) {
        if (m_progress)
            m_progress(text);
    }
    bool m_delete;
    std::function<void(QString)> m_progress;
    bool m_terminal;
    std::chrono::steady_clock::time_point m_lastShown{};
};

} // namespace

// Prompts only on a terminal, and on standard error, so that standard output holds just the
// command's result. An empty line comes back as an empty string, the end of the input as nothing;
// a login with a key needs that difference.
std::optional<QString> readStandardInputLine(const QString& prompt, bool secret) {
    const bool terminal = isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal) {
        std::fputs(prompt.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        if (secret && tcgetattr(STDIN_FILENO, &saved) == 0) {
            termios quiet = saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH also drops what was typed before the echo went off, so stray keys do not
            // end up in the password.
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
    }
    std::string line;
    // A last line without a line end still counts, because getline fails only when it could take
    // nothing from the input.
    const bool got = bool(std::getline(std::cin, line));
    if (terminal && secret) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    if (!got)
        return std::nullopt;
    // Input with CR LF line ends leaves the CR behind: "abc\r" becomes "abc".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// Nothing is stored before the last step, so a wrong present password, an ended input or two
// different answers leave the old password in force.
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

Outcome uploadSlideshow(common::Services& services, const QString& given, const UploadOptions& options,
                        const LineReader& readLine, const std::function<void(QString)>& progress) {
    const QFileInfo where(given);
    if (!where.isDir())
        return failure(Unreadable, QStringLiteral("not a folder: %1").arg(given));
    // Absolute, cleaned and closed with a slash: "shows/./a/" given in /home becomes
    // "/home/shows/a/". This one form serves the open, the search for the settings and the plan.
    const QString folder = QDir::cleanPath(where.absoluteFilePath()) + u'/';
    if (!uploadPasswordIsSet())
        return failure(Unreadable, QStringLiteral("no upload password is set yet: choose one with "
                                                  "\"quorrel-slideshow set-upload-password\""));
    // The order of the questions is fixed: with piped input the first line is the upload password
    // and the second the site's password.
    const std::optional<QString> uploadPassword = readLine(QStringLiteral("Upload password: "), true);
    if (!uploadPassword)
        return failure(Unreadable, QStringLiteral("the upload password is not right"));
    // The password's key derivation takes a tenth of a second by design. It
    // runs while the slideshow is read and the server is looked at; nothing
    // on the server changes, and nothing of it is reported, before it
    // passed. Someone typing is told at once, before being asked for the
    // site's password.
    const QString stored = setting(Setting::UploadPasswordHash);
    // The typed password and the stored hash are captured by value, so the thread shares nothing
    // with this function. Dropping the last copy of a future from std::async waits for its thread,
    // so an early return below still lasts until the derivation is done.
    std::shared_future<bool> gate = std::async(std::launch::async, [given = *uploadPassword, stored] {
        return given.size() >= kUploadPasswordMinimum && uploadPasswordMatches(given, stored);
    });
    const auto refused = [] {
        return failure(Unreadable, QStringLiteral("the upload password is not right"));
    };
    // Piped input does not wait here; its answer is collected through plan.mayChange and again
    // after the upload.
    if (isatty(STDIN_FILENO) && !gate.get())
        return refused();

    QuorrelState state(services);
    state.FileListFolder = folder;
    state.refreshFileList();
    Interaction quiet;
    quiet.readOnly = true;
    if (openProject(state, folder, quiet).verdict != OpenVerdict::Opened)
        return failure(Unreadable, QStringLiteral("cannot read the slideshow in %1").arg(given));
    // Must follow the open, which fills the state. The list becomes plan.pictures, so an empty one
    // ends the command.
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
    const ServerAddress address = parseServerAddress(entry.settings.webServerIp);
    if (!address.error.isEmpty())
        return failure(Unreadable, address.error);
    const std::optional<QString> sitePassword =
        readLine(address.sftp() ? QStringLiteral("Password of %1 at %2 (empty when a key logs in): ")
                                      .arg(entry.settings.userName, entry.settings.webServerIp)
                                : QStringLiteral("FTP password of %1 at %2: ")
                                      .arg(entry.settings.userName, entry.settings.webServerIp),
                 true);
    // An empty answer goes on, as a login with a key needs; only the end of the input stops here.
    if (!sitePassword)
        return failure(Unreadable, QStringLiteral("no password was given"));

    // an unknown host key passes only when the command line names it
    const QString accepted = options.acceptHostKey.trimmed();
    auto hostKeys =
        std::make_shared<HostKeyPolicy>(userKnownHostsFile(), [accepted, progress](const HostKey& key) {
            // The first test keeps a missing option from matching an empty fingerprint. Otherwise
            // the whole fingerprint must be equal, whatever the host is called.
            if (!accepted.isEmpty() && key.fingerprint == accepted)
                return true;
            if (progress)
                progress(QStringLiteral("The host key of %1 is not known: %2 %3\n"
                                        "If that is your server's key, run the command again with "
                                        "--accept-host-key %3")
                             .arg(key.host, key.type, key.fingerprint));
            return false;
        });
    UploadSettings site = entry.settings;
    site.password = *sitePassword;
    UploadPlan plan;
    plan.slideshowFolder = folder;
    plan.templateFolder = templateFolder(services) + u'/';
    plan.pictures = state.javaFiles.texts();
    plan.serverFolder = entry.settings.webServerFolder;
    plan.pauseSeconds = options.pauseSeconds;
    // Zero and negative counts both fall back to the setting, while 4 stays 4.
    plan.connections = options.connections > 0 ? options.connections : uploadConnectionsSetting();
    plan.dryRun = options.dryRun;
    plan.journalFile = uploadJournalPath(site.webServerIp, site.userName, plan.serverFolder);
    plan.hashCacheFile = localHashCachePath(folder);
    // Holds a copy of the shared future, whose get() may be called again and again and waits only
    // until the result is there. A plain std::future gives its result once.
    plan.mayChange = [gate] { return gate.get(); };
    CommandObserver observer(options.deleteObsolete, progress);
    const UploadResult result = Ftp_UploadSlideshow(uploadEndpoint(site, hostKeys), plan, observer);
    // A wrong upload password replaces the report: the result is dropped and only the refusal is
    // shown.
    if (!gate.get())
        return refused();
    return {result.complete() ? Clean : Problems, plainText(uploadReportText(result)), {}};
}

} // namespace quorrel::cli
