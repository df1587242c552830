#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace common {

// Several entries of one section of the store (SettingsStore) read with one
// look at its file: for each key, the stored value or its default, in the
// order asked for. The same answers as SettingsStore::get for each key; a
// file that holds the same bytes as at the last call is not parsed again.
QStringList settingsValues(const QString& application, const QString& section,
                           const QList<QPair<QString, QString>>& keysAndDefaults);

} // namespace common
