/*
 * Makes the Qt Quick windows on demand and keeps them in guarded pointers, so a window destroyed
 * elsewhere reads as null and is made again at the next request. Showing goes through window(),
 * which loads the QML if needed, and then bringForward(). The taskbar and pin choices are kept as
 * two booleans: their setters update the windows that exist, and window() applies both to one made
 * later.
 */
#include "app/shell/QuickWindowDeck.h"

#include "app/shell/ViewModelCreation.h"
#include "app/shell/WindowPalette.h"

#include <QQmlComponent>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

QuickWindowDeck::QuickWindowDeck(QQmlEngine& engine, QVariantMap viewModels, QObject* parent)
    : QObject(parent), m_engine(engine), m_viewModels(std::move(viewModels)) {}

QuickWindowDeck::~QuickWindowDeck() {
    for (const QPointer<QQuickWindow>& window : std::as_const(m_windows))
        delete window.data();
}

QUrl QuickWindowDeck::sourceOf(Window window) {
    switch (window) {
    case Window::main:
        return QUrl(u"qrc:/Ovalith/shell/MainWindow.qml"_s);
    case Window::history:
        return QUrl(u"qrc:/Ovalith/history/HistoryWindow.qml"_s);
    case Window::settings:
        return QUrl(u"qrc:/Ovalith/shell/SettingsWindow.qml"_s);
    }
    return {};
}

QQuickWindow* QuickWindowDeck::window(Window which) {
    // Looking up with [] inserts a null entry for a window not made yet, which is why the loops
    // over m_windows test each pointer.
    QPointer<QQuickWindow>& slot = m_windows[int(which)];
    if (slot)
        return slot;
    QQmlComponent component(&m_engine, sourceOf(which));
    QObject* object = createWithViewModels(m_engine, component, m_viewModels);
    if (!object) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    slot = qobject_cast<QQuickWindow*>(object);
    // A root object that is not a window is deleted here. The slot stays null, so the next call
    // loads the file again.
    if (!slot) {
        delete object;
        return nullptr;
    }
    WindowPalette::follow(slot);
    applyFlags(slot);
    return slot;
}

void QuickWindowDeck::bringForward(QWindow* window) {
    const Qt::WindowStates states = window->windowStates();
    // Clears the minimised bit alone: minimised plus maximised becomes maximised.
    if (states.testFlag(Qt::WindowMinimized))
        window->setWindowStates(states & ~Qt::WindowMinimized);
    if (!window->isVisible())
        window->setVisible(true); // keeps the window's states, unlike show()
    window->raise();
    window->requestActivate();
}

bool QuickWindowDeck::isOnScreen(const QWindow* window) {
    return window->isVisible() && !window->windowStates().testFlag(Qt::WindowMinimized);
}

bool QuickWindowDeck::anyWindowVisible() const {
    for (const QPointer<QQuickWindow>& window : m_windows)
        if (window && isOnScreen(window))
            return true;
    return false;
}

void QuickWindowDeck::showWindow(Window which) {
    QQuickWindow* shown = window(which);
    if (!shown)
        return;
    bringForward(shown);
    emit windowShown(shown);
}

void QuickWindowDeck::hideAll() {
    for (const QPointer<QQuickWindow>& window : std::as_const(m_windows))
        if (window)
            window->hide();
}

void QuickWindowDeck::setTaskbarEntry(bool shown) {
    if (shown == m_taskbarEntry)
        return;
    m_taskbarEntry = shown;
    for (const QPointer<QQuickWindow>& window : std::as_const(m_windows))
        if (window)
            applyFlags(window);
}

void QuickWindowDeck::setPinned(bool onTop) {
    if (onTop == m_pinned)
        return;
    m_pinned = onTop;
    for (const QPointer<QQuickWindow>& window : std::as_const(m_windows))
        if (window)
            applyFlags(window);
}

void QuickWindowDeck::applyFlags(QQuickWindow* window) const {
    // Starts from the window's current flags so that hints set in its QML survive.
    Qt::WindowFlags flags = window->flags();
    // A tool window has no taskbar entry (the window manager is asked to skip it).
    flags.setFlag(Qt::Tool, !m_taskbarEntry);
    // Qt::Tool (0xb) contains the Qt::Window bit (0x1), so clearing Tool above also clears Window.
    // It is set again here, after that step, to keep the window top-level.
    flags.setFlag(Qt::Window, true);
    flags.setFlag(Qt::WindowStaysOnTopHint, m_pinned);
    if (flags != window->flags())
        window->setFlags(flags);
}
