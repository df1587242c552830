#include "varnel/ui/ScreenColour.h"

#include "common/Dialogs.h"
#include "common/Services.h"

#include <QDBusAbstractInterface>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");

int component(double fraction) {
    return std::clamp(int(std::lround(fraction * 255.0)), 0, 255);
}

// The portal answers the colour as three fractions (ddd).
std::optional<QColor> colourOf(const QVariant& value) {
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument arg = value.value<QDBusArgument>();
    if (arg.currentType() != QDBusArgument::StructureType)
        return std::nullopt;
    double r = 0;
    double g = 0;
    double b = 0;
    arg.beginStructure();
    arg >> r >> g >> b;
    arg.endStructure();
    return QColor(component(r), component(g), component(b));
}

} // namespace

// One question's request object on the portal. Declaring the D-Bus signal
// here lets Qt deliver it as an ordinary, typed signal.
class PortalRequest : public QDBusAbstractInterface {
    Q_OBJECT
public:
    PortalRequest(const QString& path, const QDBusConnection& bus, QObject* parent)
        : QDBusAbstractInterface(kPortalService, path, "org.freedesktop.portal.Request", bus, parent) {}

Q_SIGNALS:
    void Response(uint response, const QVariantMap& results);
};

ScreenColour::ScreenColour(common::Services& services, QObject* parent)
    : QObject(parent), m_services(services) {}

ScreenColour::ScreenColour(common::Services& services, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_services(services), m_bus(bus) {}

QDBusConnection& ScreenColour::bus() {
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    return *m_bus;
}

bool ScreenColour::canReadScreen() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::optional<QColor> ScreenColour::readPixel(const QPoint& globalPosition) {
    if (!canReadScreen())
        return std::nullopt;
    QScreen* screen = QGuiApplication::screenAt(globalPosition);
    if (!screen)
        return std::nullopt;
    // window 0 is the whole screen, in the screen's own coordinates
    const QPoint local = globalPosition - screen->geometry().topLeft();
    const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if (pixel.isNull())
        return std::nullopt;
    return pixel.pixelColor(0, 0).toRgb();
}

QString ScreenColour::noPickerTitle() {
    return QStringLiteral(" Pipette");
}

QString ScreenColour::noPickerText() {
    return QStringLiteral("This desktop does not let programs read the screen, and no color picker "
                          "service is there to ask.");
}

void ScreenColour::tellNoPicker() {
    m_services.dialogs().inform(common::MsgIcon::Information, noPickerTitle(), noPickerText());
}

void ScreenColour::listenAt(const QString& requestPath) {
    m_requestPath = requestPath;
    m_request = new PortalRequest(requestPath, bus(), this);
    connect(m_request, &PortalRequest::Response, this, &ScreenColour::portalResponse);
}

void ScreenColour::stopListening() {
    if (m_request) {
        // this may run inside the request's own signal
        m_request->disconnect(this);
        m_request->deleteLater();
        m_request = nullptr;
    }
    m_requestPath.clear();
}

void ScreenColour::askDesktopPicker(const QString& parentWindow) {
    if (isAsking())
        return; // one question at a time; the open one still answers
    if (!bus().isConnected()) {
        tellNoPicker();
        return;
    }
    if (!m_portalWatch) {
        // a portal that goes away mid-question will never answer: stop waiting for it
        m_portalWatch =
            new QDBusServiceWatcher(kPortalService, bus(), QDBusServiceWatcher::WatchForUnregistration, this);
        connect(m_portalWatch, &QDBusServiceWatcher::serviceUnregistered, this, [this] { stopListening(); });
    }
    // The portal answers on a request object whose path it derives from our
    // name on the bus and a token of ours; listening there before asking
    // means no answer can slip by.
    const QString token =
        QStringLiteral("varnel%1_%2").arg(QRandomGenerator::global()->generate()).arg(++m_requests);
    QString sender = bus().baseService();
    sender.remove(0, 1).replace(u'.', u'_');
    const QString expected =
        QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    listenAt(expected);

    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenshotInterface,
                                                       QStringLiteral("PickColor"));
    call << parentWindow << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, expected](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            // no portal, or one without a colour picker
            stopListening();
            tellNoPicker();
            return;
        }
        // older portals chose the request path themselves
        const QString path = reply.value().path();
        if (m_requestPath == expected && path != expected) {
            stopListening();
            listenAt(path);
        }
    });
}

void ScreenColour::portalResponse(uint response, const QVariantMap& results) {
    stopListening();
    if (response != 0) // cancelled by the user, or ended otherwise: nothing is picked
        return;
    if (const std::optional<QColor> colour = colourOf(results.value(QStringLiteral("color"))))
        Q_EMIT picked(*colour);
}

} // namespace varnel

#include "ScreenColour.moc"
