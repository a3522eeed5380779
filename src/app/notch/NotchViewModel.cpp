/*
 * Turns the latest run state into the texts and progress one panel shows, and decides when that
 * panel goes away. Each route out, whether a finished run, an elapsed delay, a click or the close
 * button, ends in dismiss(), which acts once and calls onClose after the shrink animation.
 * Countdowns are never withdrawn: each remembers a generation number and does nothing if that
 * number has moved on. The scheduled callbacks hold a QPointer, because the view may be deleted
 * before they fire.
 */
#include "app/notch/NotchViewModel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

QString fileNameOf(const QUrl& url) {
    return QFileInfo(url.toLocalFile()).fileName();
}

} // namespace

NotchViewModel::NotchViewModel(Collaborators with, QString folderPath, NotchStyle style,
                               std::optional<double> dismissDelaySeconds, QObject* parent)
    : QObject(parent), m_with(std::move(with)), m_folderPath(std::move(folderPath)), m_style(style),
      m_dismissDelaySeconds(dismissDelaySeconds) {}

void NotchViewModel::setRunState(const NotchRunState& state) {
    // Read before the state is overwritten, since only a change of isRunning touches the
    // countdown. A first state that is not running therefore starts none, and progress updates
    // during a run leave it alone.
    const bool wasRunning = m_state.isRunning;
    m_state = state;
    if (state.isRunning != wasRunning) {
        ++m_afterRunGeneration; // a new run keeps the panel; an ended run starts the countdown
        if (!state.isRunning && m_with.schedule) {
            const int generation = m_afterRunGeneration;
            m_with.schedule(afterRunDismissMs, [self = QPointer(this), generation] {
                if (self && generation == self->m_afterRunGeneration)
                    self->dismiss();
            });
        }
    }
    emit contentChanged();
}

void NotchViewModel::appear() {
    if (m_dismissing)
        return;
    // Leaves the initial 0.5 scale and 47.5 offset for full size in place; the window animates
    // towards these targets.
    setAnimation(1, 0, 1);
    if (m_dismissDelaySeconds && m_with.schedule) {
        // Raising the count first means a second appear() restarts the delay: the earlier callback
        // no longer matches. A delay of 3 seconds is scheduled as 3000 ms.
        const int generation = ++m_autoDismissGeneration;
        m_with.schedule(int(std::lround(*m_dismissDelaySeconds * 1000)),
                        [self = QPointer(this), generation] {
                            if (self && generation == self->m_autoDismissGeneration)
                                self->dismiss();
                        });
    }
}

void NotchViewModel::dismiss() {
    if (m_dismissing)
        return;
    m_dismissing = true;
    // Both counts move on so that no pending countdown matches any more.
    ++m_autoDismissGeneration;
    ++m_afterRunGeneration;
    // Linux screens have no camera housing: the panel shrinks away upwards.
    setAnimation(0.1, 95, 0);
    if (m_with.schedule)
        m_with.schedule(closeAfterDismissMs, [self = QPointer(this)] {
            if (self && self->m_with.onClose)
                self->m_with.onClose(); // may delete this view
        });
    else if (m_with.onClose)
        m_with.onClose();
}

void NotchViewModel::minimize() {
    if (m_minimized)
        return;
    m_minimized = true;
    emit minimizedChanged();
}

void NotchViewModel::restore() {
    if (!m_minimized)
        return;
    m_minimized = false;
    emit minimizedChanged();
}

void NotchViewModel::close() {
    // Dismissing comes first, so when the terminated run is reported as ended, the countdown that
    // starts finds m_dismissing set and does nothing.
    dismiss();
    if (m_with.terminateRun)
        m_with.terminateRun();
}

QRect NotchViewModel::drawnArea() const {
    if (!m_minimized)
        return {0, 0, width, height};
    // Centred horizontally and flush with the top: (354 - 120) / 2 gives x = 117, so the area is
    // 117, 0, 120 by 32.
    return {(width - minimizedWidth) / 2, 0, minimizedWidth, minimizedHeight};
}

void NotchViewModel::click() {
    if (m_state.isRunning || m_dismissing)
        return;
    QList<QUrl> outputs;
    for (const JobPtr& job : std::as_const(m_state.jobs))
        outputs.append(job->outputFileURL());
    // A panel without jobs, such as a preview, has nothing to reveal but is still dismissed by the
    // click.
    if (!outputs.isEmpty() && m_with.reveal)
        m_with.reveal(outputs);
    dismiss();
}

QString NotchViewModel::title() const {
    const qsizetype count = m_state.jobs.size();
    // Without a current index the count stands in, so three jobs read "2/3" during the second and
    // "3/3" once no index is set.
    const qsizetype index = m_state.currentIndex.value_or(int(count));
    return u"%1/%2"_s.arg(index).arg(count);
}

QString NotchViewModel::subtitle() const {
    if (m_state.isRunning)
        return m_state.currentJob ? fileNameOf(m_state.currentJob->inputFileURL()) : QString();
    if (m_state.jobs.size() > 1)
        return QCoreApplication::translate("NotchViewModel", "Saved to ") + m_folderPath;
    if (m_state.jobs.size() == 1)
        return QCoreApplication::translate("NotchViewModel", "Saved as ") +
               fileNameOf(m_state.jobs.last()->outputFileURL());
    return {};
}

bool NotchViewModel::progressIndeterminate() const {
    return m_state.isRunning && m_state.currentJob &&
           QFileInfo(m_state.currentJob->inputFileURL().toLocalFile()).suffix().toLower() ==
               u"mkv"_s;
}

QString NotchViewModel::fileCountText() const {
    const qsizetype count = m_state.jobs.size();
    // English keeps its singular as a text of its own; translations give every plural form.
    return count == 1
               ? QCoreApplication::translate("NotchViewModel", "%n file", nullptr, 1)
               : QCoreApplication::translate("NotchViewModel", "%n files", nullptr, int(count));
}

QString NotchViewModel::percentText() const {
    if (!m_state.isRunning)
        return {};
    // The cast truncates, so 0.999 reads "99%" and "100%" appears only when progress reaches 1.
    return QString::number(int(m_state.progress * 100)) + u'%';
}

void NotchViewModel::setAnimation(double scale, double offset, double alpha) {
    // All three targets are stored before the single signal, so a binding never reads a mix of old
    // and new values.
    m_scale = scale;
    m_offset = offset;
    m_alpha = alpha;
    emit animationChanged();
}
