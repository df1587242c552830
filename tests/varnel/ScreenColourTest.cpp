/*
 * Tests how ScreenColour asks the desktop portal for a colour, over real D-Bus traffic on a
 * private bus. Each fixture test starts its own dbus-daemon and connects the client under test to
 * it; tests that need a portal add a fake one on a second connection, so calls and answers do
 * cross the bus. The answer to a request comes later as a signal, so the tests set the fake's
 * fields first, ask, and then run the event loop until a signal or a condition arrives. Two tests
 * cover a bus without a portal and no bus at all, where a scripted dialog must appear.
 */
#include "varnel/ui/ScreenColour.h"
#include "tests/support/TestEnvironment.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using varnel::ScreenColour;

namespace {

// A desktop portal's colour picker of our own on a private bus: it answers
// every request with the colour, or the response code, it was given.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    // A QDBusConnection is a handle, so this copy speaks for the same connection as the fixture's
    // portalSide.
    explicit FakePortal(QDBusConnection bus) : m_bus(std::move(bus)) {}
    // The portal's response code: 0 brings the colour, and 1 is a pick the user cancelled.
    uint response = 0;
    bool silent = false; // never answers, as while the user still picks
    double red = 0, green = 0, blue = 0;
    QString lastParent;
    int requests = 0;

public Q_SLOTS:
    // QtDBus fills in the trailing QDBusMessage itself; it is no argument of the D-Bus call. The
    // returned path is the immediate reply, and the colour follows in a Response signal sent from
    // that path.
    QDBusObjectPath PickColor(const QString& parentWindow, const QVariantMap& options,
                              const QDBusMessage& message) {
        ++requests;
        lastParent = parentWindow;
        // The request path is built from the caller's unique name and its token, as the client can
        // work it out too. A name like ":1.5" loses its colon and becomes "1_5", because an object
        // path allows no dots.
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        // the answer follows the reply, as the user picks later
        QTimer::singleShot(0, this, [this, path] {
            // The fields are read when the timer fires, not when the call came in. A silent portal
            // has already replied with the path by then and merely sends no Response.
            if (silent)
                return;
            QDBusMessage signal = QDBusMessage::createSignal(
                path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            // The colour travels as a structure of three doubles from 0 to 1 inside a variant, so
            // 0.2 for red is to arrive as 0.2 × 255 = 51.
            QDBusArgument colour;
            colour.beginStructure();
            colour << red << green << blue;
            colour.endStructure();
            signal << response << QVariantMap{{QStringLiteral("color"), QVariant::fromValue(colour)}};
            m_bus.send(signal);
        });
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection m_bus;
};

// A bus of its own for each test, so the real desktop is never asked.
class PrivateBus {
public:
    PrivateBus() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        // With --nofork the daemon stays the child process, so the destructor's kill reaches it.
        // The address it chose is printed on standard output, descriptor 1.
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(10000))
            return;
        QByteArray line;
        // The address may come in pieces, so reading goes on until the line end, or until nothing
        // more comes within ten seconds.
        while (!line.contains('\n') && m_daemon.waitForReadyRead(10000))
            line += m_daemon.readAllStandardOutput();
        m_address = QString::fromUtf8(line).trimmed();
    }
    ~PrivateBus() {
        // Qt keeps connections by name. Without this the next test's "client" would get back the
        // old connection, to a daemon that is gone.
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    // The address stays empty if the program is not found, does not start or prints nothing, so
    // this one check covers the whole start.
    bool running() const { return !m_address.isEmpty(); }
    QDBusConnection connect(const QString& name) {
        m_names << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

class ScreenColourTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so client is never used while it
        // is null.
        if (!bus.running())
            GTEST_SKIP() << "dbus-daemon is not installed";
        client = std::make_unique<QDBusConnection>(bus.connect(QStringLiteral("client")));
        ASSERT_TRUE(client->isConnected());
    }
    // registers the fake portal under the desktop portal's name
    FakePortal* startPortal() {
        QDBusConnection side = bus.connect(QStringLiteral("portal"));
        portalSide = std::make_unique<QDBusConnection>(side);
        portal = std::make_unique<FakePortal>(side);
        // These are EXPECT and not ASSERT because ASSERT returns without a value, which a function
        // returning a pointer cannot do.
        EXPECT_TRUE(side.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        EXPECT_TRUE(side.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal.get(),
                                        QDBusConnection::ExportAllSlots));
        return portal.get();
    }

    // Members are destroyed in reverse order, so the portal and both connection handles go before
    // the bus. It has to stay the first member.
    PrivateBus bus;
    std::unique_ptr<QDBusConnection> client;
    std::unique_ptr<QDBusConnection> portalSide;
    std::unique_ptr<FakePortal> portal;
    testing_support::DialogScript script;
};

} // namespace

TEST_F(ScreenColourTest, ThePortalsColourArrivesAsPicked) {
    FakePortal* p = startPortal();
    p->red = 0.2;
    p->green = 0.4;
    p->blue = 0.8;
    ScreenColour screen(script.services(), *client);
    QSignalSpy picked(&screen, &ScreenColour::picked);
    screen.askDesktopPicker();
    // No event loop has run since the call, so the answer cannot have arrived yet and the question
    // must still be open.
    EXPECT_TRUE(screen.isAsking());
    ASSERT_TRUE(picked.wait(10000));
    EXPECT_EQ(picked[0][0].value<QColor>(), QColor(51, 102, 204));
    EXPECT_FALSE(screen.isAsking());
    EXPECT_EQ(p->requests, 1);

    // each press asks again
    p->red = 1.0;
    screen.askDesktopPicker();
    ASSERT_TRUE(picked.wait(10000));
    EXPECT_EQ(picked[1][0].value<QColor>(), QColor(255, 102, 204));
}

TEST_F(ScreenColourTest, ACancelledPickBringsNothing) {
    FakePortal* p = startPortal();
    // The fake sends a colour along even now, so the missing signal shows that the response code
    // is what decides.
    p->response = 1;
    ScreenColour screen(script.services(), *client);
    QSignalSpy picked(&screen, &ScreenColour::picked);
    screen.askDesktopPicker();
    // There is no signal to wait for here, so the end of asking is awaited instead. Counting
    // picked any earlier would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.isAsking(); }, 10000));
    EXPECT_EQ(picked.count(), 0);
    EXPECT_EQ(p->requests, 1);
}

TEST_F(ScreenColourTest, APortalThatGoesAwayIsNoLongerWaitedFor) {
    FakePortal* p = startPortal();
    p->silent = true;
    ScreenColour screen(script.services(), *client);
    screen.askDesktopPicker();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->requests == 1; }, 10000));
    // a second press while the first question is open asks nothing more
    screen.askDesktopPicker();
    EXPECT_TRUE(screen.isAsking());
    // Only the name leaves the bus; the connection and the object stay. As the portal is silent,
    // losing the name is the only thing that can end the question. The count of 1 afterwards shows
    // that the second press never reached the portal.
    ASSERT_TRUE(portalSide->unregisterService(QStringLiteral("org.freedesktop.portal.Desktop")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.isAsking(); }, 10000));
    EXPECT_EQ(p->requests, 1);

    // back again, it is asked anew
    ASSERT_TRUE(portalSide->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    p->silent = false;
    p->green = 1.0;
    QSignalSpy picked(&screen, &ScreenColour::picked);
    screen.askDesktopPicker();
    ASSERT_TRUE(picked.wait(10000));
    EXPECT_EQ(picked[0][0].value<QColor>(), QColor(0, 255, 0));
    // One request from before the name was lost and one from after it; the press in between still
    // adds nothing.
    EXPECT_EQ(p->requests, 2);
}

TEST_F(ScreenColourTest, WithoutAPortalTheUserIsTold) {
    script->expect(ScreenColour::noPickerTitle(), common::MsgAnswer::Ok, ScreenColour::noPickerText());
    ScreenColour screen(script.services(), *client);
    QSignalSpy picked(&screen, &ScreenColour::picked);
    screen.askDesktopPicker();
    // The bus is there but nobody owns the portal's name, so the failure is known only after the
    // event loop has run. The test waits until the scripted dialog has been used up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return script->pending() == 0; }, 30000));
    EXPECT_FALSE(screen.isAsking());
    EXPECT_EQ(picked.count(), 0);
    ASSERT_EQ(script->shown().size(), 1);
    EXPECT_EQ(script->shown()[0].title, QStringLiteral(" Pipette"));
    EXPECT_EQ(script->shown()[0].icon, common::MsgIcon::Information);
}

TEST(ScreenColourNoBus, WithoutABusTheUserIsToldAtOnce) {
    testing_support::DialogScript script;
    script->expect(QStringLiteral(" Pipette"), common::MsgAnswer::Ok, ScreenColour::noPickerText());
    // A name that was never connected gives a connection that is not open. The dialog must come
    // within the call itself, as nothing here runs an event loop.
    ScreenColour screen(script.services(), QDBusConnection(QStringLiteral("no such bus")));
    screen.askDesktopPicker();
    EXPECT_EQ(script->pending(), 0);
    EXPECT_FALSE(screen.isAsking());
}

#include "ScreenColourTest.moc"
