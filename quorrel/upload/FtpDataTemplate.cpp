/*
 * Gives the user a plain settings file to edit: one that exists is handed back as it is, otherwise
 * a sample entry is written in the form that the entry parser of FtpSettings.cpp reads.
 */
#include "quorrel/upload/FtpDataTemplate.h"

#include "common/TextFile.h"
#include "quorrel/upload/FtpSettings.h"

#include <QFile>
#include <QFileInfo>

namespace quorrel {

QString FtpData_PlainFileForEditing(const QString& folder, QString* error) {
    const QString path = folder + u'/' + kFtpPlainFile;
    // Found means done: the file is not opened, so what the user typed stays untouched.
    if (QFileInfo::exists(path))
        return path;
    // everything before the first "\\" line is a note; the data ends at the paragraph signs
    const QString text =
        QStringLiteral("FTP settings of the web sites Quorrel uploads to. One entry per site:\n"
                       "a line of two backslashes, then the Folder ID (a name in the path of the site's\n"
                       "folder below the document root), the Web Site URL, the FTP server (name or\n"
                       "address, optionally :port) and the FTP user name. The FTP password is never\n"
                       "stored: the upload window asks for it. Replace the example below.\n"
                       "\\\\\n"
                       "mysite\n"
                       "https://www.example.org/\n"
                       "ftp.example.org\n"
                       "username\n"
                       "\u00A7\u00A7\n");
    QFile file(path);
    // the user's names only: owner-only from the first byte
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(common::textFileBytes(text)) < 0 || !file.flush()) {
        // The reason is copied before remove(), which clears the file's error. A write or flush
        // that fails must not leave half a template, as the exists test above would take it for a
        // finished file next time.
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        file.remove();
        return {};
    }
    return path;
}

} // namespace quorrel
