/*
 * Turns a settings file into the upload settings for one slideshow folder, and converts that file
 * between plain and hidden text. FtpData_Load runs the path for an upload: FtpData_Read picks a
 * file, decodes it if needed and cuts it at the end mark, then FtpData_SelectEntry splits it into
 * entries and takes the first that fits the folder. For editing, FtpData_SaveEncoded and
 * FtpData_WriteDecoded go to and from the hidden form, both through writeOwnerOnlyFile. Nothing is
 * kept in memory between calls, and decoding needs the same key as encoding.
 */
#include "quorrel/upload/FtpSettings.h"

#include "common/Platform.h"
#include "common/TextFile.h"
#include "common/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorrel {
namespace {

// Two backslashes once the C++ escapes are resolved. entriesOf wants the mark alone on its line,
// while FtpData_Read only looks for it somewhere in the text.
const QString kEntryMark = QStringLiteral("\\\\");
const QString kDataEnd = QStringLiteral("\u00A7\u00A7"); // "§§"
const QString kNotAvailable = QStringLiteral("Not available");

// Windows-1252 codes of a text; empty when a character has none (the cipher
// works on those codes, so such a text cannot be hidden).
bool windows1252Codes(const QString& text, QByteArray* codes) {
    for (const QChar c : text)
        if (!common::isWindows1252Encodable(c))
            return false;
    *codes = common::encodeWindows1252(text);
    return true;
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// One pair of the hidden text: anything that is no hexadecimal number (the
// file's own line end) counts as 0.
uchar hexByte(QStringView pair) {
    // Digits shift in from the left: "2A" gives 2, then 2 * 16 + 10 = 42. A lone last digit stands
    // for itself, "F" giving 15.
    int value = 0;
    for (const QChar c : pair) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return 0;
        value = value * 16 + digit;
    }
    return uchar(value);
}

QString withoutTrailingSpaces(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    text.truncate(end);
    return text;
}

QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool isInside(const QString& path, const QString& root) {
    if (root.isEmpty())
        return false;
    // Handled apart because adding a slash to "/" would give "//", which an ordinary absolute path
    // does not start with.
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The added slash keeps a neighbour out: "/srv/www2" starts with "/srv/www" but does not lie
    // in it.
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// The settings files hold the site names and user names of the user's sites:
// the bytes go to a temporary made owner-only before anything is written to
// it, and it replaces the target only when all of it is on disk.
bool writeOwnerOnlyFile(const QString& path, const QByteArray& bytes, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QByteArray target = QFile::encodeName(path);
    // In the same folder as the target, so that the rename stays within one file system, where it
    // replaces the target in one step. mkstemp fills in the six X in place.
    QByteArray temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data()); // mode 0600
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    const auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(temp.constData());
        return fail(QString::fromLocal8Bit(std::strerror(err)));
    };
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        return abandon(errno);
    qsizetype written = 0;
    while (written < bytes.size()) {
        // A write may take fewer bytes than asked for, so `written` moves on by what was taken and
        // the loop asks for the rest.
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        written += n;
    }
    // Must come before the rename: otherwise a crash could leave the target's name on a file whose
    // bytes never reached the disk.
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        return fail(QString::fromLocal8Bit(std::strerror(err)));
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        return fail(QString::fromLocal8Bit(std::strerror(err)));
    }
    return true;
}

// A file's lines, each trimmed and ended with CR LF, as the settings files
// have always been read for editing and deciphering.
bool readTrimmedLines(const QString& path, QString* text, QString* error) {
    const common::TextFileRead read = common::readTextFile(path);
    if (!read.ok) {
        if (error)
            *error = read.error;
        return false;
    }
    text->clear();
    for (const QString& line : common::splitLines(read.text))
        *text += line.trimmed() + QLatin1String("\r\n");
    return true;
}

// The entries of a settings text: the lines between one entry mark and the
// next (or the end of the data). Notes before the first mark are no entry.
QList<QStringList> entriesOf(QString text) {
    const qsizetype end = text.indexOf(kDataEnd);
    if (end >= 0)
        text.truncate(end);
    QList<QStringList> entries;
    QStringList* current = nullptr;
    for (const QString& line : common::splitLines(text)) {
        if (line.trimmed() == kEntryMark) {
            entries.append(QStringList());
            // Taken anew after each append, which may move the list's elements and leave the old
            // pointer dangling. While it is null, lines are notes and are dropped.
            current = &entries.last();
        } else if (current) {
            current->append(line);
        }
    }
    return entries;
}

void setNotAvailable(UploadSettings& settings) {
    settings.webSiteUrl = kNotAvailable;
    settings.webServerIp = kNotAvailable;
    settings.webServerFolder = kNotAvailable;
    settings.userName = kNotAvailable;
}

} // namespace

QString FtpData_Encode(const QString& text, const QString& key) {
    QByteArray textCodes;
    QByteArray keyCodes;
    if (text.isEmpty() || key.isEmpty() || !windows1252Codes(text, &textCodes) ||
        !windows1252Codes(key, &keyCodes))
        return {};
    QString hex;
    hex.reserve(textCodes.size() * 2);
    for (qsizetype i = 0; i < textCodes.size(); ++i) {
        // The key starts over by the remainder: with a key of 3 codes, the fourth character (i =
        // 3) meets key code 0 again. 'A' (0x41) under 'k' (0x6B) gives 0x2A, written "2A". The
        // padding below keeps a small code such as 5 two digits wide, "05", because decoding steps
        // by pairs.
        const uchar code = uchar(textCodes.at(i)) ^ uchar(keyCodes.at(i % keyCodes.size()));
        hex += QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
    }
    return hex;
}

QString FtpData_Decode(const QString& hex, const QString& key) {
    QByteArray keyCodes;
    if (hex.isEmpty() || key.isEmpty() || !windows1252Codes(key, &keyCodes))
        return {};
    QByteArray bytes;
    bytes.reserve(hex.size() / 2 + 1);
    // `at` walks the digits and `n` the key, one key code per pair. A CR LF at the end forms a
    // pair worth 0, so it decodes to the key code at that place; FtpData_Read loses it by cutting
    // at the end mark.
    for (qsizetype at = 0, n = 0; at < hex.size(); at += 2, ++n)
        bytes.append(char(hexByte(QStringView(hex).mid(at, 2)) ^ uchar(keyCodes.at(n % keyCodes.size()))));
    return withoutTrailingSpaces(common::decodeWindows1252(bytes));
}

QString ftpDataFolder() {
    const QString folder = common::platform::userDataFolder();
    // A folder that is there keeps its mode. Missing parents are made by mkpath with the usual
    // mode, and only the last level by mkdir, which can set one.
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).path());
        // made owner-only as it is made: it holds the names of the user's sites
        QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return folder;
}

FtpDataText FtpData_Read(const QString& folder, const QString& key) {
    FtpDataText result;
    const QString plainPath = QDir(folder).filePath(kFtpPlainFile);
    const QString encodedPath = QDir(folder).filePath(kFtpEncodedFile);
    const auto notFound = [&result](const QString& text) {
        result.text.clear();
        result.report.add(common::MsgIcon::Error, QStringLiteral(" A FTP DATAFILE WAS NOT FOUND"), text);
        return result;
    };
    common::TextFileRead read;
    // The plain file wins by being there: if it cannot be read, the error is reported and the
    // encoded file is not tried.
    if (QFileInfo::exists(plainPath)) {
        read = common::readTextFile(plainPath);
        // Set before the outcome is known, because the message below uses it to name the file that
        // failed.
        result.fromPlainFile = true;
        if (read.ok)
            result.text = read.text;
    } else if (QFileInfo::exists(encodedPath)) {
        read = common::readTextFile(encodedPath);
        if (read.ok)
            result.text = FtpData_Decode(read.text, key);
    } else {
        return result; // the user has no settings yet: nothing to say
    }
    if (!read.ok)
        return notFound(QStringLiteral("Unable to read %1: %2")
                            .arg(result.fromPlainFile ? plainPath : encodedPath, read.error));
    if (!result.text.contains(kEntryMark))
        return notFound(QStringLiteral("Neither an encrypted nor a plain text datafile was identified."));
    const qsizetype end = result.text.indexOf(kDataEnd);
    if (end >= 0)
        result.text.truncate(end + kDataEnd.size());
    return result;
}

EntryChoice FtpData_SelectEntry(const QString& text, const QString& slideshowFolder,
                                const QString& documentRoot) {
    EntryChoice choice;
    const QString folder = withoutTrailingSlash(QDir::cleanPath(slideshowFolder));
    const QString root = withoutTrailingSlash(QDir::cleanPath(documentRoot));
    // Returning early leaves the outcome at its initial OutsideDocumentRoot, with an empty report.
    if (slideshowFolder.isEmpty() || documentRoot.isEmpty() || !isInside(folder, root))
        return choice;
    const QStringList parts = common::platform::windowsPathParts(folder, root, {});
    // The server folder begins at the fourth part, so with fewer there is nothing to build it
    // from.
    if (parts.size() < 4)
        return choice;

    // The first match ends the search, and a match is a plain substring: the ID "site" also fits
    // "/srv/www/mysite/a". The order of the entries in the file therefore decides between IDs that
    // contain one another.
    for (const QStringList& lines : entriesOf(text)) {
        // value() gives an empty string for a line the entry does not have, so a short entry
        // yields blank settings instead of an out-of-range access.
        const QString folderId = lines.value(0).trimmed();
        // an entry without a name would match every folder
        if (folderId.isEmpty() || !folder.contains(folderId, Qt::CaseInsensitive))
            continue;
        choice.outcome = EntryChoice::Outcome::Found;
        choice.settings.folderId = folderId;
        choice.settings.webSiteUrl = lines.value(1).trimmed();
        choice.settings.webServerIp = lines.value(2).trimmed();
        choice.settings.userName = lines.value(3).trimmed();
        // With parts[3] "photos" and parts[4] "2009" this builds "photos/2009/".
        for (qsizetype i = 3; i < parts.size(); ++i)
            choice.settings.webServerFolder += parts.at(i) + QLatin1Char('/');
        return choice;
    }

    choice.outcome = EntryChoice::Outcome::NotFound;
    setNotAvailable(choice.settings);
    choice.report.add(common::MsgIcon::Information, QStringLiteral(" NO UPLOAD DATA !"),
                      QStringLiteral("There are no data available for this user.     \r\n\r\n"
                                     "You have to create the user by editing the     \r\n"
                                     "upload data file before you can upload the     \r\n"
                                     "slideshow to the website."));
    return choice;
}

EntryChoice FtpData_Load(const QString& folder, const QString& key, const QString& slideshowFolder,
                         const QString& documentRoot) {
    FtpDataText data = FtpData_Read(folder, key);
    if (!data.ok()) {
        // the read said why (or there is nothing to say): no second message
        EntryChoice choice;
        choice.outcome = EntryChoice::Outcome::NotFound;
        setNotAvailable(choice.settings);
        choice.report = data.report;
        return choice;
    }
    return FtpData_SelectEntry(data.text, slideshowFolder, documentRoot);
}

SaveEncodedReport FtpData_SaveEncoded(const QString& folder, const QString& key, const QString& text) {
    SaveEncodedReport result;
    const QString title = QStringLiteral(" UNABLE TO SAVE FTP SETTINGS !");
    const QString failure = QStringLiteral("Unable to save encoded FTP settings");
    // The length is tested on the plain text, before any file is touched, so a refused text leaves
    // an earlier encoded file in place.
    if (text.size() < 20) {
        result.report.add(common::MsgIcon::Warning, title, failure);
        return result;
    }
    const QString hex = FtpData_Encode(text, key);
    if (hex.isEmpty()) {
        result.report.add(common::MsgIcon::Warning, title,
                          failure +
                              QStringLiteral("\r\n\r\nThe text holds characters the file cannot hold."));
        return result;
    }
    QString error;
    const QString path = QDir(folder).filePath(kFtpEncodedFile);
    if (!writeOwnerOnlyFile(path, (hex + QStringLiteral("\r\n")).toLatin1(), &error)) {
        result.report.add(common::MsgIcon::Warning, title, failure + QStringLiteral("\r\n\r\n") + error);
        return result;
    }
    result.ok = true;
    // A report is filled on success as well, so callers have to go by `ok`.
    result.report.add(common::MsgIcon::Warning, QStringLiteral(" ENCODED FTP SETTINGS SAVED !"),
                      QStringLiteral("Encoded FTP settings successfully saved"));
    return result;
}

QString FtpData_ReadPlainLines(const QString& folder) {
    QString text;
    if (!readTrimmedLines(QDir(folder).filePath(kFtpPlainFile), &text, nullptr))
        return {};
    return text;
}

QString FtpData_WriteDecoded(const QString& folder, const QString& key, QString* error) {
    const QString encodedPath = QDir(folder).filePath(kFtpEncodedFile);
    QString hex;
    if (!QFileInfo::exists(encodedPath)) {
        if (error)
            *error = QStringLiteral("%1 was not found").arg(encodedPath);
        return {};
    }
    if (!readTrimmedLines(encodedPath, &hex, error))
        return {};
    // Unlike FtpData_Read, nothing is cut at the end mark, so whatever decodes behind it is
    // written too.
    const QString text = QStringLiteral("DECRYPTED 'ftp_data.enc' FIILE:\r\n") + FtpData_Decode(hex, key) +
                         QStringLiteral("\r\n");
    const QString decodedPath = QDir(folder).filePath(kFtpDecodedFile);
    if (!writeOwnerOnlyFile(decodedPath, common::encodeWindows1252(text), error))
        return {};
    return decodedPath;
}

} // namespace quorrel
