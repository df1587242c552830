/*
 * Carries the main window's remembered values to and from the settings store, and turns them into
 * file dialog requests and window captions. Loading reads each value with a default behind it;
 * opening or saving a scheme changes the values in memory, and nothing reaches the store until
 * save() runs. Both directions build the keys of the recent files with recentFileKey(), so they
 * agree on where an entry lies.
 */
#include "varnel/VarnelSettings.h"

#include "common/FileUtils.h"
#include "common/Platform.h"
#include "common/SettingsStore.h"
#include "varnel/RecentFiles.h"

#include <QDir>

namespace varnel {

namespace {

const QString SchemeFilter = QStringLiteral("Color scheme (*.csc)");

QString stored(const QString& key, const QString& defaultValue) {
    return common::SettingsStore::get(SettingsApplication, SettingsSection, key, defaultValue);
}

// A stored folder is used with a file title behind it: it must end in "/".
QString storedFolder(const QString& key) {
    // An empty text stands for a folder that was never stored or was stored empty; both take the
    // default.
    const QString folder = stored(key, QString());
    return folder.isEmpty() ? defaultFolder() : common::withSlash(folder);
}

common::FileDialogRequest schemeRequest(const QString& title, const QString& folder,
                                        const QString& fileTitle) {
    common::FileDialogRequest request;
    request.title = title;
    request.folder = folder;
    request.proposedName = fileTitle;
    // Scheme files are the second entry of the list, so selectedFilter repeats that entry's exact
    // text to have it chosen at the start.
    request.filter = QStringLiteral("All files (*);;") + SchemeFilter;
    request.selectedFilter = SchemeFilter;
    request.defaultSuffix = QStringLiteral("csc");
    request.confirmOverwrite = true;
    return request;
}

} // namespace

QString defaultFolder() {
    return common::platform::userDataFolder() + QStringLiteral("/varnel/user/");
}

bool ensureDefaultFolder() {
    // mkpath also makes missing parent folders and returns true for a folder that is already
    // there, so the call can be repeated.
    return QDir().mkpath(defaultFolder());
}

QString recentFileKey(int index) {
    // Index 0 gives 0 + 2, padded to "02"; index 8 gives "10". Another offset or width would lose
    // the lists already stored.
    return QStringLiteral("LastOpen%1").arg(index + 2, 2, 10, QLatin1Char('0'));
}

void VarnelSettings::load() {
    LastOpenFileTitle = stored(QStringLiteral("LastOpenFileTitle"), DefaultFileTitle);
    LastSaveFileTitle = stored(QStringLiteral("LastSaveFileTitle"), DefaultFileTitle);
    OpenFolder = storedFolder(QStringLiteral("OpenFolder"));
    SaveFolder = storedFolder(QStringLiteral("SaveFolder"));
    // Emptied first, so that a second load does not append to the list of the first.
    RecentFiles.clear();
    for (int i = 0; i < RecentFilesMax; ++i) {
        // Empty slots are skipped, so the list has no gaps even when a slot in the middle is
        // empty.
        const QString path = stored(recentFileKey(i), QString());
        if (!path.isEmpty())
            RecentFiles.append(path);
    }
}

void VarnelSettings::save() const {
    // one write: the recent list and the folders never disagree after a kill
    QList<QPair<QString, QString>> values = {{QStringLiteral("LastOpenFileTitle"), LastOpenFileTitle},
                                             {QStringLiteral("LastSaveFileTitle"), LastSaveFileTitle},
                                             {QStringLiteral("OpenFolder"), OpenFolder},
                                             {QStringLiteral("SaveFolder"), SaveFolder}};
    // All slots are written: value(i) is empty past the end of the list. With three files,
    // LastOpen05 to LastOpen10 are overwritten with empty texts, and older entries cannot come
    // back at the next load.
    for (int i = 0; i < RecentFilesMax; ++i)
        values.append({recentFileKey(i), RecentFiles.value(i)});
    common::SettingsStore::saveAll(SettingsApplication, SettingsSection, values);
}

void VarnelSettings::fileOpened(const QString& path) {
    OpenFolder = folderPart(path);
    LastOpenFileTitle = fileTitle(path);
    // Copied from the two values set just above, so those assignments have to come first.
    SaveFolder = OpenFolder;
    LastSaveFileTitle = LastOpenFileTitle;
    RecentFiles = addToLastOpened(RecentFiles, path);
}

void VarnelSettings::fileSaved(const QString& path) {
    // The open folder and title stay as they are, so the next Open dialog starts where the last
    // file was opened.
    SaveFolder = folderPart(path);
    LastSaveFileTitle = fileTitle(path);
    RecentFiles = addToLastOpened(RecentFiles, path);
}

common::FileDialogRequest openSchemeRequest(const VarnelSettings& settings) {
    common::FileDialogRequest request =
        schemeRequest(QStringLiteral("Open Color Scheme"), settings.OpenFolder, settings.LastOpenFileTitle);
    request.multiple = false;
    return request;
}

common::FileDialogRequest saveSchemeRequest(const VarnelSettings& settings) {
    return schemeRequest(QStringLiteral("Save Color Scheme"), settings.SaveFolder,
                         settings.LastSaveFileTitle);
}

QString versionCaption() {
    return QStringLiteral("Varnel ver.") + QStringLiteral(QUORREL_VERSION);
}

QString schemeCaption(const QString& fileTitle) {
    return versionCaption() + QStringLiteral("    [ ") + fileTitle.toUpper() + QStringLiteral(" ]");
}

} // namespace varnel
