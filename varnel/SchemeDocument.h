#pragma once
#include "varnel/ColorScheme.h"
#include "varnel/VarnelSettings.h"

#include <QString>
#include <QStringList>

namespace varnel {

// The open scheme with what belongs to it: the unsaved-changes flag, the
// folders and titles of the last open and save, the recent files and the
// caption they give the main window. The remembered values go to the settings
// store as soon as an open, a save or a cleaning of the list changes them, so
// a run that ends without a clean exit keeps them too.
class SchemeDocument {
public:
    explicit SchemeDocument(VarnelSettings remembered = storedSettings());
    // the remembered values as the settings store has them
    static VarnelSettings storedSettings();

    ColorScheme& scheme() { return m_scheme; }
    const ColorScheme& scheme() const { return m_scheme; }
    bool unsaved() const { return m_unsaved; }
    void setUnsaved(bool unsaved = true) { m_unsaved = unsaved; }

    VarnelSettings& remembered() { return m_remembered; }
    const VarnelSettings& remembered() const { return m_remembered; }
    QStringList recentFiles() const;

    // "Varnel ver.X.Y.Z", and once a file was opened or saved
    // "    [ TITLE ]" behind it.
    QString caption() const;

    struct Outcome {
        bool ok = false;
        QString message; // for the user when !ok
    };
    // Reads the file into the scheme. A file that cannot be read or is damaged
    // leaves the open scheme, its flag and the folders as they were.
    Outcome open(const QString& path);
    // Writes the scheme to the file atomically; the flag is cleared only when
    // the whole file was written.
    Outcome save(const QString& path);

    // Where "Save" writes and where a start looks for the last scheme.
    QString savePath() const;
    QString lastOpenPath() const;

    // Cleans the recent list (files that are gone drop out).
    void cleanRecentFiles();

    // Writes the remembered values when they differ from what was written last.
    void keepRemembered();

private:
    ColorScheme m_scheme;
    bool m_unsaved = false;
    VarnelSettings m_remembered;
    VarnelSettings m_written; // as the settings store has them
    QString m_titleShown;
};

} // namespace varnel
