#include "quorrel/upload/UploadRun.h"

#include "quorrel/project/PageThumbnails.h"
#include "quorrel/project/TextFunctions.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/upload/FtpClient.h"
#include "quorrel/upload/FtpSettings.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <thread>
#include <tuple>

namespace quorrel {

FtpEndpoint uploadEndpoint(const UploadSettings& site) {
    FtpEndpoint e;
    e.host = site.webServerIp;
    e.user = site.userName;
    e.password = site.password;
    e.security = ftpSecurityFromSetting(setting(Setting::FtpEncryption));
    e.caFile = setting(Setting::FtpCaFile);
    return e;
}

double uploadPauseSetting() {
    bool ok = false;
    const double pause = setting(Setting::UploadPauseSeconds).toDouble(&ok);
    return ok ? std::max(0.0, pause) : settingDefault(Setting::UploadPauseSeconds).toDouble();
}

UploadSettings cleanedUploadSettings(const UploadSettings& typed) {
    UploadSettings s;
    s.folderId = cleanLine(typed.folderId);
    s.webSiteUrl = cleanLine(typed.webSiteUrl);
    if (!s.webSiteUrl.endsWith(u'/'))
        s.webSiteUrl += u'/';
    s.webServerIp = cleanLine(typed.webServerIp);
    s.userName = cleanLine(typed.userName);
    s.password = typed.password;
    s.webServerFolder = cleanLine(typed.webServerFolder);
    while (s.webServerFolder.startsWith(u'/'))
        s.webServerFolder.remove(0, 1);
    if (!s.webServerFolder.isEmpty() && !s.webServerFolder.endsWith(u'/'))
        s.webServerFolder += u'/';
    return s;
}

QStringList remotePictureNames(const QStringList& listing) {
    QStringList names;
    for (const QString& name : listing) {
        if (name.isEmpty() || name == "." || name == ".." ||
            name.compare("_layout", Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String(kThumbsFolder), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String(kDisplayFolder), Qt::CaseInsensitive) == 0)
            continue;
        if (name.contains("_jas", Qt::CaseInsensitive) || name.contains("htm", Qt::CaseInsensitive))
            continue;
        names.append(name);
    }
    return names;
}

namespace {

const QString kErrorStatus = QStringLiteral(" An ERROR occurred during uploading...");

const QStringList kLayoutFiles = {
    "jas_1-col.css", "jas_2-col.css", "jas_3-col.css",           "jas_4-col.css", "jas_5-col.css",
    "jas_6-col.css", "jas_7-col.css", "background_gradient.jpg", "fonts.css",     "ie.css"};

class Run {
public:
    Run(FtpClient& client, const UploadPlan& plan, UploadObserver& observer)
        : m_client(client), m_plan(plan), m_observer(observer) {}

    UploadResult go() {
        if (!connect() || !systemFiles() || !pictures() || !pageFiles() || !obsoletePictures() ||
            !layoutFiles())
            return m_result;
        say(" Closing connection to website...");
        if (stopped())
            return m_result;
        if (m_result.transferred() == 0)
            m_observer.status(kErrorStatus);
        return m_result;
    }

private:
    // The status text, then the pause the user reads it in; a cancel cuts it short.
    void say(const QString& text) {
        m_observer.status(text);
        if (!(m_plan.pauseSeconds > 0))
            return;
        using Clock = std::chrono::steady_clock;
        const double seconds = std::min(m_plan.pauseSeconds, 3600.0); // no clock overflow from a silly value
        const auto end = Clock::now() +
                         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        // off the window thread: short sleeps keep a cancel prompt without a signal to wait on
        while (!m_client.cancelled()) {
            const auto now = Clock::now();
            if (now >= end)
                break;
            std::this_thread::sleep_for(std::min<Clock::duration>(end - now, std::chrono::milliseconds(20)));
        }
    }

    bool stopped() {
        if (m_client.cancelled())
            m_result.cancelled = true;
        return m_result.cancelled;
    }

    bool fail(const QString& fatal) {
        m_result.fatal = fatal;
        m_observer.status(kErrorStatus);
        return false;
    }

    void failed(const QString& path, const QString& why) {
        m_result.failed.append(path + QStringLiteral(": ") + why);
    }

    // Enters the folder, making it with its missing parents when it cannot be entered.
    bool enter(const QString& folder) {
        if (m_client.folderExists(folder))
            return true;
        QString why;
        if (m_client.makeFolders(folder, &why))
            return true;
        if (stopped())
            return false;
        return fail(
            QStringLiteral("the folder %1 cannot be made or entered on the server: %2").arg(folder, why));
    }

    // One file; false only when the run was cancelled on the way.
    bool send(const QString& local, const QString& folder, const QString& name, bool throughTemporary,
              int* count) {
        QString why;
        if (m_client.put(local, folder, name, throughTemporary, &why)) {
            ++*count;
            return true;
        }
        if (stopped())
            return false;
        failed(folder + name, why);
        return true;
    }

    bool connect() {
        say(" Connecting to website...");
        if (stopped())
            return false;
        QString why;
        if (m_client.checkConnection(&why))
            return true;
        if (stopped())
            return false;
        return fail(why);
    }

    bool systemFiles() {
        say(" Uploading System Files...");
        if (stopped())
            return false;
        m_observer.progress(0);
        if (!enter(m_plan.serverFolder))
            return false;
        const QList<std::tuple<QString, QString, bool>> files = {
            {m_plan.slideshowFolder + "_jas.php", "_jas.php", true},
            {m_plan.slideshowFolder + "_jas.js", "_jas.js", true},
            {m_plan.templateFolder + "index.txt", "index.htm", false}};
        for (const auto& [local, name, temporary] : files) {
            const int before = m_result.systemFiles;
            if (!send(local, m_plan.serverFolder, name, temporary, &m_result.systemFiles))
                return false;
            if (m_result.systemFiles > before)
                m_observer.progress(std::min(100, m_result.systemFiles * 100 / 3));
        }
        return true;
    }

    // The server folder's pictures; none (and a failure noted) when it cannot be listed.
    QStringList remotePictures() {
        say(" Retrieving image file list from website...");
        if (stopped())
            return {};
        QString why;
        const std::optional<QStringList> listing = m_client.list(m_plan.serverFolder, &why);
        if (!listing) {
            if (!stopped())
                failed(m_plan.serverFolder, why);
            return {};
        }
        return remotePictureNames(*listing);
    }

    bool pictures() {
        const QStringList remote = remotePictures();
        if (stopped())
            return false;
        QSet<QString> present(remote.begin(), remote.end());
        say(" Uploading New Image Files to website...");
        if (stopped())
            return false;
        m_observer.progress(0);
        int sent = 0;
        for (const QString& name : m_plan.pictures) {
            if (name.isEmpty() || present.contains(name))
                continue;
            present.insert(name); // a name listed twice goes once
            say(" Uploading Image File: " + name + " to website...");
            if (stopped())
                return false;
            if (!send(m_plan.slideshowFolder + name, m_plan.serverFolder, name, false, &sent))
                return false;
            if (m_result.uploadedImages.size() < sent) {
                m_result.uploadedImages.append(name);
                m_observer.progress(std::min<qsizetype>(100, sent * 100 / m_plan.pictures.size()));
            }
        }
        return true;
    }

    // The page's own files: its thumbnails and the pictures' display copies,
    // each in its folder beside the pictures, sent like them.
    struct PageFolder {
        const char* name;
        const char* saying;
        int UploadResult::*count;
    };
    static constexpr PageFolder kPageFolders[] = {
        {kThumbsFolder, " Uploading page thumbnails to .../_thumbs/ folder...", &UploadResult::thumbnails},
        {kDisplayFolder, " Uploading display copies to .../_display/ folder...",
         &UploadResult::displayCopies},
    };

    QString serverFolder(const PageFolder& f) const {
        return m_plan.serverFolder + QLatin1String(f.name) + u'/';
    }

    // The server's files of a page folder; none when the folder is not there (yet).
    QStringList remoteFiles(const PageFolder& f) {
        if (stopped())
            return {};
        const std::optional<QStringList> listing = m_client.list(serverFolder(f));
        return listing ? remotePictureNames(*listing) : QStringList();
    }

    // The page files of the list's pictures that the server lacks.
    bool pageFiles() {
        for (const PageFolder& f : kPageFolders)
            if (!pageFiles(f))
                return false;
        return true;
    }

    bool pageFiles(const PageFolder& f) {
        const QString local = m_plan.slideshowFolder + QLatin1String(f.name) + u'/';
        if (!QFileInfo(local).isDir())
            return true;
        QStringList missing;
        QSet<QString> present;
        bool listed = false;
        for (const QString& name : m_plan.pictures) {
            if (name.isEmpty() || present.contains(name) || !QFileInfo(local + name).isFile())
                continue;
            if (!listed) { // the server is asked only when there is something to send
                say(QString::fromLatin1(f.saying));
                const QStringList remote = remoteFiles(f);
                if (stopped())
                    return false;
                present = QSet<QString>(remote.begin(), remote.end());
                listed = true;
                if (present.contains(name))
                    continue;
            }
            present.insert(name);
            missing.append(name);
        }
        if (missing.isEmpty())
            return true;
        if (!enter(serverFolder(f)))
            return false;
        m_observer.progress(0);
        int sent = 0;
        for (const QString& name : missing) {
            if (!send(local + name, serverFolder(f), name, false, &(m_result.*f.count)))
                return false;
            m_observer.progress(std::min<qsizetype>(100, ++sent * 100 / missing.size()));
        }
        return true;
    }

    bool obsoletePictures() {
        const QStringList remote = remotePictures();
        if (stopped())
            return false;
        const QSet<QString> wanted(m_plan.pictures.begin(), m_plan.pictures.end());
        // the pictures, then the page's files (named with their folder)
        QList<QPair<QString, QString>> found; // folder, name
        QStringList obsolete;
        for (const QString& name : remote) {
            if (!wanted.contains(name)) {
                found.append({m_plan.serverFolder, name});
                obsolete.append(name);
            }
        }
        qsizetype listed = remote.size();
        for (const PageFolder& f : kPageFolders) {
            const QStringList files = remoteFiles(f);
            if (stopped())
                return false;
            listed += files.size();
            for (const QString& name : files) {
                if (!wanted.contains(name)) {
                    found.append({serverFolder(f), name});
                    obsolete.append(QLatin1String(f.name) + u'/' + name);
                }
            }
        }
        if (obsolete.isEmpty() || !m_observer.confirmDeletionWalk(obsolete))
            return !stopped();
        say(" Deleting Obsolete Image Files on webserver...");
        if (stopped())
            return false;
        m_observer.progress(0);
        m_result.deletedImages = QStringList();
        const int step = 100 / int(listed);
        int percent = 0;
        for (qsizetype i = 0; i < obsolete.size(); ++i) {
            const QString& name = obsolete[i];
            say(" Deleting Obsolete Image File: " + name + " from website...");
            if (stopped())
                return false;
            percent = std::min(100, percent + step);
            m_observer.progress(percent);
            if (!m_observer.confirmDeletion(name))
                break;
            QString why;
            const auto& [folder, file] = found[i];
            if (m_client.remove(folder, file, &why))
                m_result.deletedImages->append(name);
            else if (stopped())
                return false;
            else
                failed(folder + file, why);
        }
        return !stopped();
    }

    bool layoutFiles() {
        say(" Uploading layout files to .../_layout/ folder...");
        if (stopped())
            return false;
        m_observer.progress(0);
        const QString folder = m_plan.serverFolder + "_layout/";
        if (!enter(folder))
            return false;
        QList<QPair<QString, QString>> files;
        for (const QString& name : kLayoutFiles)
            files.append({m_plan.slideshowFolder + "_layout/" + name, name});
        files.append({m_plan.templateFolder + "index.txt", "index.htm"});
        for (const auto& [local, name] : files) {
            const int before = m_result.layoutFiles;
            if (!send(local, folder, name, false, &m_result.layoutFiles))
                return false;
            if (m_result.layoutFiles > before)
                m_observer.progress(std::min(100, m_result.layoutFiles * 10));
        }
        return true;
    }

    FtpClient& m_client;
    const UploadPlan& m_plan;
    UploadObserver& m_observer;
    UploadResult m_result;
};

QString nameLines(const QStringList& names) {
    if (names.isEmpty())
        return QStringLiteral("\tNone\r\n");
    QString text;
    for (const QString& name : names)
        text += '\t' + name + QStringLiteral("\r\n");
    return text;
}

} // namespace

UploadResult Ftp_UploadSlideshow(FtpClient& client, const UploadPlan& plan, UploadObserver& observer) {
    return Run(client, plan, observer).go();
}

QString uploadReportText(const UploadResult& result) {
    const bool complete = result.complete();
    QString text =
        complete ? QStringLiteral("Uploading completed! The following operations were performed:     ")
                 : QStringLiteral("Uploading INCOMPLETE! The following operations were performed:     ");
    text += QStringLiteral("\r\n\r\nUPLOADED SYSTEM FILES: \t") +
            QString("%1").arg(result.systemFiles, 2, 10, QChar('0')) +
            QStringLiteral(" files\r\n\r\nUPLOADED LAYOUT FILES: \t") +
            QString("%1").arg(result.layoutFiles, 2, 10, QChar('0')) + QStringLiteral(" files\r\n\r\n") +
            (result.thumbnails > 0 ? QStringLiteral("UPLOADED PAGE THUMBNAILS: \t%1 files\r\n\r\n")
                                         .arg(result.thumbnails, 2, 10, QChar('0'))
                                   : QString()) +
            (result.displayCopies > 0 ? QStringLiteral("UPLOADED DISPLAY COPIES: \t%1 files\r\n\r\n")
                                            .arg(result.displayCopies, 2, 10, QChar('0'))
                                      : QString()) +
            QStringLiteral("UPLOADED IMAGE FILES: \r\n\r\n") + nameLines(result.uploadedImages) +
            QStringLiteral("DELETED IMAGE FILES: \r\n\r\n");
    if (result.deletedImages)
        text += nameLines(*result.deletedImages);
    if (complete)
        return text;
    text += QStringLiteral("\r\nFAILED: \r\n\r\n");
    for (const QString& failure : result.failed)
        text += '\t' + failure + QStringLiteral("\r\n");
    if (!result.fatal.isEmpty())
        text += '\t' + result.fatal + QStringLiteral("\r\n");
    if (result.cancelled)
        text += QStringLiteral("\tCancelled.\r\n");
    return text;
}

} // namespace quorrel
