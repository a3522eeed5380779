#include "cli/ProgressView.h"

#include "engine/JobQueue.h"
#include "model/ControlCharacters.h"

#include <QFileInfo>

#include <sys/ioctl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Columns of the terminal on `fd`, so the live line never wraps (a wrapped line cannot be
// redrawn in place).
int columns(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

QString elided(const QString& text, int width) {
    if (width < 4 || text.size() <= width)
        return text;
    return text.left(width - 1) + u'\u2026';
}

} // namespace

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

void ProgressView::update() {
    if (m_mode == Mode::none)
        return;
    const JobPtr job = m_manager.currentJob();
    const auto index = m_manager.currentIndex();
    if (!job || !index)
        return;
    const QString head = u"[%1/%2] %3"_s.arg(*index)
                             .arg(m_manager.jobs().size())
                             .arg(ControlCharacters::escaped(
                                 QFileInfo(job->inputFileURL().toLocalFile()).fileName()));
    const QString status = job->status();
    if (m_mode == Mode::plainLines) {
        if (head + status != m_lastLine) {
            m_lastLine = head + status;
            m_context.out << head << u": "_s << (status.isEmpty() ? u"Starting"_s : status)
                          << Qt::endl;
        }
        return;
    }
    QString line = head + u"  "_s + status;
    const int percent = int(m_manager.currentProgress() * 100);
    if (job->kind() != OutputKind::image && percent > 0)
        line += u' ' + QString::number(percent) + u'%';
    const bool onOut = m_mode == Mode::liveOnOut;
    QTextStream& stream = onOut ? m_context.out : m_context.err;
    stream << "\r\x1b[K" << elided(line, columns(onOut ? STDOUT_FILENO : STDERR_FILENO) - 1);
    stream.flush();
    m_drawn = true;
}

void ProgressView::endLine() {
    if (!m_drawn)
        return;
    QTextStream& stream = m_mode == Mode::liveOnOut ? m_context.out : m_context.err;
    stream << "\r\x1b[K";
    stream.flush();
    m_drawn = false;
}
