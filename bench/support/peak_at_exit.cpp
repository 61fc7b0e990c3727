// Built into every benchmark program (zavlin_bench): as the program ends, the most resident memory
// it held over its whole run is printed as its last figure, `peak_rss_mb`, so that no benchmark
// is without it. A program ended by _exit (a child that another times) prints nothing.

#include <cstdlib>

#include "bench_support.h"

namespace {

void print_peak() { bench::print("peak_rss_mb", bench::peak_rss_mb(), "MB"); }

const bool registered = [] { return std::atexit(print_peak) == 0; }();

}  // namespace
