#pragma once

#include <QPointer>

class DropZoneManager;
class QQmlEngine;
class QQuickWindow;

// The drop target's window: 260 by 50 at the top centre of the primary screen, made when a
// drag first needs it and removed when the drop zone closes it.
class DropZoneWindow {
public:
    static constexpr int layer = 101; // above other windows, below the progress panel

    DropZoneWindow(QQmlEngine& engine, DropZoneManager& manager);
    ~DropZoneWindow();

    // Makes and shows the window, or moves it when it is up.
    void show();
    void close();
    QQuickWindow* window() const { return m_window; }

private:
    QQmlEngine& m_engine;
    DropZoneManager& m_manager;
    QPointer<QQuickWindow> m_window;
};
