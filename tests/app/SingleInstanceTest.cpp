/*
 * Tests the single-instance socket from both ends: message frames are built and parsed in this
 * process, while serving and sending run in child processes of a peer program. A Server child
 * prints a line for what it hears, and send() runs a short-lived client whose exit code is 0 once
 * the message is delivered and 3 when it is not. The socket tests first set a private runtime
 * folder, which the children inherit, so that SingleInstance::socketPath() names the same socket
 * on all sides. They wait for "listening" before sending to a server, since an earlier client
 * could find nobody there.
 */
#include "app/shell/SingleInstance.h"
#include "app/shell/InstanceMessage.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString peerProgram() {
    return TestEnvironment::buildDir() + u"/ovalith-instance-peer"_s;
}

// Every process of the test uses the test's own runtime folder.
void useOwnRuntimeFolder() {
    const QString runtime = TestEnvironment::root() + u"/runtime"_s;
    QDir().mkpath(runtime);
    // Open to the owner alone: the way to the socket must be private before a client will send.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Set in this process, so only children started afterwards inherit it.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

// Holds one serving child for the length of a scope. The destructor kills it and waits, so a test
// left early by an ASSERT leaves no process behind that still owns the socket.
struct Server {
    QProcess process;
    Server() {
        process.start(peerProgram(), {u"serve"_s});
        process.waitForStarted();
    }
    ~Server() {
        process.kill();
        process.waitForFinished();
    }
    // A line already buffered is returned at once. When the child stays silent for 10 seconds or
    // has ended, "(nothing)" makes the comparison fail with readable text instead of hanging.
    QString nextLine() {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(10000))
                return u"(nothing)"_s;
        return QString::fromUtf8(process.readLine()).trimmed();
    }
};

// With no targets the client gets the bare word "send", which the server reports as a reopen. A
// crashed client gives -1, which no exit code of the peer equals.
int send(const QStringList& targets) {
    QProcess client;
    client.start(peerProgram(), QStringList{u"send"_s} + targets);
    client.waitForFinished(10000);
    return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
}

} // namespace

TEST(InstanceMessage, FramesRoundTripAndBadFramesAreMalformed) {
    QByteArray buffer = InstanceMessage{{u"ovalith://open?path=/a"_s, u"file:///b"_s}}.frame() +
                        InstanceMessage{}.frame();
    bool malformed = true;
    auto first = InstanceMessage::takeFrame(buffer, malformed);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->targets, (QStringList{u"ovalith://open?path=/a"_s, u"file:///b"_s}));
    // takeFrame removes what it has read from the front of the buffer, so the second call finds
    // the second frame. A message without targets means reopen.
    auto second = InstanceMessage::takeFrame(buffer, malformed);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isReopen());
    EXPECT_TRUE(buffer.isEmpty());

    // Writes the true payload length, four bytes big-endian, so that these frames fail on their
    // content and not on their framing.
    const auto frameOf = [](const QByteArray& payload) {
        QByteArray framed(4, Qt::Uninitialized);
        qToBigEndian(quint32(payload.size()), framed.data());
        return framed + payload;
    };
    // The last two fail on the length alone: 0x7fffffff announces about 2 GB and must be refused
    // rather than waited for, and a length of zero leaves no payload to parse.
    const QByteArray bad[] = {
        frameOf("not json"),
        frameOf("[]"),
        frameOf(R"({"open":[]})"),
        frameOf(R"({"open":[1]})"),
        frameOf(R"({"reopen":true,"open":["x"]})"),
        frameOf(R"({"reopen":false})"),
        QByteArray::fromHex("7fffffff") + "x",
        QByteArray(4, '\0'),
    };
    for (const QByteArray& frame : bad) {
        QByteArray input = frame;
        EXPECT_FALSE(InstanceMessage::takeFrame(input, malformed));
        EXPECT_TRUE(malformed) << frame.toStdString();
    }
    // Six bytes are the length and two bytes of payload. The flag is still true from the last bad
    // frame, so this also shows that takeFrame resets it.
    QByteArray partial = InstanceMessage{{u"x"_s}}.frame().left(6);
    EXPECT_FALSE(InstanceMessage::takeFrame(partial, malformed));
    EXPECT_FALSE(malformed); // only waiting for the rest
}

TEST(SingleInstance, ASecondLaunchHandsOverItsTargetsOrAReopen) {
    useOwnRuntimeFolder();
    EXPECT_EQ(send({u"file:///w/a.png"_s}), 3); // nobody runs yet
    Server first;
    ASSERT_EQ(first.nextLine(), u"listening"_s);

    EXPECT_EQ(send({u"ovalith://open?path=/w/a.png"_s, u"file:///w/b.png"_s}), 0);
    EXPECT_EQ(first.nextLine(), u"open ovalith://open?path=/w/a.png file:///w/b.png"_s);
    EXPECT_EQ(send({}), 0);
    EXPECT_EQ(first.nextLine(), u"reopen"_s);

    Server second; // a second full instance refuses to serve
    EXPECT_EQ(second.nextLine(), u"busy"_s);

    const QFileInfo socket(SingleInstance::socketPath());
    EXPECT_TRUE(socket.absolutePath().startsWith(TestEnvironment::root()));
    // Only the read and write bits of group and others are looked at: 0600 passes, 0660 does not.
    EXPECT_EQ(socket.permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
}

TEST(SingleInstance, AStaleSocketOfACrashedInstanceIsReplaced) {
    useOwnRuntimeFolder();
    {
        Server crashed;
        ASSERT_EQ(crashed.nextLine(), u"listening"_s);
        crashed.process.kill(); // no chance to remove its socket
        crashed.process.waitForFinished();
    }
    // Without the leftover file the rest would pass without testing the replacement.
    ASSERT_TRUE(QFile::exists(SingleInstance::socketPath()));
    EXPECT_EQ(send({u"file:///w/a.png"_s}), 3);
    Server next;
    ASSERT_EQ(next.nextLine(), u"listening"_s);
    EXPECT_EQ(send({u"file:///w/a.png"_s}), 0);
    EXPECT_EQ(next.nextLine(), u"open file:///w/a.png"_s);
}

TEST(SingleInstance, MalformedMessagesAreDroppedAndTheServerGoesOn) {
    useOwnRuntimeFolder();
    Server server;
    ASSERT_EQ(server.nextLine(), u"listening"_s);
    // The last length, 13, covers the whole JSON text and a trailing space, which JSON allows, so
    // it is the string in place of a list that is refused.
    const QByteArray garbage[] = {
        QByteArray::fromHex("ffffffff") + "xxxx",                   // far too large
        QByteArray::fromHex("00000005") + "hello",                  // not JSON
        QByteArray::fromHex("0000000d") + R"({"open":"x"})" + "  ", // wrong shape
    };
    for (const QByteArray& bytes : garbage) {
        QLocalSocket socket;
        socket.connectToServer(SingleInstance::socketPath());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(bytes);
        socket.waitForBytesWritten(5000);
        // The server hangs up without a receipt.
        if (socket.state() == QLocalSocket::ConnectedState)
            socket.waitForDisconnected(5000);
        EXPECT_EQ(socket.readAll(), QByteArray());
    }
    EXPECT_EQ(send({u"file:///w/ok.png"_s}), 0);
    EXPECT_EQ(server.nextLine(), u"open file:///w/ok.png"_s);
}

// The socket's folder keeps other users out; should it ever be reachable (a runtime folder
// opened up by hand), the server still talks only to its own user.
TEST(SingleInstance, APeerOfAnotherUserIsRefusedEvenWhenItCanReachTheSocket) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    ASSERT_FALSE(QStandardPaths::findExecutable(u"setpriv"_s).isEmpty())
        << "setpriv is not installed (util-linux has it)";
    useOwnRuntimeFolder();
    Server server;
    ASSERT_EQ(server.nextLine(), u"listening"_s);
    const QString socket = SingleInstance::socketPath();
    // Open the way for anybody: to the socket and to a copy of the peer program.
    const auto openUpTo = [](QString folder) {
        // Passing through a folder needs only its execute bit. For /a/b the loop opens /a/b, then
        // /a, and stops at the root.
        for (; folder != u"/"_s; folder = QFileInfo(folder).absolutePath())
            QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ExeOther);
    };
    openUpTo(QFileInfo(socket).absolutePath());
    // Qt keeps one hex digit each for owner, user, group and others, so this is read, write and
    // execute for everybody. Connecting to the socket needs the write bit.
    QFile::setPermissions(socket, QFile::Permissions(0x7777));
    // A copy can be opened to others without changing the mode of the built program.
    const QString copy = TestEnvironment::path(u"peer/ovalith-instance-peer"_s);
    QDir().mkpath(QFileInfo(copy).absolutePath());
    ASSERT_TRUE(QFile::copy(peerProgram(), copy));
    openUpTo(QFileInfo(copy).absolutePath());
    QFile::setPermissions(copy, QFile::Permissions(0x7755));

    QProcess stranger;
    // Clearing the groups takes away root's supplementary ones too. setpriv replaces itself with
    // the peer program, so the exit code checked below is the peer's.
    stranger.start(u"setpriv"_s, {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, copy,
                                  u"send-to"_s, socket, u"file:///w/theirs.png"_s});
    ASSERT_TRUE(stranger.waitForFinished(20000));
    EXPECT_EQ(stranger.exitCode(), 3) << stranger.readAllStandardError().toStdString();

    // The server heard nothing from the stranger and still serves its own user (once the
    // runtime folder is private again, as the way there must be).
    QFile::setPermissions(QFileInfo(socket).absolutePath(), QFile::Permissions(0x7700));
    EXPECT_EQ(send({u"file:///w/mine.png"_s}), 0);
    // Lines arrive in order, so a message accepted from the stranger would have shown up here
    // first.
    EXPECT_EQ(server.nextLine(), u"open file:///w/mine.png"_s);
}
