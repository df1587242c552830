// The upload settings files: the plain ftp_data.txt and the ciphered
// ftp_data.enc read, deciphered and searched for a slideshow folder's entry.
#include "fuzz/FuzzSupport.h"
#include "quorrel/settings/QuorrelSettings.h"
#include "quorrel/upload/FtpSettings.h"

#include <QDir>

namespace {
// Set once in LLVMFuzzerInitialize and only read by the runs after it.
QString g_key, g_plainFolder, g_encodedFolder;
const QString kRoot = QStringLiteral("/srv/web");
// Both lie below kRoot, one three levels deep and one two, so each input is searched for entries
// of different depth.
const QString kSlideshows[] = {QStringLiteral("/srv/web/site-a/show/2009"),
                               QStringLiteral("/srv/web/site/show")};
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::initialise(argc, argv, false);
    g_key = quorrel::setting(quorrel::Setting::FtpCipherKey);
    // FtpData_Load is given a folder, not a file, so each kind of file gets a folder of its own
    // and a load meets just the one meant for it.
    g_plainFolder = fuzzing::scratchFolder() + QStringLiteral("/plain");
    g_encodedFolder = fuzzing::scratchFolder() + QStringLiteral("/encoded");
    QDir().mkpath(g_plainFolder);
    QDir().mkpath(g_encodedFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    fuzzing::writeFile(g_plainFolder + u'/' + quorrel::kFtpPlainFile, bytes);
    // The same bytes serve as both files; they are not ciphered first, so the deciphering gets the
    // input raw.
    fuzzing::writeFile(g_encodedFolder + u'/' + quorrel::kFtpEncodedFile, bytes);
    for (const QString& slideshow : kSlideshows) {
        (void)quorrel::FtpData_Load(g_plainFolder, g_key, slideshow, kRoot);
        (void)quorrel::FtpData_Load(g_encodedFolder, g_key, slideshow, kRoot);
    }
    (void)quorrel::FtpData_ReadPlainLines(g_plainFolder);
    QString error;
    (void)quorrel::FtpData_WriteDecoded(g_encodedFolder, g_key, &error);
    return 0;
}
