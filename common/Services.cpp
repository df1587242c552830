/*
 * Lets an installed function or value stand in for the real process launcher, application folder
 * and system volume list, which answer when nothing was set. Without a yield function nothing
 * runs; without dialogs the program ends.
 */
#include "common/Services.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtGlobal>

namespace common {

Services::Services(Dialogs* dialogs) : m_dialogs(dialogs) {}

bool Services::startProgram(const QString& program, const QStringList& arguments, qint64* pid) const {
    if (m_startProgram)
        return m_startProgram(program, arguments, pid);
    // The empty string leaves the new process in this program's working directory.
    return QProcess::startDetached(program, arguments, QString(), pid);
}

Dialogs& Services::dialogs() const {
    if (!m_dialogs)
        qFatal("No dialogs were installed: a message box cannot be shown.");
    return *m_dialogs;
}

void Services::letEventsRun() const {
    if (m_yield)
        m_yield();
}

QString Services::programFolder() const {
    return m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
}

QList<platform::Volume> Services::volumes() const {
    return m_volumes ? m_volumes() : platform::systemVolumes();
}

} // namespace common
