/*
 * Sets up the surroundings that tests run in and holds the main function of the test programs.
 * main redirects the user folders before it creates the application, and a test can lay its own
 * UserFolders over that one, which puts the outer values back when it ends. The helpers report
 * trouble as GoogleTest failures: DialogScript when it is verified or destroyed, writeFile when a
 * file cannot be opened, whenModalOpens when it gives up.
 */
#include "tests/support/TestEnvironment.h"

#include "common/Platform.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

UserFolders::UserFolders() {
    const QList<QPair<const char*, QString>> vars = {{"HOME", QStringLiteral("/home")},
                                                     {"XDG_CONFIG_HOME", QStringLiteral("/config")},
                                                     {"XDG_CACHE_HOME", QStringLiteral("/cache")},
                                                     {"XDG_DATA_HOME", QStringLiteral("/data")}};
    for (const auto& [name, sub] : vars) {
        m_saved.append({name, qgetenv(name)});
        QDir().mkpath(m_dir.path() + sub);
        qputenv(name, QFile::encodeName(m_dir.path() + sub));
    }
}

UserFolders::~UserFolders() {
    for (const auto& [name, value] : m_saved)
        qputenv(name.constData(), value);
}

QByteArray UserFolders::readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// m_dialogs is declared before m_services, so it exists when its address is passed on.
DialogScript::DialogScript() : m_services(&m_dialogs) {
    m_services.setYield([] { QCoreApplication::processEvents(); });
}

DialogScript::~DialogScript() {
    verify();
}

void DialogScript::verify() {
    for (const QString& p : m_dialogs.problems())
        ADD_FAILURE() << p.toStdString();
    m_dialogs.clear();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // ASSERT_TRUE leaves this function only; the test that called it goes on, marked as failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

void whenModalOpens(std::function<void(QWidget*)> act) {
    // Call this before the step that opens the window: the timer then fires inside the modal event
    // loop. 500 ticks of 10 ms make up the 5 s.
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && ++*tries < 500)
            return;
        // The timer stops before act runs, since act may process events and a further tick would
        // call it again.
        timer->stop();
        timer->deleteLater();
        if (!modal) {
            ADD_FAILURE() << "no modal window opened";
            return;
        }
        act(modal);
    });
    timer->start(10);
}

QString binFolder() {
    return QCoreApplication::applicationDirPath();
}

QByteArray waveBytes(int milliseconds) {
    const int rate = 8000;
    // 250 ms give 8000 * 250 / 1000 = 2000 samples and 4000 bytes of data. The product must fit an
    // int, which limits the length to 268435 ms.
    const int samples = rate * milliseconds / 1000;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataSize = quint32(samples) * 2;
    out.writeRawData("RIFF", 4);
    // RIFF counts the bytes after its own first 8: 36 of header plus the data, 4036 for 250 ms.
    out << quint32(36 + dataSize);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataSize;
    for (int i = 0; i < samples; ++i)
        out << qint16(std::lround(3000.0 * std::sin(i * 0.3)));
    return bytes;
}

} // namespace testing_support

int main(int argc, char** argv) {
    // keep the whole run away from the real home, even before a test sets its own folders
    static testing_support::UserFolders runFolders;
    // This has to be set before QApplication, which loads the platform plugin; a value from
    // outside wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
