#include "RollRunner.h"

#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

#include "Exception.h"
#include "FloatingPointEnvironment.h"

namespace tuvek {

struct RollRunner::Job {
    Job(const RollCalculation& planned, RollRunner* runner) : calculation(planned), owner(runner) {}

    const RollCalculation calculation;
    std::atomic<bool> stop{false};
    // Guards owner. The worker holds it while it posts to the runner, the runner while it
    // lets go, so that no post can reach a runner that is being destroyed.
    std::mutex mutex;
    RollRunner* owner;  // null once the runner has let go of the job
};

QString RollRunner::BusyText(int percent) {
    return kBusyTextPattern.toString().arg(percent);
}

RollRunner::RollRunner(QObject* parent) : QObject(parent) {}

RollRunner::~RollRunner() {
    Release();
}

void RollRunner::Start(const RollTexts& texts, char separator) {
    Stop();
    const RollCalculation calculation(texts, separator);
    if (calculation.PassCount() <= kSynchronousPassLimit) {
        const RollResults results = calculation.Run();
        emit Finished(results);
        return;
    }
    auto job = std::make_shared<Job>(calculation, this);
    // Detached: the job's shared state keeps everything the worker touches alive, and
    // nobody ever waits for it.
    std::thread(&RollRunner::Work, job).detach();
    // Whatever the worker posts is delivered on this thread after Start has returned, so
    // it finds the job in place.
    job_ = std::move(job);
    emit Started();
}

void RollRunner::Stop() {
    if (Release()) {
        emit Stopped();
    }
}

bool RollRunner::Release() noexcept {
    if (job_ == nullptr) {
        return false;
    }
    {
        const std::lock_guard lock(job_->mutex);
        job_->owner = nullptr;
    }
    job_->stop.store(true, std::memory_order_relaxed);
    job_.reset();
    return true;
}

template <class Delivery>
void RollRunner::Post(const std::shared_ptr<Job>& job, Delivery delivery) {
    const std::lock_guard lock(job->mutex);
    RollRunner* runner = job->owner;
    if (runner == nullptr) {
        return;
    }
    // A post already on its way when the job is stopped arrives all the same; it is
    // dropped there because the runner then holds another job or none.
    QMetaObject::invokeMethod(
        runner,
        [runner, job, delivery = std::move(delivery)] {
            if (runner->job_ == job) {
                delivery(*runner);
            }
        },
        Qt::QueuedConnection);
}

void RollRunner::Work(const std::shared_ptr<Job>& job) {
    SetUpFloatingPointEnvironment();
    const std::uint64_t total = job->calculation.PassCount();
    int reported = 0;
    auto reportedAt = std::chrono::steady_clock::now();
    const auto progress = [&](std::uint64_t passesDone) {
        // In doubles: passesDone x 100 can leave 64 bits for the longest loops.
        const int percent =
            passesDone >= total
                ? 100
                : std::min(99, static_cast<int>(static_cast<double>(passesDone) * 100.0 /
                                                static_cast<double>(total)));
        const auto now = std::chrono::steady_clock::now();
        if (percent <= reported || now - reportedAt < kProgressInterval) {
            return;
        }
        reported = percent;
        reportedAt = now;
        Post(job, [percent](RollRunner& runner) { emit runner.Progress(percent); });
    };
    try {
        RollResults results = job->calculation.Run(&job->stop, progress);
        Post(job, [results = std::move(results)](RollRunner& runner) {
            runner.job_.reset();
            emit runner.Finished(results);
        });
    } catch (const EAbort&) {
        // Stopped: the runner has let go of the job and wants nothing more of it.
    } catch (const EOverflow&) {
        Post(job, [](RollRunner& runner) {
            runner.job_.reset();
            emit runner.Overflowed();
        });
    }
}

}  // namespace tuvek
