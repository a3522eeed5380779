/*
 * Starts the helper program in the constructor and kills it in the destructor, while waitFor
 * collects its standard output in between.
 */
#include "support/DragSource.h"

#include "support/TestEnvironment.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

DragSource::DragSource(const QProcessEnvironment& environment, const QStringList& arguments) {
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(TestEnvironment::buildDir() + u"/ovalith-drag-source"_s, arguments);
}

DragSource::~DragSource() {
    m_process.kill();
    m_process.waitForFinished();
}

bool DragSource::waitFor(const QByteArray& line, int timeoutMs) {
    return QTest::qWaitFor(
        [&] {
            // Earlier output is kept, so a line that came before this call, or in two pieces, is
            // still found.
            m_output += m_process.readAllStandardOutput();
            return m_output.contains(line);
        },
        timeoutMs);
}
