#include "app/DesktopApp.h"

#include "app/shell/Application.h"
#include "app/shell/SceneGraphChoice.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/UrlRouter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QQuickStyle>

#include "history/HistoryRecording.h"
#include "i18n/UiLanguage.h"
#include "platform/ApplicationId.h"
#include "platform/DesktopLaunch.h"

using namespace Qt::Literals::StringLiterals;

namespace DesktopApp {

int run(int argc, char** argv) {
    QStringList targets;
    const QString workingFolder = QDir::currentPath();
    for (int i = 1; i < argc; ++i)
        targets.append(UrlRouter::urlText(QFile::decodeName(argv[i]), workingFolder));

    // A running instance takes over: this launch needs no display at all.
    const InstanceMessage message{targets};
    if (SingleInstance::sendToRunning(message))
        return 0;
    if (!DesktopLaunch::haveDisplay())
        return noDisplay;

    QApplication app(argc, argv);
    // The user's language, before any window, menu or notification is made.
    UiLanguage::install();
    SceneGraphChoice::apply();
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        QQuickStyle::setStyle(u"Fusion"_s); // the desktop palette's look
    QApplication::setApplicationName(u"ovalith"_s);
    QApplication::setOrganizationName(u"ovalith"_s);
    QApplication::setApplicationDisplayName(u"Ovalith"_s);
    QApplication::setApplicationVersion(QStringLiteral(OVALITH_VERSION));
    QGuiApplication::setDesktopFileName(applicationId());
    HistoryRecording::follow();

    SingleInstance instance;
    if (!instance.listen()) {
        // Another instance started meanwhile, or there is no private place for the socket.
        if (SingleInstance::sendToRunning(message))
            return 0;
    }
    Application application(instance);
    application.finishLaunching(targets);
    return app.exec();
}

} // namespace DesktopApp
