/*
 * Checks which file names count as audio and what title they get, then plays generated wave files
 * through an AudioSequence and compares the signals it sends. The playback tests connect their
 * spies before calling play(), since some signals are sent inside that call and would otherwise be
 * missed. Entries are identified by their index in the list, so the order of recorded indexes
 * shows the path through the list.
 */
#include "quorrel/batchtools/AudioPreview.h"
#include "tests/support/TestEnvironment.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace quorrel;
using testing_support::waveBytes;
using testing_support::writeFile;

namespace {

// Spies on every signal of a sequence.
struct Spies {
    // A spy records only what is emitted after it is built, so create this before play() and keep
    // the sequence alive while it is in use.
    explicit Spies(AudioSequence& s)
        : started(&s, &AudioSequence::entryStarted), failed(&s, &AudioSequence::entryFailed),
          done(&s, &AudioSequence::entryDone), ended(&s, &AudioSequence::sequenceEnded) {}
    QSignalSpy started, failed, done, ended;

    // Runs the event loop until sequenceEnded has been seen or 30 seconds have passed. The count
    // is never reset, so after a first end it returns true at once.
    bool waitForEnd() {
        return QTest::qWaitFor([this] { return ended.count() > 0; }, 30000);
    }
    // Reads the first argument of each recorded signal, so it suits only the entry signals, which
    // carry the index there.
    QList<int> indexes(const QSignalSpy& spy) const {
        QList<int> r;
        for (const QList<QVariant>& args : spy)
            r.append(args.at(0).toInt());
        return r;
    }
};

// Every test gets its own temporary directory, removed with the fixture after the sequence local
// to the test body is gone.
class AudioPreviewTest : public ::testing::Test {
protected:
    QString wave(const QString& name, int milliseconds) {
        const QString path = m_dir.filePath(name);
        writeFile(path, waveBytes(milliseconds));
        return path;
    }
    QTemporaryDir m_dir;
};

} // namespace

// Only the last suffix decides, in any letter case: "a.b.Wav" is audio titled "a.b", while
// "song.mp3.txt" is not audio and becomes "song.mp3". A name that is nothing but a suffix, like
// ".mp3", is not audio and keeps its full text as title.
TEST(AudioNames, Endings) {
    const struct {
        const char* name;
        bool audio;
        const char* title;
    } rows[] = {
        {"song.mp3", true, "song"},      {"list.m3u", true, "list"},
        {"Take 2.wav", true, "Take 2"},  {"Track01.cda", true, "Track01"},
        {"tune.ogg", true, "tune"},      {"tune.oga", true, "tune"},
        {"voice.opus", true, "voice"},   {"Album.FLAC", true, "Album"},
        {"LOUD.MP3", true, "LOUD"},      {"a.b.Wav", true, "a.b"},
        {"photo.jpg", false, "photo"},   {"mp3", false, "mp3"},
        {".mp3", false, ".mp3"},         {"song.mp3.txt", false, "song.mp3"},
        {"song_mp3", false, "song_mp3"}, {"flac", false, "flac"},
    };
    for (const auto& row : rows) {
        const QString name = QString::fromUtf8(row.name);
        EXPECT_EQ(isAudioFileName(name), row.audio) << row.name;
        EXPECT_EQ(audioTitle(name), QString::fromUtf8(row.title)) << row.name;
    }
}

TEST_F(AudioPreviewTest, AShortWavePlaysToTheEnd) {
    const QString path = wave("tone.wav", 300);
    AudioSequence sequence;
    Spies spies(sequence);
    sequence.play({path});
    // No events have been processed yet, so play() itself must set the playing state.
    EXPECT_TRUE(sequence.isPlaying());
    ASSERT_TRUE(spies.waitForEnd());
    EXPECT_FALSE(sequence.isPlaying());
    ASSERT_EQ(spies.started.count(), 1);
    EXPECT_EQ(spies.started.at(0).at(0).toInt(), 0);
    EXPECT_EQ(spies.started.at(0).at(1).toString(), path);
    EXPECT_EQ(spies.failed.count(), 0)
        << (spies.failed.isEmpty() ? std::string() : spies.failed.at(0).at(2).toString().toStdString());
    EXPECT_EQ(spies.indexes(spies.done), QList<int>{0});
    EXPECT_EQ(spies.ended.count(), 1);
}

TEST_F(AudioPreviewTest, ABrokenFileFailsAndTheNextOnePlays) {
    const QString broken = m_dir.filePath("broken.wav");
    // The file exists but has no wave header, so the failure comes from its content and not from a
    // missing path.
    writeFile(broken, QByteArray(4000, 'x'));
    const QString good = wave("tone.wav", 300);
    AudioSequence sequence;
    Spies spies(sequence);
    sequence.play({broken, good});
    ASSERT_TRUE(spies.waitForEnd());
    ASSERT_EQ(spies.failed.count(), 1);
    EXPECT_EQ(spies.failed.at(0).at(0).toInt(), 0);
    EXPECT_EQ(spies.failed.at(0).at(1).toString(), broken);
    const QString reason = spies.failed.at(0).at(2).toString();
    EXPECT_TRUE(reason.startsWith("cannot be played: ")) << reason.toStdString();
    // Some detail must follow the fixed prefix.
    EXPECT_GT(reason.size(), QString("cannot be played: ").size()) << reason.toStdString();
    EXPECT_EQ(spies.indexes(spies.started), (QList<int>{0, 1}));
    // A failed entry is also started and done, so index 0 appears in all three lists.
    EXPECT_EQ(spies.indexes(spies.done), (QList<int>{0, 1}));
    EXPECT_EQ(spies.ended.count(), 1);
    EXPECT_FALSE(sequence.isPlaying());
}

TEST_F(AudioPreviewTest, AFileThatStartedIsNotCutOffByTheStartLimit) {
    // the limit is over long before the file is
    const QString path = wave("long.wav", 5000);
    AudioSequence sequence;
    // With a 5000 ms file, the limit runs out about 2 seconds before the end, while the entry is
    // still playing.
    sequence.setStartLimit(3000);
    Spies spies(sequence);
    sequence.play({path});
    ASSERT_TRUE(spies.waitForEnd());
    EXPECT_EQ(spies.failed.count(), 0)
        << (spies.failed.isEmpty() ? std::string() : spies.failed.at(0).at(2).toString().toStdString());
    EXPECT_EQ(spies.indexes(spies.done), QList<int>{0});
}

TEST_F(AudioPreviewTest, StopDuringTheSecondStartsNoThird) {
    const QString first = wave("first.wav", 300);
    const QString second = wave("second.wav", 20000);
    const QString third = wave("third.wav", 300);
    AudioSequence sequence;
    Spies spies(sequence);
    sequence.play({first, second, third});
    // The second file lasts 20 seconds, so it is still playing when stop() is called.
    ASSERT_TRUE(QTest::qWaitFor([&] { return spies.started.count() == 2; }, 30000));
    // a new list while one plays is ignored
    sequence.play({third});
    sequence.stop();
    EXPECT_FALSE(sequence.isPlaying());
    // Nothing runs the event loop after stop(), so entryDone for the interrupted entry and
    // sequenceEnded must both be sent within that call.
    EXPECT_EQ(spies.ended.count(), 1);
    EXPECT_EQ(spies.indexes(spies.done), (QList<int>{0, 1}));
    // give a wrongly queued third entry every chance to start
    QTest::qWait(500);
    EXPECT_EQ(spies.indexes(spies.started), (QList<int>{0, 1}));
    EXPECT_EQ(spies.ended.count(), 1);
    EXPECT_EQ(spies.failed.count(), 0);
    // stopping again changes nothing
    sequence.stop();
    EXPECT_EQ(spies.ended.count(), 1);
}

TEST_F(AudioPreviewTest, VolumeReachesThePlayerAtOnce) {
    const QString path = wave("long.wav", 20000);
    AudioSequence sequence;
    Spies spies(sequence);
    sequence.setVolume(40);
    sequence.play({path});
    // There is no wait here: entryStarted for the first entry has to be emitted inside play().
    ASSERT_EQ(spies.started.count(), 1);
    EXPECT_EQ(sequence.volume(), 40);
    // Values are clamped to 0 through 100, so 150 reads back as 100 and -5 as 0. The last pair
    // leaves 75, which the check after stop() relies on.
    for (const auto& [set, heard] :
         {std::pair{30, 30}, std::pair{150, 100}, std::pair{-5, 0}, std::pair{75, 75}}) {
        sequence.setVolume(set);
        EXPECT_EQ(sequence.volume(), heard) << set;
    }
    sequence.stop();
    EXPECT_EQ(sequence.volume(), 75);
    EXPECT_EQ(spies.failed.count(), 0);
}

TEST_F(AudioPreviewTest, AnEmptyListEndsAtOnce) {
    AudioSequence sequence;
    Spies spies(sequence);
    // With nothing to play, sequenceEnded is emitted inside play() itself, so no wait is needed.
    sequence.play({});
    EXPECT_EQ(spies.ended.count(), 1);
    EXPECT_EQ(spies.started.count(), 0);
    EXPECT_FALSE(sequence.isPlaying());
}
