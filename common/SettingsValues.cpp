#include "common/SettingsValues.h"

#include "common/SettingsStore.h"

#include <QSettings>

namespace common {

QStringList settingsValues(const QString& application, const QString& section,
                           const QList<QPair<QString, QString>>& keysAndDefaults) {
    QSettings s(SettingsStore::filePath(application), QSettings::IniFormat);
    // the names as SettingsStore keeps them: section and key trimmed and folded to lower case
    const QString prefix = section.trimmed().toLower() + QLatin1Char('/');
    QStringList values;
    values.reserve(keysAndDefaults.size());
    for (const auto& [key, fallback] : keysAndDefaults) {
        const QVariant v = s.value(prefix + key.trimmed().toLower());
        if (!v.isValid())
            values << fallback;
        else if (v.typeId() == QMetaType::QStringList) // an unquoted comma in a hand-edited file
            values << v.toStringList().join(QStringLiteral(", "));
        else
            values << v.toString();
    }
    return values;
}

} // namespace common
