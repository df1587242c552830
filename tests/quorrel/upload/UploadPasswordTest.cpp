/*
 * Tests the upload password on two levels. The lower one works on text alone: a password is hashed
 * into a stored form of four fields joined by "$" (scheme, iterations, salt, hash), and a password
 * is matched against such a form. The upper one keeps that form in the settings, where a password
 * is set, asked for and checked. The known answer, with its single iteration, shows that matching
 * follows what the stored form says and serves as the sound original from which the malformed
 * forms are made.
 */
#include "quorrel/upload/UploadPassword.h"

#include "quorrel/settings/QuorrelSettings.h"
#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>

using namespace quorrel;

namespace {

// PBKDF2-HMAC-SHA256 of "passwd" with salt "salt" and one iteration, the
// first 32 bytes of the published test vector.
const QString kKnownAnswer =
    QStringLiteral("pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=");

} // namespace

TEST(UploadPassword, TheStoredFormIsSaltedPbkdf2) {
    const QString first = hashUploadPassword(QStringLiteral("s3cret"));
    const QStringList fields = first.split(QLatin1Char('$'));
    // Stops the test here when the count is wrong, since at(0) to at(3) below need four fields.
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields.at(0), "pbkdf2-sha256");
    EXPECT_EQ(fields.at(1), "200000");
    // Sizes are checked after decoding: 16 bytes of salt and 32 of hash, the full length of a
    // SHA-256 result.
    EXPECT_EQ(QByteArray::fromBase64(fields.at(2).toLatin1()).size(), 16);
    EXPECT_EQ(QByteArray::fromBase64(fields.at(3).toLatin1()).size(), 32);
    EXPECT_FALSE(first.contains(QStringLiteral("s3cret")));

    // a fresh salt each time: the same password never gives the same form
    const QString second = hashUploadPassword(QStringLiteral("s3cret"));
    EXPECT_NE(first, second);
    for (const QString& stored : {first, second}) {
        EXPECT_TRUE(uploadPasswordMatches(QStringLiteral("s3cret"), stored));
        EXPECT_FALSE(uploadPasswordMatches(QStringLiteral("S3cret"), stored));
        EXPECT_FALSE(uploadPasswordMatches(QStringLiteral("s3cre"), stored));
        EXPECT_FALSE(uploadPasswordMatches(QString(), stored));
    }
}

// The known answer carries "1" where new hashes carry "200000", so a matcher that assumed the
// current count would fail on it.
TEST(UploadPassword, TheIterationsAreReadFromTheStoredForm) {
    EXPECT_TRUE(uploadPasswordMatches(QStringLiteral("passwd"), kKnownAnswer));
    EXPECT_FALSE(uploadPasswordMatches(QStringLiteral("passwe"), kKnownAnswer));
}

TEST(UploadPassword, MalformedStoredFormsMatchNothing) {
    const QStringList good = kKnownAnswer.split(QLatin1Char('$'));
    // Copies the good fields and replaces one, so that such a row is wrong in a single place.
    const auto with = [&good](int field, const QString& value) {
        QStringList fields = good;
        fields[field] = value;
        return fields.join(QLatin1Char('$'));
    };
    const struct {
        const char* name;
        QString stored;
    } rows[] = {
        {"empty", QString()},
        {"the scheme alone", QStringLiteral("pbkdf2-sha256")},
        {"a field missing", QStringList(good.mid(0, 3)).join(QLatin1Char('$'))},
        {"a field too many", kKnownAnswer + QStringLiteral("$x")},
        {"another scheme", with(0, QStringLiteral("pbkdf2-sha1"))},
        {"iterations no number", with(1, QStringLiteral("many"))},
        {"no iterations", with(1, QStringLiteral("0"))},
        {"negative iterations", with(1, QStringLiteral("-1"))},
        {"absurd iterations", with(1, QStringLiteral("99999999999"))},
        {"salt not base64", with(2, QStringLiteral("c2F*dA=="))},
        {"empty salt", with(2, QString())},
        {"hash not base64", with(3, QStringLiteral("!!!!"))},
        {"hash cut short", with(3, good.at(3).left(20))},
        {"empty hash", with(3, QString())},
    };
    // "passwd" is the password the undamaged form accepts, so a refusal can only come from the
    // damage. The hash cut to 20 base64 characters still decodes, to the first 15 of 32 bytes;
    // comparing just the shorter length would accept it.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(uploadPasswordMatches(QStringLiteral("passwd"), r.stored));
    }
}

TEST(UploadPassword, IsSetAndCheckedThroughTheSettings) {
    testing_support::UserFolders folders;
    EXPECT_FALSE(uploadPasswordIsSet());
    EXPECT_FALSE(checkUploadPassword(QStringLiteral("open sesame")));

    // too short: refused and nothing stored
    const QString shortest(kUploadPasswordMinimum, QLatin1Char('x'));
    // One character under the minimum is refused and exactly the minimum is accepted below, which
    // pins the limit from both sides.
    EXPECT_FALSE(setUploadPassword(shortest.left(kUploadPasswordMinimum - 1)));
    EXPECT_FALSE(uploadPasswordIsSet());

    ASSERT_TRUE(setUploadPassword(shortest));
    EXPECT_TRUE(uploadPasswordIsSet());
    EXPECT_TRUE(checkUploadPassword(shortest));
    EXPECT_FALSE(checkUploadPassword(QStringLiteral("xxxy")));
    const QString stored = setting(Setting::UploadPasswordHash);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$200000$"))) << stored.toStdString();

    // Setting a second password replaces the first: the stored form changes and the old password
    // stops working.
    ASSERT_TRUE(setUploadPassword(QStringLiteral("open sesame")));
    EXPECT_NE(setting(Setting::UploadPasswordHash), stored);
    EXPECT_TRUE(checkUploadPassword(QStringLiteral("open sesame")));
    EXPECT_FALSE(checkUploadPassword(shortest));
}

// The form is saved directly because setUploadPassword would refuse "ab". The password does belong
// to the hash, so the refusal comes from its length: the minimum counts when checking as well as
// when setting. uploadPasswordIsSet still answers true, as it goes by the stored form.
TEST(UploadPassword, AShortPasswordNeverChecks) {
    testing_support::UserFolders folders;
    // a stored form of a short password (set by hand or by an older minimum)
    saveSetting(Setting::UploadPasswordHash, hashUploadPassword(QStringLiteral("ab")));
    EXPECT_TRUE(uploadPasswordIsSet());
    EXPECT_FALSE(checkUploadPassword(QStringLiteral("ab")));
}
