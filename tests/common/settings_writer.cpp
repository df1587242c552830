// A second program writing into the shared settings store, as Glyphon does.
// usage: settings_writer APPLICATION KEY VALUE, or settings_writer --get APPLICATION KEY
#include "common/SettingsStore.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 4 && a[1] == "--get") {
        std::printf("%s",
                    qPrintable(common::SettingsStore::get(a[2], QStringLiteral("User"), a[3], "<none>")));
        return 0;
    }
    if (a.size() != 4)
        return 2;
    common::SettingsStore::save(a[1], QStringLiteral("User"), a[2], a[3]);
    return 0;
}
