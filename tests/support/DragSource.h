#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// The drag source of the window tests: ovalith-drag-source, a window of another program that
// starts a drag of files or text when pressed (it covers 100x100 pixels at (100, 400)).
class DragSource {
public:
    DragSource(const QProcessEnvironment& environment, const QStringList& arguments);
    ~DragSource();
    DragSource(const DragSource&) = delete;
    DragSource& operator=(const DragSource&) = delete;

    // Waits until the source has printed `line` ("ready", "started", "ended ...").
    bool waitFor(const QByteArray& line, int timeoutMs = 20000);

private:
    QProcess m_process;
    QByteArray m_output;
};
