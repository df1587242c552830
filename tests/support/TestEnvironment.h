#pragma once
#include "common/ScriptedDialogs.h"
#include "common/Services.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class QWidget;
#include <functional>
#include <memory>
#include <ostream>

// Readable QString and QByteArray values in test failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"' << (b.size() > 400 ? b.left(400).toStdString() + "..." : b.toStdString()) << '"';
}
QT_END_NAMESPACE

namespace testing_support {

// Points HOME and the XDG config, cache and data folders at a fresh temporary
// folder for as long as it lives, so that nothing a test does reaches the
// real user's files.
class UserFolders {
public:
    UserFolders();
    ~UserFolders();
    QString root() const { return m_dir.path(); }
    QString home() const { return m_dir.path() + QStringLiteral("/home"); }
    // A file's bytes (empty when it cannot be read).
    static QByteArray readAll(const QString& path);

private:
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_saved;
};

// Scripted dialogs and the services a test hands to its state and windows:
// events run when logic lets them, and no browser or editor is started unless
// the test sets an opener. On destruction the test fails for every message
// that was not expected and for every expected one that never came.
class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    common::ScriptedDialogs& operator*() { return m_dialogs; }
    common::ScriptedDialogs* operator->() { return &m_dialogs; }
    common::Services& services() { return m_services; }
    // checks now and starts over
    void verify();

private:
    common::ScriptedDialogs m_dialogs;
    common::Services m_services;
};

// Writes a file of the given bytes, making its folder.
void writeFile(const QString& path, const QByteArray& bytes = QByteArray());

// A mono 16-bit PCM wave file of a soft tone lasting `milliseconds`.
QByteArray waveBytes(int milliseconds);

// The build's bin folder, where the test programs run beside the programs and templates.
QString binFolder();

// Runs `act` on the modal window that the next step opens, as soon as it shows
// (polled by a timer, so the test never sleeps; fails when none opens in 5 s).
void whenModalOpens(std::function<void(QWidget*)> act);

} // namespace testing_support
