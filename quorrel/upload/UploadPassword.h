#pragma once
#include <QString>

// The password that opens the upload in a run of Quorrel. Only a salted
// PBKDF2-SHA256 hash of it is stored (setting UploadPasswordHash, as
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>"); there is no
// built-in password: until the user chooses one, none is set.
namespace quorrel {

// At least this many characters.
constexpr int kUploadPasswordMinimum = 4;

// The stored form of a password: a fresh random salt each time.
QString hashUploadPassword(const QString& password);
// Whether the password matches a stored form (constant-time comparison).
bool uploadPasswordMatches(const QString& password, const QString& stored);

// The setting, read and written.
bool uploadPasswordIsSet();
bool checkUploadPassword(const QString& password);
// False (nothing stored) for a password shorter than the minimum.
bool setUploadPassword(const QString& password);

} // namespace quorrel
