#include "common/SingleInstance.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using common::SingleInstance;
using Claim = common::SingleInstance::Claim;
using WhenHeld = common::SingleInstance::WhenHeld;

namespace {

// Each test announces a program of its own in a runtime folder of its own.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_savedRuntime); }

    const QString program = QStringLiteral("quorrel-test");
    QString name() const { return SingleInstance::socketName(program); }

private:
    QTemporaryDir m_runtime;
    QByteArray m_savedRuntime;
};

// What a copy that was killed leaves behind: a socket file nobody listens on.
void leaveDeadSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    ASSERT_LT(size_t(encoded.size()), sizeof(address.sun_path));
    std::copy(encoded.begin(), encoded.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
}

} // namespace

TEST_F(SingleInstanceTest, ASecondClaimIsRefusedAndCallsTheFirstForward) {
    SingleInstance first(program);
    ASSERT_EQ(first.tryClaim(), Claim::Taken);
    EXPECT_TRUE(first.claimed());
    EXPECT_TRUE(SingleInstance::isRunning(program));
    EXPECT_TRUE(name().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/"));
    QSignalSpy forward(&first, &SingleInstance::comeForwardRequested);

    {
        SingleInstance second(program);
        EXPECT_EQ(second.tryClaim(WhenHeld::CallForward), Claim::HeldByAnother);
        EXPECT_FALSE(second.claimed());
        ASSERT_TRUE(forward.wait(5000));
        // a start that leaves the first alone (as a second Glyphon does) does not call it
        SingleInstance quiet(program);
        EXPECT_FALSE(quiet.claim());
    }
    // the refused copies are gone; the name is still the first's
    EXPECT_TRUE(QFileInfo::exists(name()));
    EXPECT_TRUE(SingleInstance::isRunning(program));
    SingleInstance third(program);
    EXPECT_EQ(third.tryClaim(WhenHeld::CallForward), Claim::HeldByAnother);
    ASSERT_TRUE(forward.wait(5000));
    EXPECT_EQ(forward.size(), 2);
}

TEST_F(SingleInstanceTest, TheOwnerRemovesItsNameWhenItEnds) {
    {
        SingleInstance owner(program);
        ASSERT_TRUE(owner.claim());
    }
    EXPECT_FALSE(QFileInfo::exists(name()));
    EXPECT_FALSE(SingleInstance::isRunning(program));
    SingleInstance next(program);
    EXPECT_TRUE(next.claim());
}

TEST_F(SingleInstanceTest, ANameLeftByACopyThatDiedIsTakenOver) {
    leaveDeadSocket(name());
    ASSERT_TRUE(QFileInfo::exists(name()));
    EXPECT_FALSE(SingleInstance::isRunning(program));
    SingleInstance next(program);
    EXPECT_EQ(next.tryClaim(WhenHeld::CallForward), Claim::Taken);
    EXPECT_TRUE(SingleInstance::isRunning(program));
}

// Glyphon and the separator hand-off look for Quorrel again and again: the
// name must keep answering, and a later start must not take it over.
TEST_F(SingleInstanceTest, ManyLooksDoNotWearTheNameOut) {
    SingleInstance owner(program);
    ASSERT_TRUE(owner.claim());
    for (int i = 0; i < 120; ++i) {
        ASSERT_TRUE(SingleInstance::isRunning(program)) << "look " << i;
        QCoreApplication::processEvents(); // the owner's event loop runs between looks
    }
    SingleInstance later(program);
    EXPECT_EQ(later.tryClaim(), Claim::HeldByAnother);
    EXPECT_TRUE(QFileInfo::exists(name()));
}
