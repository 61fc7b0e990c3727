#include "platform/db/row_parts.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace db {

namespace {

// More threads than this gain little on a result of some hundred thousand rows (the memory
// allocator and the caches become the limit); up to there, a year's documents are read, made
// and freed about a third faster on eight threads than on four.
constexpr unsigned most_threads = 8;

// A thread costs some tens of microseconds to start and end: a part converts at least this
// many values, which take a few milliseconds.
constexpr qsizetype values_per_part = 50000;

}  // namespace

qsizetype rows_per_part(qsizetype columns) {
    return std::max<qsizetype>(1, values_per_part / std::max<qsizetype>(1, columns));
}

void in_row_parts(qsizetype count, qsizetype least, const std::function<void(qsizetype, qsizetype)>& work) {
    if (count <= 0) return;
    // Asked once: the library reads it from the system on every call (a file opened and read on
    // Linux), which would cost a small read more than its rows.
    static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const qsizetype parts =
        std::clamp<qsizetype>(count / std::max<qsizetype>(1, least), 1, qsizetype(std::min(cores, most_threads)));
    if (parts == 1) {
        work(0, count);
        return;
    }
    std::vector<std::exception_ptr> failed(static_cast<size_t>(parts));
    auto run = [&](qsizetype part) {
        try {
            work(count * part / parts, count * (part + 1) / parts);
        } catch (...) {
            failed[size_t(part)] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(parts - 1));
    qsizetype started = 1;  // parts 1 to started - 1 run on threads of their own
    try {
        for (; started < parts; ++started) helpers.emplace_back(run, started);
    } catch (const std::system_error&) {
        // No thread to be had: the caller's thread does the rest.
    }
    run(0);
    for (qsizetype part = started; part < parts; ++part) run(part);
    for (std::thread& t : helpers) t.join();
    for (const std::exception_ptr& e : failed)
        if (e) std::rethrow_exception(e);
}

}  // namespace db
