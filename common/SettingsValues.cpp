#include "common/SettingsValues.h"

#include "common/FileCache.h"
#include "common/LastMade.h"
#include "common/SettingsStore.h"

#include <QSettings>
#include <tuple>

namespace common {

namespace {

QStringList readValues(const QString& file, const QString& section,
                       const QList<QPair<QString, QString>>& keysAndDefaults) {
    QSettings s(file, QSettings::IniFormat);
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

} // namespace

QStringList settingsValues(const QString& application, const QString& section,
                           const QList<QPair<QString, QString>>& keysAndDefaults) {
    const QString file = SettingsStore::filePath(application);
    // the file as it is now (read again only when it changed): the same bytes as at the
    // last call give the same values
    QByteArray bytes;
    if (!filecache::readBytes(file, bytes))
        return readValues(file, section, keysAndDefaults);
    using Asked = std::tuple<QString, QByteArray, QString, QList<QPair<QString, QString>>>;
    static LastMade<Asked, QStringList> made;
    return made(Asked{file, bytes, section, keysAndDefaults},
                [](const Asked& a) { return readValues(std::get<0>(a), std::get<2>(a), std::get<3>(a)); });
}

} // namespace common
