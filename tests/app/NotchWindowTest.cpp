/*
 * Creates the compact panel from its QML file with a running job behind it, finds the visible stop
 * button among the window's items and clicks it, expecting exactly one call to terminateRun.
 */
#include "QuickItems.h"
#include "app/notch/NotchViewModel.h"
#include "app/shell/ViewModelCreation.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

// The compact progress panel has a stop control of its own during a run; it stops the run as
// the expanded panel's close button does.
TEST(NotchWindow, TheCompactPanelStopsTheRun) {
    int stops = 0;
    NotchViewModel::Collaborators with;
    with.terminateRun = [&] {
        ++stops;
    };
    // Outlives the engine and the window declared below, which refer to it by plain pointer.
    NotchViewModel notch(with, u"/w"_s, NotchStyle::compact, std::nullopt);
    NotchRunState running;
    running.isRunning = true;
    running.jobs = {std::make_shared<Job>(
        QUrl::fromLocalFile(u"/w/a.mp4"_s),
        VideoOutput{VideoQuality::Kind::high, VideoDimension::same, VideoFormat::mp4},
        OutputFolder::same, QString(), u"_out"_s, false)};
    // Counted from one, so 1 is the first and only job, the same one set as currentJob.
    running.currentIndex = 1;
    running.currentJob = running.jobs.first();
    notch.setRunState(running);

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine, QUrl(u"qrc:/Ovalith/notch/NotchWindow.qml"_s));
    std::unique_ptr<QObject> object(createWithViewModels(
        engine, component, {{u"notch"_s, QVariant::fromValue<QObject*>(&notch)}}));
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    window->show();
    // Found by its type, visibility and sign, so the test needs no object name in the QML. The
    // visibility check passes over a button with the same sign that the compact layout does not
    // display.
    QQuickItem* stop = findItem(window->contentItem(), [](QQuickItem* item) {
        return item->inherits("QQuickAbstractButton") && item->isVisible() &&
               item->property("text").toString() == u"\u2715"_s;
    });
    ASSERT_TRUE(stop) << "no stop control in the compact panel";
    // Emits the button's signal by name, so no mouse event, position or exposed window is needed.
    QMetaObject::invokeMethod(stop, "clicked");
    EXPECT_EQ(stops, 1);
}
