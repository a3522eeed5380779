#include "app/shell/SceneGraphChoice.h"

#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

using namespace Qt::Literals::StringLiterals;

namespace {

// A context that is made and made current on an offscreen surface is one Qt Quick can use;
// a display without GLX or EGL fails here, not in the first window. Mesa's software
// rasterisers (llvmpipe and the like, as under Xvfb or in a virtual machine without a GPU) work
// too, but cost the idle application some 100 MB and a frame's time on the CPU: there the
// software scene graph draws the windows, and the detail sheet shows decoded frames.
bool hardwareOpenGLWorks() {
    // Without a GPU device there is nothing but a software rasteriser to find, and only
    // making a context to ask would already load it (and its memory) into the process.
    if (QDir(u"/dev/dri"_s).entryList({u"renderD*"_s, u"card*"_s}, QDir::System).isEmpty())
        return false;
    QOpenGLContext context;
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    const auto* renderer =
        reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const QString name = QString::fromLatin1(renderer ? renderer : "").toLower();
    context.doneCurrent();
    for (const char* software : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
        if (name.contains(QLatin1String(software)))
            return false;
    return !name.isEmpty();
}

} // namespace

void SceneGraphChoice::apply() {
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ||
        !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        return;
    QQuickWindow::setGraphicsApi(hardwareOpenGLWorks() ? QSGRendererInterface::OpenGL
                                                       : QSGRendererInterface::Software);
}

bool SceneGraphChoice::drawsVideo() {
    // The software scene graph is a backend of its own: it shows in the backend's name (set by
    // setGraphicsApi or QT_QUICK_BACKEND), not in the graphics API.
    return QQuickWindow::sceneGraphBackend() != u"software" &&
           qEnvironmentVariable("QT_QUICK_BACKEND") != u"software";
}
