#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

class TestDesktop;

// The drag source of the window tests: ovalith-drag-source, a window of another program that
// starts a drag of files or text when pressed (it covers 100x100 pixels at (100, 400)).
class DragSource {
public:
    DragSource(const QProcessEnvironment& environment, const QStringList& arguments);
    ~DragSource();
    DragSource(const DragSource&) = delete;
    DragSource& operator=(const DragSource&) = delete;

    // Waits until the source has printed `line` ("ready", "started", "accepted", "ended ...").
    bool waitFor(const QByteArray& line, int timeoutMs = 20000);
    // Presses on the source and moves the pointer along `path`, each step arriving before the
    // next; whether the drag started.
    bool start(const TestDesktop& desktop, const QList<QPoint>& path);
    // Lets go once the window under the pointer has said it would take the drop (or after
    // `acceptMs` without that), moving the pointer over `hover` meanwhile; whether the drop
    // was taken.
    bool drop(const TestDesktop& desktop, const QList<QPoint>& hover = {}, int acceptMs = 10000);

private:
    QProcess m_process;
    QByteArray m_output;
};
