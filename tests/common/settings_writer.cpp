// A second program writing into the shared settings store, as Glyphon does.
// usage: settings_writer APPLICATION KEY VALUE
#include "common/SettingsStore.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4)
        return 2;
    common::SettingsStore::save(a[1], QStringLiteral("User"), a[2], a[3]);
    return 0;
}
