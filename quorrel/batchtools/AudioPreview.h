#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QAudioOutput;
class QMediaPlayer;
class QTimer;

// Listening to the audio files of a folder: which names are audio, and a
// player that plays a list of files one after another.
namespace quorrel {

// ".mp3", ".m3u", ".wav", ".cda" and the free formats ".ogg", ".oga", ".opus",
// ".flac"; letter case ignored.
bool isAudioFileName(const QString& name);

// The name without its audio ending ("Song.Opus" gives "Song"); any other name
// loses its last extension, if it has one.
QString audioTitle(const QString& name);

// Plays files one after another, driven only by the player's signals. An entry
// is done when the player reports the end of the media, an error or media it
// cannot play, or when it has not started playing within the start limit; the
// next entry starts from the event loop, never inside the player's own signal.
class AudioSequence : public QObject {
    Q_OBJECT
public:
    explicit AudioSequence(QObject* parent = nullptr);
    ~AudioSequence() override;

    void setStartLimit(int milliseconds); // default 10000
    // Starts the first of `paths`; ignored while a sequence runs. An empty
    // list ends at once (sequenceEnded).
    void play(const QStringList& paths);
    // Stops the current file (entryDone for it) and starts no further one;
    // emits sequenceEnded. Nothing happens when no sequence runs.
    void stop();
    // 0..100 (clamped); applies at once, also to the file that plays.
    void setVolume(int percent);
    // The volume the player plays at now, in percent (the one set when none plays).
    int volume() const;
    bool isPlaying() const { return m_running; }

Q_SIGNALS:
    void entryStarted(int index, const QString& path);
    // reason: "cannot be played: <the player's text>" or "did not start within N seconds"
    void entryFailed(int index, const QString& path, const QString& reason);
    void entryDone(int index); // after entryFailed too
    void sequenceEnded();      // once, at the end or after stop()

private:
    void startEntry();
    void markStarted();
    void finishEntry(const QString& failure);
    void releasePlayer();
    void advance(quint64 generation);

    QStringList m_paths;
    int m_index = -1;
    bool m_running = false;
    bool m_entryOpen = false;
    quint64 m_generation = 0; // a stop or a new sequence makes queued steps of the old one void
    int m_volume = 100;
    int m_startLimit = 10000;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    QTimer* m_startWatch = nullptr;
};

} // namespace quorrel
