#pragma once
#include "common/Platform.h"
#include "common/StatusLine.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

namespace common {
class Dialogs;

// What a program hands to its state and its windows: the dialogs, the status
// line, "let pending events run", the launchers of outside programs and the
// facts of the platform. Each program's main() makes one, each test fixture
// its own; nothing of it is process-wide.
class Services {
public:
    explicit Services(Dialogs* dialogs = nullptr);
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The dialogs in use. A program that installed none stops here with a
    // message, in every build, instead of running on without its boxes.
    Dialogs& dialogs() const;
    void setDialogs(Dialogs* dialogs) { m_dialogs = dialogs; }

    StatusLine& status() { return m_status; }

    // "Let pending events run": the programs process events, logic tests do nothing.
    void letEventsRun() const;
    void setYield(std::function<void()> yield) { m_yield = std::move(yield); }

    // Launchers; each says whether something could be started. Unset, the
    // browser and the editor open nothing; a program is started detached, so
    // that it outlives the program that started it. `pid`, when given, gets the
    // started process's id (for a ProcessWatch).
    using AddressOpener = std::function<bool(const QString& address)>;
    using EditorOpener = std::function<bool(const QString& file, const QString& language)>;
    using ProgramStarter =
        std::function<bool(const QString& program, const QStringList& arguments, qint64* pid)>;
    bool openAddress(const QString& address) const { return m_openAddress && m_openAddress(address); }
    bool openInEditor(const QString& file, const QString& language) const {
        return m_openInEditor && m_openInEditor(file, language);
    }
    bool startProgram(const QString& program, const QStringList& arguments, qint64* pid = nullptr) const;
    void setAddressOpener(AddressOpener opener) { m_openAddress = std::move(opener); }
    void setEditorOpener(EditorOpener opener) { m_openInEditor = std::move(opener); }
    void setProgramStarter(ProgramStarter starter) { m_startProgram = std::move(starter); }

    // The folder of the running program (its companion programs sit beside it), unless set.
    QString programFolder() const;
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }
    // The folder of the shipped templates and manual, found from the program's
    // folder (platform::dataFolder): beside it in a build, in share/ when installed.
    QString dataFolder() const { return platform::dataFolder(programFolder()); }

    // The volumes a user can work on: the system's unless a provider is set.
    QList<platform::Volume> volumes() const;
    void setVolumeProvider(std::function<QList<platform::Volume>()> provider) {
        m_volumes = std::move(provider);
    }
    platform::Volume volumeOf(const QString& path) const { return platform::volumeOf(path, volumes()); }

    // The screen area windows are laid out on; invalid (the default) means the primary screen's.
    QRect screenArea() const { return m_screenArea; }
    void setScreenArea(const QRect& area) { m_screenArea = area; }

private:
    Dialogs* m_dialogs = nullptr;
    StatusLine m_status;
    std::function<void()> m_yield;
    AddressOpener m_openAddress;
    EditorOpener m_openInEditor;
    ProgramStarter m_startProgram;
    QString m_programFolder;
    std::function<QList<platform::Volume>()> m_volumes;
    QRect m_screenArea;
};

} // namespace common
