#pragma once
#include <QList>
#include <QPair>
#include <QString>

namespace common {

// The per-user key/value store that the three programs share. An entry is
// addressed by application, section and key; every value is text. Application
// names, sections and keys are compared without regard to case. Every call
// goes to the file, so a value one program writes is seen by another at once.
// The file is replaced whole on every write (QSettings writes a new copy and
// renames it over the old one), so a killed program never leaves half a file.
class SettingsStore {
public:
    static QString get(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue = QString());
    static void save(const QString& application, const QString& section, const QString& key,
                     const QString& value);
    // Several entries of one section in one write of the file: a program killed
    // meanwhile leaves all of them as they were or all of them new.
    static void saveAll(const QString& application, const QString& section,
                        const QList<QPair<QString, QString>>& keysAndValues);
    // true when the entry exists
    static bool contains(const QString& application, const QString& section, const QString& key);

    // The file behind an application's entries (in the user's config folder).
    static QString filePath(const QString& application);
};

} // namespace common
