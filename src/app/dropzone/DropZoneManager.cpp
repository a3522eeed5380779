/*
 * Runs two chains that meet only in the view. A reported drag that carries a supported file shows
 * the target, appear() then asks for the button's release, and that release dismisses the target
 * and schedules its closing. Separately, drop() turns URLs into queued jobs, publish() schedules a
 * hand-off of all of them, and handOver() passes them to the runner. Both delayed steps compare a
 * counter when they fire, so a later event overrules them.
 */
#include "app/dropzone/DropZoneManager.h"

#include "app/dropzone/DragWatch.h"
#include "automation/BackgroundRunner.h"
#include "automation/NotchPanel.h"
#include "engine/JobFactory.h"
#include "model/FileType.h"
#include "settings/OptionSources.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

DropZoneManager::DropZoneManager(Collaborators with, QObject* parent)
    : QObject(parent), m_with(std::move(with)) {
    if (m_with.drags) {
        connect(m_with.drags, &DragWatch::dragOffered, this, &DropZoneManager::onDragOffered);
        connect(m_with.drags, &DragWatch::leftButtonReleased, this, &DropZoneManager::onDragEnded);
    }
}

DropZoneManager::~DropZoneManager() {
    // stop() calls the watcher through a raw pointer if watching is on, so the watcher must
    // outlive a started manager.
    stop();
}

bool DropZoneManager::start() {
    stop();
    if (!m_with.drags || !m_with.drags->start())
        return false;
    // Set only once the watcher has started; after a failure followPreference() will try again the
    // next time it is called.
    m_started = true;
    return true;
}

void DropZoneManager::stop() {
    if (!m_started)
        return;
    m_started = false;
    ++m_publication; // the pending hand-off is dropped; queued jobs go with the next drop
    m_with.drags->stop();
}

void DropZoneManager::followPreference() {
    const bool enabled = prefs::dropZoneEnabled.read();
    if (enabled && !m_started)
        start();
    else if (!enabled && m_started)
        stop();
}

void DropZoneManager::onDragOffered(quint64 serial, const QList<QUrl>& urls) {
    // m_lastSerial begins at 0, so a drag with serial 0 would count as already seen at first.
    if (!m_started || serial == m_lastSerial)
        return; // this drag has been looked at
    // Noted before the URLs are checked, so a drag without a supported file is not classified
    // again on its next report.
    m_lastSerial = serial;
    for (const QUrl& url : urls)
        if (url.isLocalFile() && FileType::classify(url).isSupported()) {
            showWindow();
            return;
        }
}

void DropZoneManager::showWindow() {
    ++m_windowGeneration; // a close still pending from the last drag must not take this one
    if (!m_windowShown) {
        m_windowShown = true;
        // The starting pose: half size and shifted by the full height. appear() animates from here
        // to full size and no shift.
        setAnimation(0.5, height, 1);
    }
    if (m_with.showWindow)
        m_with.showWindow();
    emit windowShown();
}

void DropZoneManager::appear() {
    setAnimation(1, 0, 1);
    if (m_with.drags)
        m_with.drags->watchRelease(true);
}

void DropZoneManager::onDragEnded() {
    // Comes before the check for a shown window, so release reports end even if the window is
    // already gone.
    if (m_with.drags)
        m_with.drags->watchRelease(false);
    if (!m_windowShown)
        return;
    setAnimation(0.01, height, 0);
    // The window stays up while the dismiss animation plays. If another drag shows it within that
    // time, the generation no longer matches and this close does nothing.
    const int generation = m_windowGeneration;
    if (m_with.schedule)
        m_with.schedule(closeAfterDismissMs, [self = QPointer(this), generation] {
            if (self && generation == self->m_windowGeneration)
                self->closeWindow();
        });
}

void DropZoneManager::closeWindow() {
    if (!m_windowShown)
        return;
    m_windowShown = false;
    if (m_with.closeWindow)
        m_with.closeWindow();
}

void DropZoneManager::drop(const QList<QUrl>& urls) {
    if (urls.isEmpty())
        return;
    for (const QUrl& url : urls) {
        // Read anew for every job: a change on the Settings screen applies to the next file.
        const bool usable = url.isLocalFile() && FileType::classify(url).isSupported();
        JobPtr job = usable ? JobFactory::make(url, OptionSources::dropZone()) : nullptr;
        // Jobs made earlier in this loop stay in m_jobQueue, but no publish() follows for them
        // here.
        if (!job)
            return;
        m_jobQueue.append(job);
    }
    publish();
}

void DropZoneManager::publish() {
    const int publication = ++m_publication;
    // The snapshot holds every job still queued, not just this drop's. With drops at 0 and 300 ms,
    // the first hand-off fires at 500 ms, finds a newer publication and does nothing; the second
    // fires at 800 ms with the jobs of both.
    const QList<JobPtr> published = m_jobQueue;
    if (m_with.schedule)
        m_with.schedule(debounceMilliseconds, [self = QPointer(this), publication, published] {
            if (self && publication == self->m_publication)
                self->handOver(published);
        });
}

void DropZoneManager::handOver(const QList<JobPtr>& jobs) {
    m_jobQueue.clear();
    if (jobs.isEmpty() || !m_with.runner)
        return;
    // A run that is going on gets the jobs added, and the method returns before the panel is shown
    // again.
    if (m_with.runner->isRunning()) {
        m_with.runner->appendJobs(jobs);
        emit handedOver(jobs);
        return;
    }
    m_with.runner->replaceJobsAndRun(jobs);
    emit handedOver(jobs);
    const QString folder =
        jobs.isEmpty() ? QString()
                       : QFileInfo(jobs.first()->outputFileURL().toLocalFile()).absolutePath();
    const NotchStyle style = prefs::notchStyle.read();
    if (m_with.panel && style != NotchStyle::none)
        m_with.panel->show(folder, style, std::nullopt);
}

QString DropZoneManager::text() const {
    return QCoreApplication::translate("DropZoneManager", "Drop files here to compress");
}

void DropZoneManager::setAnimation(double scale, double offset, double alpha) {
    m_scale = scale;
    m_offset = offset;
    m_alpha = alpha;
    emit animationChanged();
}
