/*
 * Loads the monitoring screen into a real window from an inline QML document and drives it from
 * C++, treating a logged warning as a failure. A message handler installed for the length of the
 * test gathers warnings in a global list, and the last check reads it. Model, engine and window
 * live in an inner block, so what they log while being torn down is gathered too.
 */
#include "app/monitoring/MonitoringViewModel.h"
#include "app/monitoring/WatchSettingEditor.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList g_warnings;

// Debug and info messages are dropped; warnings and anything graver count against the test.
void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message.startsWith(u"This plugin does not support"_s)) // the offscreen platform
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(message);
}

} // namespace

// The screen inside a window as the settings window holds it: the rows, the editor's popover
// with every part of the form shown, and a custom folder chosen, all without a single warning.
TEST(MonitoringScreen, ShowsItsRowsAndTheEditorPopoverWithoutAWarning) {
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    {
        int folderPanels = 0;
        // Declared before the engine and the window, hence destroyed after them: the QML side
        // holds a plain pointer to the model. The watcher collaborator stays empty, and the folder
        // panel only counts its calls without answering.
        MonitoringViewModel model({{}, [&](std::function<void(const QString&)>) {
                                       ++folderPanels;
                                   }});
        model.addFolder(u"/srv/watched"_s);
        ASSERT_EQ(model.records().size(), 1);

        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_s);
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport Ovalith\n"
            "Window {\n"
            "  id: window\n"
            "  required property QtObject monitoring\n"
            "  width: 480; height: 500; title: \"Monitoring\"\n"
            "  MonitoringScreen { anchors.fill: parent; monitoring: window.monitoring }\n"
            "}\n",
            QUrl(u"qrc:/MonitoringScreenTest.qml"_s));
        // `monitoring` is a required property, so it has to be supplied at creation; set
        // afterwards, it would come too late and no object would be made.
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
            {{u"monitoring"_s, QVariant::fromValue<QObject*>(&model)}}));
        ASSERT_TRUE(object) << component.errorString().toStdString();
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        model.toggleEditor(model.records().first().id);
        WatchSettingEditor* editor = model.openEditor();
        ASSERT_TRUE(editor);
        QObject* popover = window->findChild<QObject*>(u"editorPopover"_s);
        ASSERT_TRUE(popover);
        EXPECT_TRUE(QTest::qWaitFor([&] { return popover->property("opened").toBool(); }, 5000));
        for (int fileType : {0, 1, 2}) { // each part of the form in turn
            editor->setFileType(fileType);
            // Polishing is when Qt Quick lays items out. Waiting for it after each type lets that
            // form's layout warnings reach the list before the next type replaces it.
            EXPECT_TRUE(QQuickTest::qWaitForPolish(window)) << fileType;
        }
        editor->setOutputFolder(1); // no folder yet: the folder panel opens
        EXPECT_EQ(folderPanels, 1);
        editor->folderChosen(u"/srv/out"_s);
        EXPECT_TRUE(QQuickTest::qWaitForPolish(window));
        EXPECT_TRUE(editor->showsCustomFolder());

        model.toggleEditor(editor->id()); // closed again
        EXPECT_TRUE(QTest::qWaitFor([&] { return !popover->property("visible").toBool(); }, 5000));
        model.remove(model.records().first().id);
        EXPECT_TRUE(QQuickTest::qWaitForPolish(window));
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u"\n"_s).toStdString();
}
