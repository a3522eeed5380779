#include "engine/YieldingThreads.h"

#include <future>

#include <sys/resource.h>
#include <unistd.h>

YieldingThreads::YieldingThreads(int niceness) : m_niceness(niceness) {
    m_pool.setObjectName(QStringLiteral("YieldingThreads"));
}

YieldingThreads::~YieldingThreads() {
    m_pool.waitForDone();
}

std::optional<QString> YieldingThreads::run(const std::function<std::optional<QString>()>& work) {
    std::promise<std::optional<QString>> done;
    std::future<std::optional<QString>> result = done.get_future();
    m_pool.start([&] {
        // Each time: a pool thread may be new. Failure leaves the thread as it was.
        ::setpriority(PRIO_PROCESS, ::gettid(), m_niceness);
        done.set_value(work());
    });
    return result.get();
}
