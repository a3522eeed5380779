#pragma once

#include "support/OwnXServer.h"
#include "support/PrivateBus.h"

#include <QByteArray>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A desktop of the test's own for the real application: an X server, a session bus, a runtime
// folder, the environment that points a program at them, and the user's hands (xdotool).
// `problem()` is empty when all is there, and otherwise says what is missing.
class TestDesktop {
public:
    TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    QString problem() const;
    QString display() const { return m_x.display; }
    QString busAddress() const { return m_bus.address; }
    // The system's environment with DISPLAY, the bus and the runtime folder set, Wayland off.
    QProcessEnvironment environment;

    // What xdotool prints, trimmed.
    QString xdotool(const QStringList& arguments) const;
    // A shown top-level window named `title` (of process `pid` when given) that is more than
    // 100 pixels wide (Qt keeps tiny helper windows of the same name); empty when there is none.
    QString findWindow(const QString& title, qint64 pid = 0) const;
    QRect geometry(const QString& window) const; // in screen coordinates
    // Gives `window` the keyboard and presses `keys` ("ctrl+q", "space").
    void key(const QString& window, const QString& keys) const;
    void moveTo(QPoint at) const; // returns once the pointer is there
    void click(QPoint at) const;
    void press() const;
    void release() const;
    // The pointer moved from where it is to `to` in `steps` moves, each arriving before the next.
    void glide(QPoint from, QPoint to, int steps) const;
    // The pixels of `area` of the screen, to see whether something was drawn there.
    QByteArray pixels(const QRect& area) const;
    // Waits until `area` looks different from `before` and has then settled.
    bool waitForChange(const QRect& area, const QByteArray& before, int timeoutMs = 30000) const;
    bool screenshot(const QString& pngFile) const;

private:
    OwnXServer m_x;
    PrivateBus m_bus;
    QTemporaryDir m_runtime;
};
