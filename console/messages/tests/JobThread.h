#pragma once
// A worker thread for tests of sends between threads: runs one job each time it is woken.

#include "console/base/CWorkerThread.h"

#include <atomic>
#include <functional>

namespace job_thread {

class JobThread final : public tw::CWorkerThread {
public:
    explicit JobThread(std::function<void()> job)
        : m_job(std::move(job))
    {
    }
    ~JobThread() override { Close(); }
    std::atomic<bool> done { false };

protected:
    void OnStart() override { }
    void DoWork() override
    {
        m_job();
        done = true;
    }
    void OnEnd() override { }

private:
    std::function<void()> m_job;
};

} // namespace job_thread
