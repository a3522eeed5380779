/*
 * Holds the state of the notes beside the compress button: the notification reminder, the error
 * from asking for notifications, and the review link. A run's start schedules the reminder, its
 * end withdraws it and draws for the link, and new inputs clear the error and the link. Callbacks
 * that come later check a guarded pointer first, as this object may be gone by then.
 */
#include "app/compress/CompressBanners.h"

#include "app/compress/NotificationAccess.h"
#include "settings/Preferences.h"

#include <QPointer>

namespace {

// The review page the invitation leads to; none is known, so the invitation stays hidden.
const Preference<QString> reviewPageURL{"reviewPageURL", {}};

} // namespace

CompressBanners::CompressBanners(Collaborators with, QObject* parent)
    : QObject(parent), m_with(std::move(with)) {}

void CompressBanners::runStarted(std::function<bool()> stillRunning) {
    if (prefs::notifyWhenFinish.read())
        return;
    // Each start takes a new token, so a reminder left from an earlier run finds another number
    // and does nothing: run one waits on 1, its end moves to 2, run two waits on 3.
    const quint64 token = ++m_reminderToken;
    QPointer<CompressBanners> self(this);
    m_with.schedule(reminderDelayMs, [self, token, stillRunning = std::move(stillRunning)] {
        if (!self || token != self->m_reminderToken)
            return;
        // Asked again after the delay, as notifications may have been turned on or the run may
        // have ended meanwhile.
        if (!prefs::notifyWhenFinish.read() && stillRunning()) {
            self->m_showGetNotificationReminder = true;
            emit self->changed();
        }
    });
}

void CompressBanners::runEnded() {
    cancelReminder();
    m_shouldShowProductHuntLink = !prefs::didOpenProductHuntLink.read() &&
                                  !reviewPageURL.read().isEmpty() && m_with.randomOneInTen() == 4;
    emit changed();
}

void CompressBanners::inputsSet() {
    m_notificationErrorMessage.reset();
    m_shouldShowProductHuntLink = false;
    emit changed();
}

void CompressBanners::cancelReminder() {
    ++m_reminderToken;
    m_showGetNotificationReminder = false;
}

void CompressBanners::notifyMe() {
    QPointer<CompressBanners> self(this);
    m_with.requestNotifications([self](const std::optional<QString>& error) {
        if (!self)
            return;
        if (error) {
            self->m_notificationErrorMessage =
                tr("%1. Please check your notification settings").arg(*error);
        } else {
            // The preference is written only when the request succeeds, so a refusal leaves the
            // reminder showing with its error.
            self->m_notificationErrorMessage.reset();
            self->m_showGetNotificationReminder = false;
            prefs::notifyWhenFinish.write(true);
        }
        emit self->changed();
    });
}

void CompressBanners::closeReminder() {
    m_showGetNotificationReminder = false;
    emit changed();
}

bool CompressBanners::canOpenNotificationSettings() const {
    return NotificationAccess::settingsCommand().has_value();
}

void CompressBanners::openNotificationSettings() {
    NotificationAccess::openSettings();
}

void CompressBanners::openReviewPage() {
    const QUrl page(reviewPageURL.read());
    // Only a web page: the setting is text anyone could have put a command-like URL in.
    if (!page.isValid() || (page.scheme() != u"https" && page.scheme() != u"http"))
        return;
    m_with.openUrl(page);
    // Kept in the preferences, so runEnded() stops drawing for the link in later runs too.
    prefs::didOpenProductHuntLink.write(true);
    m_shouldShowProductHuntLink = false;
    emit changed();
}
