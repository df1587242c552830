#include "quorrel/upload/UploadPassword.h"

#include "quorrel/settings/QuorrelSettings.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

#include <array>
#include <openssl/evp.h>
#include <optional>

namespace quorrel {
namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Written into every stored form, so a later change still reads the old ones.
constexpr int kIterations = 200000;
// A stored form asking for more than this is not ours: refusing it keeps a
// damaged setting from stalling the program.
constexpr int kMostIterations = 10000000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

// PBKDF2-HMAC-SHA256 by OpenSSL, whose SHA-256 uses the processor's own
// instructions: the same key as any other PBKDF2, in a fifth of the time the
// upload would otherwise wait for its gate.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray secret = password.toUtf8();
    QByteArray key(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    return key;
}

std::optional<QByteArray> base64(const QString& text) {
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

// Every byte is looked at whatever the first difference, so the time taken
// tells nothing about how much of the hash was right.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    uchar difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= uchar(a.at(i)) ^ uchar(b.at(i));
    return difference == 0;
}

} // namespace

QString hashUploadPassword(const QString& password) {
    std::array<quint32, kSaltBytes / 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray salt(reinterpret_cast<const char*>(words.data()), kSaltBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(derive(password, salt, kIterations).toBase64()));
}

bool uploadPasswordMatches(const QString& password, const QString& stored) {
    const QStringList fields = stored.split(QLatin1Char('$'));
    if (fields.size() != 4 || fields.at(0) != kScheme)
        return false;
    bool isNumber = false;
    const int iterations = fields.at(1).toInt(&isNumber);
    if (!isNumber || iterations < 1 || iterations > kMostIterations)
        return false;
    const std::optional<QByteArray> salt = base64(fields.at(2));
    const std::optional<QByteArray> hash = base64(fields.at(3));
    if (!salt || !hash || hash->size() != kHashBytes)
        return false;
    return sameBytes(derive(password, *salt, iterations), *hash);
}

bool uploadPasswordIsSet() {
    return !setting(Setting::UploadPasswordHash).isEmpty();
}

bool checkUploadPassword(const QString& password) {
    if (password.size() < kUploadPasswordMinimum || !uploadPasswordIsSet())
        return false;
    return uploadPasswordMatches(password, setting(Setting::UploadPasswordHash));
}

bool setUploadPassword(const QString& password) {
    if (password.size() < kUploadPasswordMinimum)
        return false;
    saveSetting(Setting::UploadPasswordHash, hashUploadPassword(password));
    return true;
}

} // namespace quorrel
