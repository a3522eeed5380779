/*
 * Shows the progress of a `JobQueue`, either as one line redrawn in place on a terminal or as a
 * plain line for each change of status. The constructor picks the stream and the form, and
 * `update` then reads the queue afresh at each call, remembering only what it last showed so as
 * not to repeat it. A live line stays on the terminal until `endLine` clears it, so that call
 * belongs before other text is written there.
 */
#include "cli/ProgressView.h"

#include "engine/JobQueue.h"
#include "model/ControlCharacters.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <sys/ioctl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Columns of the terminal on `fd`, so the live line never wraps (a wrapped line cannot be
// redrawn in place).
int columns(int fd) {
    // 80 stands in when the size cannot be read or the terminal reports a width of 0.
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

// At a width of 10, a text of 12 characters becomes its first 9 and the ellipsis. Below a width of
// 4 the text is returned whole.
QString elided(const QString& text, int width) {
    if (width < 4 || text.size() <= width)
        return text;
    return text.left(width - 1) + u'\u2026';
}

} // namespace

// Standard output is left alone when programs read it, but a terminal on standard error can still
// show the live line. Plain lines are chosen only when neither stream can carry a live one.
ProgressView::ProgressView(const CliContext& context, const JobQueue& manager,
                           bool outputIsForPrograms)
    : m_context(context), m_manager(manager) {
    if (context.outIsTerminal && !outputIsForPrograms)
        m_mode = Mode::liveOnOut;
    else if (context.errIsTerminal)
        m_mode = Mode::liveOnErr;
    else if (!outputIsForPrograms)
        m_mode = Mode::plainLines;
}

QString fileNameOf(const JobPtr& job) {
    return ControlCharacters::escaped(QFileInfo(job->userInputURL().toLocalFile()).fileName());
}

// Brings its own leading space, so callers append it directly. The fraction is cut, not rounded:
// 0.409 gives " 40%", and anything under 1% gives nothing.
QString percentOf(const JobPtr& job) {
    const int percent = int(job->progress() * 100);
    if (job->kind() == OutputKind::image || percent <= 0)
        return {};
    return u' ' + QString::number(percent) + u'%';
}

void ProgressView::update() {
    if (m_mode == Mode::none)
        return;
    if (m_mode == Mode::plainLines) {
        // A line per change of any running job's status, each with the job's own place.
        const QList<JobPtr> all = m_manager.jobs();
        for (const JobPtr& job : m_manager.runningJobs()) {
            const QString status = job->status().isEmpty()
                                       ? QCoreApplication::translate("ProgressView", "Starting")
                                       : job->status();
            // A job not seen before yields an empty string, which differs from the status because
            // an empty one was replaced by "Starting". Percentages are not compared, so progress
            // alone prints no line.
            if (m_lastStatus.value(job.get()) == status)
                continue;
            m_lastStatus.insert(job.get(), status);
            m_context.out << u"[%1/%2] "_s.arg(all.indexOf(job) + 1).arg(all.size())
                          << fileNameOf(job) << u": "_s << status << Qt::endl;
        }
        return;
    }
    const QString line = liveLine();
    // After `endLine` an unchanged line must be drawn again, hence the test of `m_drawn`.
    if (line.isEmpty() || (m_drawn && line == m_lastLine))
        return;
    m_lastLine = line;
    const bool onOut = m_mode == Mode::liveOnOut;
    QTextStream& stream = onOut ? m_context.out : m_context.err;
    // Goes back to the first column and erases the old line before writing. One column is kept
    // free, so 100 columns allow 99 characters.
    stream << "\r\x1b[K" << elided(line, columns(onOut ? STDOUT_FILENO : STDERR_FILENO) - 1);
    stream.flush();
    m_drawn = true;
}

QString ProgressView::liveLine() const {
    const qsizetype count = m_manager.jobs().size();
    const QList<JobPtr> running = m_manager.runningJobs();
    if (running.size() > 1) {
        // "[3 done/10] a.png Compressing · clip.mp4 Compressing 40% · ..."
        QStringList parts;
        for (const JobPtr& job : running)
            parts.append(fileNameOf(job) + u' ' +
                         (job->status().isEmpty()
                              ? QCoreApplication::translate("ProgressView", "Starting")
                              : job->status()) +
                         percentOf(job));
        // With several jobs running there is no single position to show, so the count of finished
        // jobs takes its place.
        return QCoreApplication::translate("ProgressView", "[%1 done/%2] ")
                   .arg(m_manager.finishedCount())
                   .arg(count) +
               parts.join(u" \u00b7 "_s);
    }
    const JobPtr job = m_manager.currentJob();
    const auto index = m_manager.currentIndex();
    if (!job || !index)
        return {};
    // The file name is filled in last, so a "%1" inside it is not taken for a marker. The index is
    // shown as the queue gives it, with no 1 added.
    QString line =
        u"[%1/%2] %3"_s.arg(*index).arg(count).arg(fileNameOf(job)) + u"  "_s + job->status();
    const int percent = int(m_manager.currentProgress() * 100);
    if (job->kind() != OutputKind::image && percent > 0)
        line += u' ' + QString::number(percent) + u'%';
    return line;
}

// Does nothing unless a live line is showing, so it can be called repeatedly and in any mode.
void ProgressView::endLine() {
    if (!m_drawn)
        return;
    QTextStream& stream = m_mode == Mode::liveOnOut ? m_context.out : m_context.err;
    stream << "\r\x1b[K";
    stream.flush();
    m_drawn = false;
}
