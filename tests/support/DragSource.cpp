/*
 * Runs the drag source as a child process and steers it with the test desktop's pointer, following
 * its progress through the words it prints. Output piles up in one buffer that waitFor and drop
 * both search, so start has to come before drop, and one object serves one drag.
 */
#include "support/DragSource.h"

#include "support/RunningProgram.h"
#include "support/TestDesktop.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

DragSource::DragSource(const QProcessEnvironment& environment, const QStringList& arguments) {
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(RunningProgram::buildDir() + u"/ovalith-drag-source"_s, arguments);
}

DragSource::~DragSource() {
    m_process.kill();
    m_process.waitForFinished();
}

// Text that arrived before the call counts too, as the buffer is never emptied.
bool DragSource::waitFor(const QByteArray& line, int timeoutMs) {
    return QTest::qWaitFor(
        [&] {
            m_output += m_process.readAllStandardOutput();
            return m_output.contains(line);
        },
        timeoutMs);
}

bool DragSource::start(const TestDesktop& desktop, const QList<QPoint>& path) {
    if (!waitFor("ready"))
        return false;
    // The middle of the source's 100x100 window at (100, 400).
    desktop.moveTo({150, 450});
    desktop.press();
    if (!waitFor("started"))
        return false;
    for (const QPoint& point : path)
        desktop.moveTo(point);
    return true;
}

bool DragSource::drop(const TestDesktop& desktop, const QList<QPoint>& hover, int acceptMs) {
    // A window that appears under the pointer mid-drag is seen at the next move: until it
    // says it would take the drop, the pointer goes on moving over `hover`.
    qsizetype next = 0;
    (void)QTest::qWaitFor(
        [&] {
            m_output += m_process.readAllStandardOutput();
            if (m_output.contains("accepted"))
                return true;
            // The index wraps round: two points are visited as 0, 1, 0, 1 until accepted or timed
            // out.
            if (!hover.isEmpty())
                desktop.moveTo(hover.at(next++ % hover.size()));
            return false;
        },
        acceptMs);
    desktop.release();
    // Any ending stops the wait, but only a copy counts as taken.
    return waitFor("ended") && m_output.contains("ended copy");
}
