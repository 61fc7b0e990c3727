#pragma once
// Runs of one work on threads beside the test's own connection, for the races between a lock the
// test holds and the writers that wait for it: what each run threw is kept, and every run has
// ended once join() returns (or the object goes).
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

class runs_beside {
public:
    runs_beside(int count, const std::function<void()>& work) : errors_(std::size_t(count)) {
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this, work, i] {
                try {
                    work();
                } catch (const std::exception& e) {
                    errors_[std::size_t(i)] = QString::fromUtf8(e.what());
                }
                ++finished_;
            });
    }
    runs_beside(const runs_beside&) = delete;
    runs_beside& operator=(const runs_beside&) = delete;
    ~runs_beside() { join(); }

    int finished() const { return finished_.load(); }
    // Waits for every run; what each threw, empty where it ended well.
    const std::vector<QString>& join() {
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
        return errors_;
    }

private:
    std::vector<QString> errors_;
    std::atomic<int> finished_{0};
    std::vector<std::thread> threads_;
};
