#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <xcb/xcb.h>

#include <optional>

// Top-level windows of a display as the X server reports them: how often windows of a name
// were mapped, which are mapped now, and when a window first drew something. It sees every
// map from the moment it is made, so make it before starting the program.
class WindowWatch {
public:
    explicit WindowWatch(const QString& display);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    int maps(const QString& name);
    bool isMapped(const QString& name);
    // Milliseconds from `clock`'s start to the first pixel drawn (not black) at (200, 200) of a
    // window named `name` more than 100 pixels wide; nothing if none came in `timeoutMs`.
    std::optional<qint64> waitForFirstFrame(const QElapsedTimer& clock,
                                            const QString& name = QStringLiteral("Ovalith"),
                                            int timeoutMs = 30000);
    xcb_connection_t* connection() const { return m_connection; }

private:
    // Reads the events that came, waiting up to `waitMs` for the first.
    void update(int waitMs = 0);
    QString nameOf(xcb_window_t window);
    int widthOf(xcb_window_t window);
    uint32_t pixelAt(xcb_window_t window, int x, int y);

    xcb_connection_t* m_connection;
    QHash<xcb_window_t, QString> m_mapped;
    QHash<QString, int> m_maps;
};
