/*
 * Keeps a single QML window as the drop target, built by the first show() and reused until close()
 * deletes it. Both successful paths through show() place the window with newly computed geometry
 * and then call the manager's appear(). m_window is a QPointer, so it reads as null once the
 * window is destroyed, whoever destroyed it.
 */
#include "app/dropzone/DropZoneWindow.h"

#include "app/dropzone/DropZoneManager.h"
#include "app/notch/OverlayWindow.h"
#include "app/shell/ViewModelCreation.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

using namespace Qt::Literals::StringLiterals;

DropZoneWindow::DropZoneWindow(QQmlEngine& engine, DropZoneManager& manager)
    : m_engine(engine), m_manager(manager) {}

DropZoneWindow::~DropZoneWindow() {
    close();
}

void DropZoneWindow::show() {
    const QRect geometry = OverlayWindow::topCentre(
        QGuiApplication::primaryScreen(), QSize(DropZoneManager::width, DropZoneManager::height));
    if (m_window) {
        // Still there from the last drag, on its way out: it comes back.
        OverlayWindow::showAt(*m_window, geometry);
        m_manager.appear();
        return;
    }
    QQmlComponent component(&m_engine, QUrl(u"qrc:/Ovalith/dropzone/DropZoneWindow.qml"_s));
    QObject* object = createWithViewModels(
        m_engine, component, {{u"dropZone"_s, QVariant::fromValue<QObject*>(&m_manager)}});
    m_window = qobject_cast<QQuickWindow*>(object);
    // Null means that creation failed or that the QML root is not a window; deleting a null object
    // does nothing.
    if (!m_window) {
        qWarning().noquote() << component.errorString();
        delete object;
        return;
    }
    OverlayWindow::prepare(*m_window, layer);
    OverlayWindow::showAt(*m_window, geometry);
    m_manager.appear();
}

void DropZoneWindow::close() {
    if (!m_window)
        return;
    m_window->close();
    delete m_window.data();
}
