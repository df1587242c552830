/*
 * Keeps text values in one INI file per application. Every call opens its own QSettings on the
 * path from filePath(), so nothing is held here between calls. Reads and writes build the entry
 * name with the same function, which is what makes them meet.
 */
#include "common/SettingsStore.h"

#include "common/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace common {
namespace {

// Section " Main " and key "Width" give "main/width".
QString entryName(const QString& section, const QString& key) {
    // QSettings keys are case-sensitive on Linux: store them folded.
    return section.trimmed().toLower() + QLatin1Char('/') + key.trimmed().toLower();
}

QString valueText(const QVariant& v) {
    // A hand-edited file may hold an unquoted comma, which QSettings reads as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

} // namespace

QString SettingsStore::filePath(const QString& application) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QLatin1Char('/') + platform::kSuiteFolder + QLatin1Char('/') +
           application.trimmed().toLower() + QStringLiteral(".ini");
}

QString SettingsStore::get(const QString& application, const QString& section, const QString& key,
                           const QString& defaultValue) {
    QSettings s(filePath(application), QSettings::IniFormat);
    const QVariant v = s.value(entryName(section, key));
    // An entry stored as empty text is still valid, so it comes back empty; the default stands in
    // only for an entry that does not exist.
    return v.isValid() ? valueText(v) : defaultValue;
}

bool SettingsStore::contains(const QString& application, const QString& section, const QString& key) {
    QSettings s(filePath(application), QSettings::IniFormat);
    return s.contains(entryName(section, key));
}

void SettingsStore::save(const QString& application, const QString& section, const QString& key,
                         const QString& value) {
    // A list of one pair, so that single and grouped writes take the same path.
    saveAll(application, section, {{key, value}});
}

void SettingsStore::saveAll(const QString& application, const QString& section,
                            const QList<QPair<QString, QString>>& keysAndValues) {
    QDir().mkpath(QFileInfo(filePath(application)).absolutePath());
    QSettings s(filePath(application), QSettings::IniFormat);
    s.setAtomicSyncRequired(true); // the default, and what every file here relies on
    for (const auto& [key, value] : keysAndValues)
        s.setValue(entryName(section, key), value);
    // Writes all the values set above at once and merges in what other programs have changed in
    // the file meanwhile.
    s.sync();
}

} // namespace common
