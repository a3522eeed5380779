#include "support/TestEnvironment.h"

#include <QApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>

// The desktop application's tests run with a QApplication, drawn in software as the
// application is by default.
std::unique_ptr<QCoreApplication> makeTestApplication(int& argc, char** argv) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    return std::make_unique<QApplication>(argc, argv);
}
