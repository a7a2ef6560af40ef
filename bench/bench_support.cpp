/*
 * Replaces the global operator new and delete so that heap allocations are counted while a flag is
 * set, and reads a process's CPU time and peak memory from /proc. Benchmarks leave named figures
 * in one shared map, which is printed in name order after the table. Samples are reduced to
 * percentiles by nearest rank.
 */
#include "bench_support.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>

namespace bench {

std::atomic<bool> countingAllocations{false};
std::atomic<long> allocations{0};

std::map<std::string, double>& summaryFigures() {
    static std::map<std::string, double> figures;
    return figures;
}

double processCpuSeconds(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    if (text.rfind(')') == std::string::npos) return 0;
    // The command name in parentheses may itself hold spaces or parentheses, so counting starts
    // after the last one.
    std::size_t at = text.rfind(')') + 2;
    for (int field = 3; field < 14; ++field) at = text.find(' ', at) + 1;  // to utime, field 14
    const long utime = std::stol(text.substr(at));
    const long stime = std::stol(text.substr(text.find(' ', at) + 1));
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long processPeakRssKiB(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

double percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
    // Four samples at 0.5 give rank 2, index 1; fraction 0 gives rank 0, which takes the smallest
    // sample.
    return samples[rank == 0 ? 0 : rank - 1];
}

}  // namespace bench

void* operator new(std::size_t size) {
    if (bench::countingAllocations) ++bench::allocations;
    // malloc(0) may return null, which would pass for exhausted memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
