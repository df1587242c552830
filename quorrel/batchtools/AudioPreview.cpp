/*
 * Recognises audio files by the ending of their names and plays a list of files one at a time.
 * play() opens the first entry; the player's signals or the start timer lead to finishEntry(),
 * which releases the player, tells the listeners and queues advance() for the next file.
 * m_entryOpen lets an entry finish once, while m_running and m_generation decide whether a queued
 * step still counts. Listeners may call stop() from inside a signal, so the state is changed
 * before the signal goes out.
 */
#include "quorrel/batchtools/AudioPreview.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace quorrel {
namespace {

const QLatin1StringView kAudioEndings[] = {
    QLatin1StringView(".mp3"),  QLatin1StringView(".m3u"),  QLatin1StringView(".wav"),
    QLatin1StringView(".cda"),  QLatin1StringView(".ogg"),  QLatin1StringView(".oga"),
    QLatin1StringView(".opus"), QLatin1StringView(".flac"),
};

qsizetype audioEndingLength(const QString& name) {
    for (const QLatin1StringView ending : kAudioEndings) {
        // The name has to be longer than the ending, so a file called just ".mp3" does not count
        // as audio.
        if (name.size() > ending.size() && name.endsWith(ending, Qt::CaseInsensitive))
            return ending.size();
    }
    return 0;
}

} // namespace

bool isAudioFileName(const QString& name) {
    return audioEndingLength(name) > 0;
}

QString audioTitle(const QString& name) {
    if (const qsizetype ending = audioEndingLength(name))
        return name.left(name.size() - ending);
    // A dot at position 0 is kept: ".hidden" stays whole, while "notes.tar.gz" becomes
    // "notes.tar".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

AudioSequence::AudioSequence(QObject* parent) : QObject(parent), m_startWatch(new QTimer(this)) {
    m_startWatch->setSingleShot(true);
    connect(m_startWatch, &QTimer::timeout, this, [this] {
        finishEntry(QStringLiteral("did not start within %1 seconds").arg(m_startLimit / 1000.0));
    });
}

AudioSequence::~AudioSequence() {
    // quietly: nobody listens to the end of a player that goes away
    m_running = false;
    m_entryOpen = false;
    releasePlayer();
}

void AudioSequence::setStartLimit(int milliseconds) {
    m_startLimit = std::max(0, milliseconds);
}

void AudioSequence::play(const QStringList& paths) {
    if (m_running)
        return;
    if (paths.isEmpty()) {
        Q_EMIT sequenceEnded();
        return;
    }
    ++m_generation;
    m_paths = paths;
    m_index = 0;
    m_running = true;
    startEntry();
}

void AudioSequence::stop() {
    if (!m_running)
        return;
    // Cleared before finishEntry(), which would otherwise queue the next entry.
    m_running = false;
    ++m_generation;
    finishEntry(QString());
    Q_EMIT sequenceEnded();
}

void AudioSequence::setVolume(int percent) {
    m_volume = std::clamp(percent, 0, 100);
    if (m_output)
        m_output->setVolume(float(m_volume) / 100.0f);
}

int AudioSequence::volume() const {
    return m_output ? qRound(m_output->volume() * 100.0f) : m_volume;
}

void AudioSequence::startEntry() {
    const int index = m_index;
    const quint64 generation = m_generation;
    const QString path = m_paths.at(index);
    // a fresh player for every file: nothing a failed file left in one reaches the next
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(m_player);
    m_output->setVolume(float(m_volume) / 100.0f);
    m_player->setAudioOutput(m_output);
    m_entryOpen = true;

    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        switch (status) {
        case QMediaPlayer::BufferedMedia:
            markStarted();
            break;
        case QMediaPlayer::EndOfMedia:
            finishEntry(QString());
            break;
        case QMediaPlayer::InvalidMedia: {
            // Read the text first, as finishEntry() sets m_player to null.
            const QString text = m_player->errorString();
            finishEntry(QStringLiteral("cannot be played: ") +
                        (text.isEmpty() ? QStringLiteral("the file is no media the player knows") : text));
            break;
        }
        default:
            break;
        }
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& text) {
        finishEntry(QStringLiteral("cannot be played: ") + text);
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        if (position > 0)
            markStarted();
    });

    Q_EMIT entryStarted(index, path);
    // A listener may have stopped this sequence, or stopped it and started another whose entry is
    // open again; the generation tells the second case apart.
    if (!m_entryOpen || generation != m_generation)
        return; // stopped by a listener
    // The watch starts before the source is set, because setSource() may report a fault at once;
    // finishEntry() then stops the watch and clears m_player, which the test before play()
    // catches.
    m_startWatch->start(m_startLimit);
    m_player->setSource(QUrl::fromLocalFile(path));
    if (m_entryOpen && m_player)
        m_player->play();
}

void AudioSequence::markStarted() {
    m_startWatch->stop();
}

void AudioSequence::finishEntry(const QString& failure) {
    // the player may report one fault twice (an error, then invalid media)
    if (!m_entryOpen)
        return;
    // Closed before the listeners are told, so a stop() from one of them finds no open entry and
    // does not report it again.
    m_entryOpen = false;
    m_startWatch->stop();
    releasePlayer();
    const int index = m_index;
    if (!failure.isEmpty())
        Q_EMIT entryFailed(index, m_paths.at(index), failure);
    Q_EMIT entryDone(index);
    if (m_running) {
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(
            this, [this, generation] { advance(generation); }, Qt::QueuedConnection);
    }
}

void AudioSequence::releasePlayer() {
    if (!m_player)
        return;
    // Disconnect first, or signals caused by stop() would come back into this object. Deletion
    // waits for the event loop because this can run inside one of the player's own signals.
    m_player->disconnect(this);
    m_player->stop();
    m_player->deleteLater();
    m_player = nullptr;
    m_output = nullptr; // a child of the player
}

void AudioSequence::advance(quint64 generation) {
    if (!m_running || generation != m_generation)
        return;
    if (++m_index >= m_paths.size()) {
        m_running = false;
        Q_EMIT sequenceEnded();
        return;
    }
    startEntry();
}

} // namespace quorrel
