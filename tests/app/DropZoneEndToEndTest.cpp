/*
 * Runs the built application on a private X server and session bus, drags text and then a PNG
 * towards the top of the screen with synthetic pointer input, and checks which windows get mapped
 * and what lands on disk. Desktop supplies the environment shared by the application, the drag
 * sources and xdotool, while MapWatch listens on its own X connection. The text drag has to come
 * first, because it checks that the zone's map count is still zero; the file drag must then raise
 * that count to exactly one.
 */
#include "support/DragSource.h"
#include "support/MediaFixtures.h"
#include "support/OwnXServer.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Owns a dbus-daemon for as long as the object lives. The address stays empty if the daemon does
// not start or prints nothing within five seconds, so a user has to check it before relying on the
// bus.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        // With --nofork the daemon stays the direct child, so kill() in the destructor reaches it.
        // --print-address=1 sends the address to standard output, where readLine() picks it up.
        m_daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    ~PrivateSessionBus() {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    QString address;

private:
    QProcess m_daemon;
};

// Counts how often top-level windows of a name are mapped, and which are mapped now, from the
// X server's own notifications.
class MapWatch {
public:
    explicit MapWatch(const QString& display) {
        m_connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // Substructure notification on the root reports its direct children, which limits the
        // watch to top-level windows. Windows mapped before this selection are not reported, so
        // the watch must exist before the application starts.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~MapWatch() { xcb_disconnect(m_connection); }

    void update() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // The top bit marks events sent by another client; masking it lets both kinds compare
            // equal to the type constants.
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY) {
                const xcb_window_t window =
                    reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                const QString name = nameOf(window);
                m_mapped.insert(window, name);
                // The count is filed under the name read at this moment and stays there. A window
                // titled later is still counted under its earlier, possibly empty, name, whereas
                // isMapped() refreshes names before it looks.
                ++m_maps[name];
            } else if (type == XCB_UNMAP_NOTIFY) {
                m_mapped.remove(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
            } else if (type == XCB_DESTROY_NOTIFY) {
                m_mapped.remove(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
            }
            // The caller owns each polled event, which the C library allocated with malloc.
            free(event);
        }
    }
    int maps(const QString& name) {
        update();
        return m_maps.value(name);
    }
    bool isMapped(const QString& name) {
        update();
        // A name set after mapping is read again.
        for (auto it = m_mapped.begin(); it != m_mapped.end(); ++it)
            it.value() = nameOf(it.key());
        return std::find(m_mapped.cbegin(), m_mapped.cend(), name) != m_mapped.cend();
    }

private:
    QString nameOf(xcb_window_t window) {
        // A window that has already gone gives a null reply here, and so an empty name. The length
        // 256 counts 32-bit units, so up to 1024 bytes of title are read.
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                   nullptr);
        QString name;
        if (reply) {
            name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                     xcb_get_property_value_length(reply));
            free(reply);
        }
        return name;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    QHash<xcb_window_t, QString> m_mapped;
    QHash<QString, int> m_maps;
};

// Members are initialised in declaration order, so the X server and the bus have been started
// before the constructor body copies their addresses into the environment.
struct Desktop {
    OwnXServer x{230};
    PrivateSessionBus bus;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    Desktop() {
        const QString runtime = TestEnvironment::root() + u"/runtime"_s;
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(u"DISPLAY"_s, x.display);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address);
        // Values inherited from the session that runs the tests would otherwise still describe its
        // own display to the application.
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.remove(u"XDG_SESSION_TYPE"_s);
        environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s); // stopped from outside
    }
    void xdotool(const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(u"xdotool"_s, arguments);
        // Waiting for the exit keeps the pointer steps in order. The outcome is not reported, so a
        // failed call shows only in the checks that follow.
        process.waitForFinished(10000);
    }
};

// Presses on the source and moves the pointer in steps towards the top centre of the screen,
// where the drop zone appears.
void dragTowardsTheTop(const Desktop& desktop) {
    // The button is still down when this function returns, so that the caller can look at the
    // screen during the drag and end it with its own mouseup.
    desktop.xdotool({u"mousemove"_s, u"150"_s, u"450"_s});
    desktop.xdotool({u"mousedown"_s, u"1"_s});
    const int path[][2] = {{160, 440}, {300, 300}, {500, 150}, {620, 60}, {640, 30}};
    for (const auto& point : path) {
        // Five pauses of 80 ms spread the path over at least 400 ms, so the drag passes through
        // intermediate points instead of jumping to the top.
        QTest::qWait(80);
        desktop.xdotool({u"mousemove"_s, QString::number(point[0]), QString::number(point[1])});
    }
}

} // namespace

TEST(DropZoneEndToEnd, AFileDragShowsTheZoneOnceTextNeverAndADropIsCompressed) {
    if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty() ||
        QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    Desktop desktop;
    ASSERT_FALSE(desktop.x.display.isEmpty()) << "no free X display could be started";
    ASSERT_FALSE(desktop.bus.address.isEmpty());
    MapWatch windows(desktop.x.display);

    const QString folder = TestEnvironment::path(u"in"_s);
    QDir().mkpath(folder);
    const QString input = MediaFixtures::image(folder + u"/photo.png"_s, 96, 64);
    ASSERT_FALSE(input.isEmpty());

    QProcess app;
    app.setProcessEnvironment(desktop.environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(TestEnvironment::buildDir() + u"/ovalith"_s, {});
    ASSERT_TRUE(app.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.maps(u"Ovalith"_s) > 0; }, 60000));
    QTest::qWait(500); // launch completes just after the window shows

    {
        SCOPED_TRACE("text never shows the drop zone");
        DragSource text(desktop.environment, {u"text"_s, u"hello"_s});
        ASSERT_TRUE(text.waitFor("ready"));
        dragTowardsTheTop(desktop);
        EXPECT_TRUE(text.waitFor("started"));
        // Absence cannot be waited for as an event, so the zone gets a fixed time in which it
        // could wrongly appear.
        QTest::qWait(700);
        EXPECT_EQ(windows.maps(u"Drop zone"_s), 0);
        desktop.xdotool({u"mouseup"_s, u"1"_s});
        EXPECT_TRUE(text.waitFor("ended"));
    }
    {
        SCOPED_TRACE("a file drag shows it once; the drop is taken and compressed");
        DragSource file(desktop.environment, {u"file"_s, input});
        ASSERT_TRUE(file.waitFor("ready"));
        dragTowardsTheTop(desktop);
        ASSERT_TRUE(file.waitFor("started"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return windows.isMapped(u"Drop zone"_s); }, 10000));
        // Moving about over the zone for a while.
        for (int x : {600, 660, 700, 640}) {
            desktop.xdotool({u"mousemove"_s, QString::number(x), u"25"_s});
            QTest::qWait(60);
        }
        // A zone that vanished and came back under the pointer would be mapped now but have a
        // count of 2.
        EXPECT_EQ(windows.maps(u"Drop zone"_s), 1);
        desktop.xdotool({u"mouseup"_s, u"1"_s});
        EXPECT_TRUE(file.waitFor("ended copy")) << "the drop zone did not take the drop";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !windows.isMapped(u"Drop zone"_s); }, 10000))
            << "the drop zone stayed after the drag";
        EXPECT_EQ(windows.maps(u"Drop zone"_s), 1);
    }

    EXPECT_TRUE(QTest::qWaitFor([&] { return windows.isMapped(u"Ovalith 1/1"_s); }, 20000))
        << "no progress panel for the dropped file";
    // Reads the folder anew at each poll. With the source's name taken out, whatever remains
    // counts as the result.
    const auto results = [&] {
        QStringList names = QDir(folder).entryList(QDir::Files);
        names.removeAll(u"photo.png"_s);
        return names;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !results().isEmpty(); }, 60000))
        << "the dropped file was not compressed";
    // Output on disk does not prove that the application survived the drop, so its state is
    // checked before it is asked to quit.
    EXPECT_EQ(app.state(), QProcess::Running);
    app.terminate();
    if (!app.waitForFinished(10000))
        app.kill();
}
