#include "i18n/UiLanguage.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>

// The desktop application's tests run with a QApplication, drawn in software as the
// application is by default, in English unless --language=LANG names a translation.
std::unique_ptr<QCoreApplication> makeTestApplication(int& argc, char** argv) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    auto application = std::make_unique<QApplication>(argc, argv);
    for (const QString& argument : QCoreApplication::arguments()) {
        if (argument.startsWith(QStringLiteral("--language=")))
            UiLanguage::install({argument.sliced(11)});
    }
    return application;
}
