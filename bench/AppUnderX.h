/*
 * Starts a private Xvfb, builds an environment that ties a launched program to it and to throwaway
 * folders, then polls the display over xcb until that program's window has drawn. A caller makes
 * the server first and checks that its display string is not empty, then hands the string to both
 * the environment and the watcher. The watcher must exist before the program starts, because map
 * events reach only a client that has already asked for them. The caller's clock is both the
 * origin of the measured time and the deadline.
 */
#pragma once

// What the desktop benchmarks share: an X server of their own, a private home for the
// application, and a way to see its main window's first frame from outside.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

class OwnXServer {
public:
    OwnXServer() {
        for (int number = 160; number < 220 && display.isEmpty(); ++number) {
            // A socket or a lock file alone marks the number as taken, so either one moves on to
            // the next.
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            m_server.start(QStringLiteral("Xvfb"),
                           {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1280x800x24"),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            // A server that cannot be started at all would fail for the other numbers too, so give
            // up with the display still empty.
            if (!m_server.waitForStarted())
                return;
            // Up to 500 waits of 10 ms, about 5 seconds. If the server exits early, the display
            // stays empty and the outer loop tries the next number.
            for (int i = 0; i < 500 && m_server.state() == QProcess::Running; ++i) {
                if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
                    display = QStringLiteral(":%1").arg(number);
                    break;
                }
                QThread::msleep(10);
            }
        }
    }
    ~OwnXServer() {
        m_server.terminate();
        m_server.waitForFinished();
    }
    // Set only once the server's socket exists; empty means there is no usable server.
    QString display;

private:
    QProcess m_server;
};

// A fresh home, config and runtime folder for each launch.
struct AppHome {
    // Deleted with this object, so it has to outlive the program that uses it.
    QTemporaryDir root;
    QProcessEnvironment environment(const QString& display) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* sub : {"home", "config", "data", "runtime"})
            QDir().mkpath(root.path() + QLatin1Char('/') + QLatin1String(sub));
        // The runtime folder must be open to its owner alone, as the XDG rules demand.
        QFile::setPermissions(root.path() + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("HOME"), root.path() + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.path() + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("DISPLAY"), display);
        // Overrides an inherited platform such as offscreen, which would put no window on the X
        // server.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }
};

// Watches the display for a top-level window titled "Ovalith" and for its first drawn pixel.
class FrameWatch {
public:
    explicit FrameWatch(const QString& display) {
        m_connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        // xcb only buffers requests, and polling for events does not send them.
        xcb_flush(m_connection);
    }
    ~FrameWatch() { xcb_disconnect(m_connection); }

    // Milliseconds from `clock`'s start to the main window's first non-black pixel.
    std::optional<qint64> waitForFirstFrame(const QElapsedTimer& clock, int timeoutMs = 30000) {
        xcb_window_t window = 0;
        while (clock.elapsed() < timeoutMs) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                // The top bit only tells that another client sent the event, so it is masked off
                // before comparing.
                if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY) {
                    auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                    if (isMainWindow(map->window))
                        window = map->window;
                }
                free(event);
            }
            // A failed read also gives 0 and so counts as not drawn yet; the next try comes 500
            // microseconds later.
            if (window && centrePixel(window) != 0)
                return clock.elapsed();
            QThread::usleep(500);
        }
        return std::nullopt;
    }

private:
    bool isMainWindow(xcb_window_t window) {
        auto cookie = xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME,
                                       XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        bool found = false;
        if (reply) {
            const QByteArray name(static_cast<const char*>(xcb_get_property_value(reply)),
                                  xcb_get_property_value_length(reply));
            found = name == "Ovalith";
            free(reply);
        }
        if (!found)
            return false;
        // The title alone is not enough: a window 100 pixels wide or less is passed over.
        auto geometry = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        const bool large = geometry && geometry->width > 100;
        free(geometry);
        return large;
    }
    // Reads the one pixel at 200, 200 from the window's corner. X refuses a point outside the
    // window, which leaves the result 0.
    uint32_t centrePixel(xcb_window_t window) {
        auto* image = xcb_get_image_reply(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 200, 200, 1, 1, ~0u),
            nullptr);
        uint32_t pixel = 0;
        if (image) {
            if (xcb_get_image_data_length(image) >= 4)
                std::memcpy(&pixel, xcb_get_image_data(image), 4);
            free(image);
        }
        // Drops the byte above the 24 colour bits, so 0xff000000 still counts as black.
        return pixel & 0xffffff;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

inline QString ovalithProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ovalith");
}

inline qint64 residentKilobytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmRSS:   51200 kB" loses its 6-character label and the padding, then gives
    // 51200.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Sorts its own copy. An even count takes the upper middle: of 10 values, index 5, the sixth
// smallest.
template <typename T> T median(QList<T> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? T() : values.at(values.size() / 2);
}
