/*
 * Opens and saves the scheme held in memory and keeps title, unsaved flag and remembered settings
 * in step with the outcome. These change after a successful read or write, and keepRemembered then
 * stores the settings if they differ. A failed open changes nothing but the recent list.
 */
#include "varnel/SchemeDocument.h"

#include "varnel/RecentFiles.h"
#include "varnel/SchemeFile.h"

namespace varnel {

// m_written copies m_remembered, so m_remembered must stay declared first in the class.
SchemeDocument::SchemeDocument(VarnelSettings remembered)
    : m_remembered(std::move(remembered)), m_written(m_remembered) {}

VarnelSettings SchemeDocument::storedSettings() {
    VarnelSettings settings;
    settings.load();
    return settings;
}

QStringList SchemeDocument::recentFiles() const {
    return m_remembered.RecentFiles;
}

QString SchemeDocument::caption() const {
    return m_titleShown.isEmpty() ? versionCaption() : schemeCaption(m_titleShown);
}

SchemeDocument::Outcome SchemeDocument::open(const QString& path) {
    SchemeFileRead read = FileOpen(path);
    if (!read.ok()) {
        // The file may be gone, in which case its entry drops out now.
        cleanRecentFiles();
        return {false, read.message};
    }
    m_scheme = std::move(*read.scheme);
    m_remembered.fileOpened(path);
    keepRemembered();
    m_titleShown = fileTitle(path);
    m_unsaved = false;
    return {true, {}};
}

SchemeDocument::Outcome SchemeDocument::save(const QString& path) {
    // An empty path fails without a message, so a caller has nothing to show.
    if (path.isEmpty())
        return {false, {}};
    const SchemeFileSave saved = FileSave(path, m_scheme);
    if (!saved.ok)
        return {false, saved.message};
    m_unsaved = false;
    m_remembered.fileSaved(path);
    keepRemembered();
    m_titleShown = fileTitle(path);
    return {true, {}};
}

QString SchemeDocument::savePath() const {
    return m_remembered.SaveFolder + m_remembered.LastSaveFileTitle;
}

QString SchemeDocument::lastOpenPath() const {
    return m_remembered.OpenFolder + m_remembered.LastOpenFileTitle;
}

void SchemeDocument::cleanRecentFiles() {
    m_remembered.RecentFiles = addToLastOpened(m_remembered.RecentFiles, QString());
    keepRemembered();
}

void SchemeDocument::keepRemembered() {
    if (m_remembered == m_written)
        return;
    m_remembered.save();
    // Without this copy the next call would see the same difference and write again.
    m_written = m_remembered;
}

} // namespace varnel
