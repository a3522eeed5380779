#include "app/shell/SceneGraphChoice.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace {

// A context that is made and made current on an offscreen surface is one Qt Quick can use;
// a display without GLX or EGL fails here, not in the first window.
bool openGLWorks() {
    QOpenGLContext context;
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    context.doneCurrent();
    return true;
}

} // namespace

void SceneGraphChoice::apply() {
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ||
        !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        return;
    QQuickWindow::setGraphicsApi(openGLWorks() ? QSGRendererInterface::OpenGL
                                               : QSGRendererInterface::Software);
}

bool SceneGraphChoice::drawsVideo() {
    // The software scene graph is a backend of its own: it shows in the backend's name (set by
    // setGraphicsApi or QT_QUICK_BACKEND), not in the graphics API.
    return QQuickWindow::sceneGraphBackend() != u"software" &&
           qEnvironmentVariable("QT_QUICK_BACKEND") != u"software";
}
