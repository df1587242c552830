#pragma once
#include "common/Report.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The upload settings of the web sites a user keeps: one file of entries
// (Folder ID, Web Site URL, Web Server IP, User Name), kept as plain text
// ("ftp_data.txt") or hidden with the program's cipher ("ftp_data.enc") in the
// user's data folder. The cipher only hides the names from a casual look: it
// is a repeating XOR with a key every copy of the program knows, not encryption.
namespace quorrel {

inline const QString kFtpPlainFile = QStringLiteral("ftp_data.txt");
inline const QString kFtpEncodedFile = QStringLiteral("ftp_data.enc");
inline const QString kFtpDecodedFile = QStringLiteral("ftp_data.dec");

// What the upload works from. The FTP password is typed for each upload and
// never written anywhere.
struct UploadSettings {
    QString folderId;
    QString webSiteUrl;
    QString webServerIp; // host, or host:port
    QString userName;
    QString password;
    QString webServerFolder; // relative to the FTP start folder, "a/b/" ("" for the start folder itself)
};

// The cipher: each character's Windows-1252 code XOR the key's code at the same
// place (the key repeating), written as two upper-case hexadecimal digits.
// An empty key or text gives an empty result.
QString FtpData_Encode(const QString& text, const QString& key);
// And back: pairs that are no hexadecimal number give 0 (a final line end);
// trailing blanks are removed.
QString FtpData_Decode(const QString& hex, const QString& key);

// The files' folder: the user's data folder (created with mode 0700 when missing).
QString ftpDataFolder();

// The settings text of the folder's files: the plain file when there is one,
// else the deciphered one. Empty `text` and a message when there is neither,
// or when the text holds no entry (" A FTP DATAFILE WAS NOT FOUND").
struct FtpDataText {
    QString text; // cut after the first "§§" (kept)
    bool fromPlainFile = false;
    common::Report report;
    bool ok() const { return !text.isEmpty(); }
};
FtpDataText FtpData_Read(const QString& folder, const QString& key);

// The entry for a slideshow folder: the first entry whose Folder ID occurs in
// the folder's path (letter case ignored), the Web Server Folder being the
// path's parts below the site folder ("<docroot>/site/photos/2009" gives
// "photos/2009/"). Nothing (and no message) for a folder outside the document
// root or with too few parts; "Not available" values and " NO UPLOAD DATA !"
// when no entry matches.
struct EntryChoice {
    enum class Outcome { Found, NotFound, OutsideDocumentRoot } outcome = Outcome::OutsideDocumentRoot;
    UploadSettings settings;
    common::Report report;
};
EntryChoice FtpData_SelectEntry(const QString& text, const QString& slideshowFolder,
                                const QString& documentRoot);

// FtpData_Read and FtpData_SelectEntry together.
EntryChoice FtpData_Load(const QString& folder, const QString& key, const QString& slideshowFolder,
                         const QString& documentRoot);

// Writes "ftp_data.enc" (mode 0600, atomically) from a plain settings text;
// refuses texts of fewer than 20 characters (" UNABLE TO SAVE FTP SETTINGS !").
struct SaveEncodedReport {
    bool ok = false;
    common::Report report;
};
SaveEncodedReport FtpData_SaveEncoded(const QString& folder, const QString& key, const QString& text);

// The plain file's lines, each trimmed and followed by CR LF (empty when missing).
QString FtpData_ReadPlainLines(const QString& folder);
// Writes "ftp_data.dec" (mode 0600) from "ftp_data.enc" for viewing or editing:
// its first line "DECRYPTED 'ftp_data.enc' FIILE:", then the text. The path,
// or empty with `error` set.
QString FtpData_WriteDecoded(const QString& folder, const QString& key, QString* error);

} // namespace quorrel
