/*
 * Checks that settings are kept as exact text under an application, a section and a key, whatever
 * the case of these names, and that a value written by another process is seen by the next read.
 * The tests create a UserFolders before their first call to the store and hold it to the end.
 * settingsValues(), which reads several keys in one call, is measured against get() called for
 * each key.
 */
#include "common/SettingsStore.h"
#include "common/SettingsValues.h"
#include "tests/support/TestEnvironment.h"

#include <QProcess>
#include <gtest/gtest.h>

using common::SettingsStore;

// The fallback is only handed back, not stored: contains() still says no after the read.
TEST(SettingsStore, MissingEntryGivesTheDefault) {
    testing_support::UserFolders folders;
    EXPECT_EQ(SettingsStore::get("Quorrel", "User", "OpenPathImg", "fallback"), QStringLiteral("fallback"));
    EXPECT_FALSE(SettingsStore::contains("Quorrel", "User", "OpenPathImg"));
}

TEST(SettingsStore, ApplicationsSectionsAndKeysIgnoreCase) {
    testing_support::UserFolders folders;
    SettingsStore::save("Quorrel", "User", "OpenPathImg", "/srv/photos");
    EXPECT_EQ(SettingsStore::get("QUORREL", "user", "openpathimg"), QStringLiteral("/srv/photos"));
    // Written in other case, this must replace the entry above and not add a second one beside it.
    SettingsStore::save("quorrel", "USER", "OPENPATHIMG", "/srv/other");
    EXPECT_EQ(SettingsStore::get("Quorrel", "User", "OpenPathImg"), QStringLiteral("/srv/other"));
    // the other application keeps its own entries
    EXPECT_EQ(SettingsStore::get("CSC", "User", "OpenPathImg", "none"), QStringLiteral("none"));
}

TEST(SettingsStore, ValuesAreKeptAsTextExactly) {
    testing_support::UserFolders folders;
    // Texts that a settings format could alter: a list with commas, outer spaces, a backslash at
    // the end, an equals sign and a semicolon. The saved empty text must come back empty and not
    // as "default".
    const QStringList values = {"780px", "#0000D2", "True", "a, b, c", "  spaced  ", "c:\\", "", "x=y;z"};
    for (const QString& v : values) {
        SettingsStore::save("Quorrel", "User", "Value", v);
        EXPECT_EQ(SettingsStore::get("Quorrel", "User", "Value", "default"), v);
    }
}

TEST(SettingsStore, ValueWrittenByAnotherProcessIsSeenAtOnce) {
    testing_support::UserFolders folders;
    // read first, so any cache of this process would hold the old value
    SettingsStore::save("Quorrel", "User", "GlyphonIsRunning", "True");
    EXPECT_EQ(SettingsStore::get("Quorrel", "User", "GlyphonIsRunning"), QStringLiteral("True"));
    QProcess writer;
    // The names are passed in lower case, so the other process must also hit the entry saved
    // above.
    writer.start(QStringLiteral(SETTINGS_WRITER), {"quorrel", "glyphonisrunning", "False"});
    // The writer has to be done before the next read; a writer that does not start fails here too.
    ASSERT_TRUE(writer.waitForFinished(10000));
    ASSERT_EQ(writer.exitCode(), 0);
    EXPECT_EQ(SettingsStore::get("Quorrel", "User", "GlyphonIsRunning"), QStringLiteral("False"));
}

TEST(SettingsStore, SeveralValuesReadAtOnceAreThoseReadOneByOne) {
    testing_support::UserFolders folders;
    SettingsStore::save("Quorrel", "User", "SelectedGradientIndex", "7");
    SettingsStore::save("Quorrel", "User", "Listed", "a, b, c");
    SettingsStore::save("Quorrel", "User", "Empty", "");
    SettingsStore::save("Quorrel", "Other", "Missing", "elsewhere");
    // The second key differs in case and has spaces around it, yet means the first. "Missing"
    // exists only in section Other and is asked twice, so each default must go with its place in
    // the list and not with the key.
    const QList<QPair<QString, QString>> asked = {{"SelectedGradientIndex", "0"},
                                                  {" selectedgradientindex ", "0"},
                                                  {"Listed", "-"},
                                                  {"Empty", "-"},
                                                  {"Missing", "fallback"},
                                                  {"Missing", ""}};
    const QStringList values = common::settingsValues("QUORREL", " user ", asked);
    // Stops the test on a different length, since the loop reads both lists by the same index.
    ASSERT_EQ(values.size(), asked.size());
    for (qsizetype i = 0; i < asked.size(); ++i)
        EXPECT_EQ(values.at(i), SettingsStore::get("Quorrel", "User", asked.at(i).first, asked.at(i).second))
            << asked.at(i).first.toStdString();
    // The fixed list catches a mistake that get() and settingsValues() might share. "Empty" gives
    // its saved empty text, not "-".
    EXPECT_EQ(values, (QStringList{"7", "7", "a, b, c", "", "fallback", ""}));
    // a value changed since, by this program or another, is seen at once
    SettingsStore::save("Quorrel", "User", "SelectedGradientIndex", "8");
    EXPECT_EQ(common::settingsValues("Quorrel", "User", asked).first(), QStringLiteral("8"));
    QProcess writer;
    writer.start(QStringLiteral(SETTINGS_WRITER), {"quorrel", "selectedgradientindex", "9"});
    ASSERT_TRUE(writer.waitForFinished(10000));
    EXPECT_EQ(common::settingsValues("Quorrel", "User", asked).first(), QStringLiteral("9"));
}
