#include "platform/db/reads_beside.h"

#include <exception>
#include <memory>
#include <thread>

#include "platform/db/parallel_read.h"

namespace db {

std::vector<row_set> query_beside(connection& c, const reads& here, const reads& beside) {
    std::vector<row_set> out;
    if (c.kind() != backend::postgres || c.transaction_depth() > 0 || beside.empty() || here.empty()) {
        reads all = here;
        all.insert(all.end(), beside.begin(), beside.end());
        const parallel_read cores(c);
        return c.query_all(all);
    }
    // The second connection is opened and used in its own thread only, as Qt's driver requires of
    // a connection; it is opened while `c` already reads.
    std::vector<row_set> besides;
    std::exception_ptr failed_beside;
    bool opened = false;
    std::thread other([&, params = c.params()] {
        std::unique_ptr<connection> second;
        try {
            second = connection::open(params);
        } catch (...) {
            return;  // a server that takes no more connections: `c` reads these too, afterwards
        }
        opened = true;
        try {
            const parallel_read cores(*second);
            besides = second->query_all(beside);
        } catch (...) {
            failed_beside = std::current_exception();
        }
    });
    std::exception_ptr failed_here;
    try {
        const parallel_read cores(c);
        out = c.query_all(here);
    } catch (...) {
        failed_here = std::current_exception();
    }
    other.join();
    if (failed_here) std::rethrow_exception(failed_here);
    if (failed_beside) std::rethrow_exception(failed_beside);
    if (!opened) {
        const parallel_read cores(c);
        besides = c.query_all(beside);
    }
    for (size_t i = 0; i < besides.size(); ++i) {
        besides[i].remember_source(&c, beside[i].first, beside[i].second);
        out.push_back(std::move(besides[i]));
    }
    return out;
}

}  // namespace db
