#pragma once
#include "common/Dialogs.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace varnel {

// The folder scheme files go to unless the user picked another: "varnel/user/"
// in the suite's user data folder, with its trailing "/".
QString defaultFolder();
// Makes the default folder where it is missing; false when it cannot be made.
bool ensureDefaultFolder();

// The file title proposed in the file dialogs of a first run.
inline const QString DefaultFileTitle = QStringLiteral("default.csc");

// The values the main window remembers between runs: where the last scheme
// file was opened and saved, and the recent-files list of the File menu.
// Paths, folders and titles keep their letter case.
struct VarnelSettings {
    QString LastOpenFileTitle = DefaultFileTitle;
    QString LastSaveFileTitle = DefaultFileTitle;
    QString OpenFolder = defaultFolder(); // with its trailing "/"
    QString SaveFolder = defaultFolder();
    QStringList RecentFiles; // full paths, newest first, at most nine

    // Reads the values from the settings store; a value never stored takes its default.
    void load();
    // Writes every value back in one write of the settings file, the recent
    // files as LastOpen02 to LastOpen10.
    void save() const;

    // After a scheme file was opened: the open folder and title follow the
    // path, and the save folder and title too, so that a later Save writes back
    // to the same file; the path goes on top of the recent files (a path that
    // names no existing file only cleans the list).
    void fileOpened(const QString& path);
    // After a scheme file was saved: the save folder and title follow the path,
    // and the path goes on top of the recent files.
    void fileSaved(const QString& path);

    bool operator==(const VarnelSettings&) const = default;
};

// Where the remembered values live in the settings store.
inline const QString SettingsApplication = QStringLiteral("CSC");
inline const QString SettingsSection = QStringLiteral("User");
// LastOpen02 to LastOpen10: the key of the recent file at index 0 to 8.
QString recentFileKey(int index);

// The requests for the file dialogs of "Open" and "Save": the folder and file
// title last used, scheme files offered first.
common::FileDialogRequest openSchemeRequest(const VarnelSettings& settings);
common::FileDialogRequest saveSchemeRequest(const VarnelSettings& settings);

// The main window's caption: "Varnel ver." with the version, and with a scheme
// file open its title in upper case: "Varnel ver.1.0.0    [ RED.CSC ]".
QString versionCaption();
QString schemeCaption(const QString& fileTitle);

} // namespace varnel
