#pragma once

#include "app/compress/CompressViewModel.h"
#include "app/notify/Notifier.h"
#include "support/DesktopStandIns.h"
#include "support/FakeDesktop.h"
#include "support/PrivateBus.h"
#include "support/RunnerHarness.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

// The compress view with a stand-in tool that makes every result 40 bytes, posting its
// notifications through the real notifier to a private bus, where the desktop's notification
// server and file manager are stand-ins. `problem()` says what is missing, empty when all is set.
struct NotifyingCompressView {
    NotifyingCompressView() {
        if (!bus.problem.isEmpty())
            return;
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
        desktop.install();
        runner.toolArguments = [](const Job&) {
            return QStringList{QStringLiteral("--bytes"), QStringLiteral("40")};
        };
        CompressViewModel::Collaborators with;
        with.runner = &runner;
        with.schedule = clock.scheduler();
        with.post = [this](const FinishNotification& n) {
            notifier.post(n.identifier, n.title, n.body, n.fileURLs);
        };
        with.probe = [](const QString&) {
            return MediaChecks::Facts{};
        };
        model = std::make_unique<CompressViewModel>(with);
        standIns = std::make_unique<DesktopStandIns>(bus.address);
    }
    QString problem() const { return bus.problem; }

    // A file of `size` bytes at `name` under the test's folder.
    static QString file(const QString& name, qint64 size) {
        const QString path = TestEnvironment::path(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(size, 'x'));
        return path;
    }

    PrivateBus bus;
    FakeDesktop desktop;
    FakeToolQueue runner;
    ManualScheduler clock;
    Notifier notifier;
    QSignalSpy posted{&notifier, &Notifier::posted};
    std::unique_ptr<CompressViewModel> model;
    std::unique_ptr<DesktopStandIns> standIns;
};
