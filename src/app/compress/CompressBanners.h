#pragma once

#include "app/shell/Scheduler.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The notes beside the compress button: the reminder to get notified when a run takes long
// (and why notifications could not be turned on), and the invitation to review the app after
// a run.
class CompressBanners : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The compress view-model's banners")
    Q_PROPERTY(bool showGetNotificationReminder READ showGetNotificationReminder NOTIFY changed)
    Q_PROPERTY(QString notificationErrorMessage READ notificationErrorMessage NOTIFY changed)
    Q_PROPERTY(bool canOpenNotificationSettings READ canOpenNotificationSettings CONSTANT)
    Q_PROPERTY(bool shouldShowProductHuntLink READ shouldShowProductHuntLink NOTIFY changed)

public:
    static constexpr int reminderDelayMs = 10000;

    struct Collaborators {
        Scheduler schedule;
        std::function<void(std::function<void(const std::optional<QString>&)>)>
            requestNotifications;
        std::function<int()> randomOneInTen; // 0 to 9
        std::function<void(const QUrl&)> openUrl;
    };

    explicit CompressBanners(Collaborators with, QObject* parent = nullptr);

    // A run started: unless notifications are on, the reminder shows if it is still running
    // after ten seconds.
    void runStarted(std::function<bool()> stillRunning);
    // The run did not start, or it ended (then the invitation may show, one time in ten).
    void runNotStarted() { cancelReminder(); }
    void runEnded();
    // New inputs: the last run's notes go.
    void inputsSet();

    Q_INVOKABLE void notifyMe();
    Q_INVOKABLE void closeReminder();
    Q_INVOKABLE void openNotificationSettings();
    Q_INVOKABLE void openReviewPage();

    bool showGetNotificationReminder() const { return m_showGetNotificationReminder; }
    QString notificationErrorMessage() const {
        return m_notificationErrorMessage.value_or(QString());
    }
    bool canOpenNotificationSettings() const;
    bool shouldShowProductHuntLink() const { return m_shouldShowProductHuntLink; }

signals:
    void changed();

private:
    void cancelReminder();

    Collaborators m_with;
    bool m_showGetNotificationReminder = false;
    std::optional<QString> m_notificationErrorMessage;
    bool m_shouldShowProductHuntLink = false;
    quint64 m_reminderToken = 0; // a pending reminder shows only while its token is current
};
