/*
 * Gives a test a private screen and session bus and plays the user on them. The constructor
 * gathers the server, the bus and a runtime folder into one environment, to be handed to the
 * program under test. Window search, geometry and input are short xdotool runs in that same
 * environment, while pixels are read directly over an xcb connection. A part that could not start
 * does not stop the constructor, so problem() has to be asked before anything else is used.
 */
#include "support/TestDesktop.h"

#include "support/ProgramOutput.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

TestDesktop::TestDesktop() : m_runtime(QDir::tempPath() + u"/runtime-XXXXXX"_s) {
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment = QProcessEnvironment::systemEnvironment();
    // The server and the bus are members, so both have started or given up before this body reads
    // their addresses.
    environment.insert(u"DISPLAY"_s, m_x.display);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_bus.address);
    // Left in place, these inherited values would still point a program to the Wayland session the
    // tests were started from.
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"XDG_SESSION_TYPE"_s);
}

QString TestDesktop::problem() const {
    if (!m_x.problem.isEmpty())
        return m_x.problem;
    if (!m_bus.problem.isEmpty())
        return m_bus.problem;
    if (QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
        return u"xdotool is not installed (scripts/setup installs it)"_s;
    if (!m_runtime.isValid())
        return u"no runtime folder: "_s + m_runtime.errorString();
    return {};
}

QString TestDesktop::xdotool(const QStringList& arguments) const {
    return programOutput(u"xdotool"_s, arguments, environment);
}

QString TestDesktop::findWindow(const QString& title, qint64 pid) const {
    QStringList search{u"search"_s, u"--onlyvisible"_s};
    // Without --all, xdotool takes a window meeting any one of the conditions.
    if (pid > 0)
        search += {u"--all"_s, u"--pid"_s, QString::number(pid)};
    // xdotool's regular expressions are POSIX ones, matched against the legacy window name, in
    // which a character beyond ASCII ("—" of "Settings — Ovalith") is written in a form no
    // pattern matches reliably: the title is matched up to such a character and the spaces before
    // it. Only the expressions' own characters are escaped.
    QString pattern = u"^"_s;
    // "Ovalith" becomes "^Ovalith$" and "a.b" becomes "^a\.b$". "Settings — Ovalith" stops at the
    // dash and becomes "^Settings" with no end anchor, so it matches any title that begins that
    // way.
    bool whole = true;
    for (const QChar c : title) {
        if (c.unicode() > 0x7f) {
            whole = false;
            break;
        }
        if (QStringView(u".[]{}()\\*+?|^$").contains(c))
            pattern += u'\\';
        pattern += c;
    }
    if (whole)
        pattern += u'$';
    else // the spaces around "—" are not always plain ones either
        pattern = pattern.trimmed();
    search += {u"--name"_s, pattern};
    for (const QString& window : xdotool(search).split(u'\n', Qt::SkipEmptyParts))
        if (geometry(window).width() > 100)
            return window;
    return {};
}

QRect TestDesktop::geometry(const QString& window) const {
    const QString shell = xdotool({u"getwindowgeometry"_s, u"--shell"_s, window});
    // Picks one number out of lines such as "WIDTH=1280". The sign is allowed because a window can
    // lie left of or above the screen. A missing field gives 0, so a window that has vanished has
    // width 0 and findWindow() passes over it.
    const auto field = [&](const QString& name) {
        return QRegularExpression(u"\\b"_s + name + u"=(-?\\d+)"_s)
            .match(shell)
            .captured(1)
            .toInt();
    };
    return {field(u"X"_s), field(u"Y"_s), field(u"WIDTH"_s), field(u"HEIGHT"_s)};
}

void TestDesktop::key(const QString& window, const QString& keys) const {
    // Both steps go into one xdotool run, and --sync holds the key back until the window has the
    // focus.
    xdotool({u"windowfocus"_s, u"--sync"_s, window, u"key"_s, keys});
}

void TestDesktop::moveTo(QPoint at) const {
    xdotool({u"mousemove"_s, u"--sync"_s, QString::number(at.x()), QString::number(at.y())});
}

void TestDesktop::click(QPoint at) const {
    moveTo(at);
    xdotool({u"click"_s, u"1"_s});
}

void TestDesktop::press() const {
    xdotool({u"mousedown"_s, u"1"_s});
}

void TestDesktop::release() const {
    xdotool({u"mouseup"_s, u"1"_s});
}

// Starts at step 1, as the pointer is taken to be at `from` already. Multiplying before dividing
// makes the last step land exactly on `to`: 10 pixels in 4 steps go to 3, 5, 8 and 10, rounded to
// whole pixels.
void TestDesktop::glide(QPoint from, QPoint to, int steps) const {
    for (int step = 1; step <= steps; ++step)
        moveTo(from + (to - from) * step / steps);
}

QByteArray TestDesktop::pixels(const QRect& area) const {
    xcb_connection_t* connection = xcb_connect(m_x.display.toLocal8Bit().constData(), nullptr);
    // xcb_connect() returns a connection object even when it fails, and that too must be
    // disconnected, so the guard is set before the error check.
    const auto disconnect = qScopeGuard([&] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return {};
    // The root window's image includes the windows shown on it, so this reads what the screen
    // shows.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The reply is allocated with malloc, hence free as the deleter. It is null when the server
    // refuses the request, for example for an area that reaches past the screen.
    std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                          int16_t(area.x()), int16_t(area.y()),
                                          uint16_t(area.width()), uint16_t(area.height()), ~0u),
                            nullptr),
        &free);
    if (!image)
        return {};
    return QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(image.get())),
                      xcb_get_image_data_length(image.get()));
}

bool TestDesktop::waitForChange(const QRect& area, const QByteArray& before, int timeoutMs) const {
    // Settled: the same for a tenth of a second, longer than a frame of any animation.
    QByteArray last = before;
    bool changed = false;
    QElapsedTimer unchanged;
    return QTest::qWaitFor(
        [&] {
            const QByteArray now = pixels(area);
            if (now != last) {
                changed = true;
                last = now;
                unchanged.start();
            }
            // Each difference restarts the clock: changes at 0 and 60 ms give true at 160 ms at
            // the earliest. `changed` is tested first because the timer has not been started until
            // then.
            return changed && unchanged.elapsed() >= 100;
        },
        timeoutMs);
}

bool TestDesktop::screenshot(const QString& pngFile) const {
    // Must match the screen size that OwnXServer starts Xvfb with.
    const QRect screen(0, 0, 1280, 800);
    const QByteArray data = pixels(screen);
    // Four bytes a pixel make 4,096,000 bytes; less, such as the empty result of a failed read,
    // would let QImage read past the end.
    if (data.size() < screen.width() * screen.height() * 4)
        return false;
    // QImage refers to these bytes without copying them, so `data` has to live until the file is
    // saved.
    const QImage image(reinterpret_cast<const uchar*>(data.constData()), screen.width(),
                       screen.height(), QImage::Format_RGB32);
    return image.save(pngFile);
}
