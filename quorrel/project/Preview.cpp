/*
 * Test-runs a slideshow in the browser through the local web server. Slideshow_TestRun first
 * writes what the server will deliver, namely the script, a page copy made from the text in memory
 * and the background picture. It then gets the server running, and last builds the address and
 * opens it. When it stops early it returns an empty address, and files written by then stay in
 * place.
 */
#include "quorrel/project/Preview.h"

#include "common/Dialogs.h"
#include "common/FileUtils.h"
#include "common/TextFile.h"
#include "quorrel/project/LocalServer.h"
#include "quorrel/project/ProjectSave.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/Templates.h"
#include "quorrel/project/TextFunctions.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace quorrel {
QString previewAddress(const QString& slideshowFolder, const QString& documentRoot, const QString& server) {
    const QString file = QDir::cleanPath(slideshowFolder) + QStringLiteral("/_tmp_url.php");
    // the path below the root, however the root was typed (with or without a final "/")
    const QString root = QDir::cleanPath(documentRoot);
    // The cut goes by the root's length alone, so the folder has to lie below the root. With root
    // "C:/www" (6 characters), "C:/www/a/_tmp_url.php" is cut at 7, past the slash, leaving
    // "a/_tmp_url.php".
    const QString relative = file.mid(root.size() + 1);
    QString address = server.trimmed() + u'/' + relative;
    address.replace(u'\\', u'/');
    while (address.contains(QStringLiteral("//")))
        address.replace(QStringLiteral("//"), QStringLiteral("/"));
    if (address.startsWith(QStringLiteral("http:/"), Qt::CaseInsensitive))
        address = address.mid(6);
    return QStringLiteral("http://") + address;
}

bool openAddressOrSay(const common::Services& services, const QString& address) {
    if (services.openAddress(address))
        return true;
    services.dialogs().inform(common::MsgIcon::Error, QStringLiteral(" ERROR !"),
                              QStringLiteral("No web browser could be started.     \n\n"
                                             "Open this address by hand:     \n") +
                                  address);
    return false;
}

QString Slideshow_TestRun(QuorrelState& s, LocalServer& server, bool useGivenGradient,
                          const QString& gradientFile) {
    QString suffix = QStringLiteral(" - Not protected");
    if (s.values.Protected) {
        s.services().dialogs().inform(
            common::MsgIcon::Information, QStringLiteral(" PROTECTION SETTING IGNORED!"),
            QStringLiteral("Please note that the Protected setting is ignored     \n"
                           "during test-running this slideshow."));
        suffix = QStringLiteral(" - Protection disabled");
    }
    if (s.ss.PHPfile.isEmpty() || !QFileInfo(s.ss.PHPfile).isFile()) {
        s.InfoLine.setText(QStringLiteral(" An unidentified error occurred..."));
        return {};
    }
    JavaScript_Write(s);
    s.InfoLine.setText(QStringLiteral(" Test-Running: ") + QStringLiteral(" PHP file as source - ") +
                       QStringLiteral("Local System Files") + suffix);
    QString page = Text_ConvertEntities(s.ss.PHPtext, true);
    if (s.values.Protected) {
        // For a protected slideshow the copy starts at the doctype. With none found (-1), or one
        // at the very start (0), the page stays whole.
        const qsizetype at = page.indexOf(QStringLiteral("<!DOCTYPE html"), 0, Qt::CaseInsensitive);
        if (at > 0)
            page = page.mid(at);
    }
    common::writeTextFile(s.ss.Path + QStringLiteral("_tmp_url.php"), page + QStringLiteral("\r\n"));
    QDir().mkpath(s.ss.LayoutPath);
    common::File_CopyReplacing(
        templatePath(s.services(), useGivenGradient ? gradientFile : s.values.BackgroundGradientJpg),
        s.ss.LayoutPath + QStringLiteral("background_gradient.jpg"));

    const LocalServer::Result started = server.ensureRunning(s.ApacheLocalServer, s.ApacheDocumentRoot);
    const QString problem = LocalServer::explain(started, s.ApacheLocalServer);
    // An empty explanation means that the server can be used.
    if (!problem.isEmpty()) {
        s.services().dialogs().inform(common::MsgIcon::Error, QStringLiteral(" LOCAL WEB SERVER !"), problem);
        return {};
    }
    const QString address = previewAddress(s.ss.Path, s.ApacheDocumentRoot, s.ApacheLocalServer);
    // The result is not needed: without a browser the user has been told the address, and it is
    // returned all the same.
    openAddressOrSay(s.services(), address);
    s.services().letEventsRun();
    return address;
}

} // namespace quorrel
