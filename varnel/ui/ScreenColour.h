#pragma once
#include <QColor>
#include <QDBusConnection>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QVariantMap>
#include <optional>

class QDBusServiceWatcher;

namespace common {
class Services;
}

namespace varnel {

class PortalRequest;

// Reads colours off the screen. Where the platform lets a program read the
// screen (X11, and the offscreen platform of the tests) one pixel is grabbed
// directly; a Wayland desktop lets no program do that, so there the desktop
// portal's colour picker is asked, and its answer comes later as picked().
class ScreenColour : public QObject {
    Q_OBJECT
public:
    // The portal is looked for on the session bus, reached only when asked.
    explicit ScreenColour(common::Services& services, QObject* parent = nullptr);
    // ... or on the given bus.
    ScreenColour(common::Services& services, const QDBusConnection& bus, QObject* parent = nullptr);

    // Whether this platform lets a program read screen pixels (not under Wayland).
    static bool canReadScreen();
    // The colour of the screen pixel at a global point, or nothing when it
    // cannot be read (no screen there, or a platform that forbids it).
    static std::optional<QColor> readPixel(const QPoint& globalPosition);

    // Asks the desktop's colour picker once. The colour comes as picked(); a
    // cancelled pick brings nothing. When no picker answers, the user is told
    // through the dialogs and nothing else happens.
    void askDesktopPicker(const QString& parentWindow = QString());
    bool isAsking() const { return !m_requestPath.isEmpty(); }

    // What the dialogs show when the desktop has no picker.
    static QString noPickerTitle();
    static QString noPickerText();

Q_SIGNALS:
    void picked(const QColor& colour);

private:
    void portalResponse(uint response, const QVariantMap& results);
    void listenAt(const QString& requestPath);
    void stopListening();
    void tellNoPicker();

    common::Services& m_services;
    QDBusConnection& bus();

    std::optional<QDBusConnection> m_bus;
    QDBusServiceWatcher* m_portalWatch = nullptr;
    PortalRequest* m_request = nullptr;
    QString m_requestPath;
    int m_requests = 0;
};

} // namespace varnel
