#pragma once

#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>

// Threads of a weak scheduling share, for in-process encodes that run beside a video so that
// the video keeps its cores. A thread's niceness can be raised but, without privilege, never
// lowered again, so such work goes to threads kept for it rather than to the slot's own.
class YieldingThreads {
public:
    explicit YieldingThreads(int niceness);
    ~YieldingThreads();

    // Runs `work` on one of the threads and waits for it: its result.
    std::optional<QString> run(const std::function<std::optional<QString>()>& work);

private:
    const int m_niceness;
    QThreadPool m_pool;
};
