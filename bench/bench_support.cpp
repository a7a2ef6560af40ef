#include "bench_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace bench {

std::atomic<bool> countingAllocations{false};
std::atomic<long> allocations{0};

std::map<std::string, double>& summaryFigures() {
    static std::map<std::string, double> figures;
    return figures;
}

double percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
    return samples[rank == 0 ? 0 : rank - 1];
}

}  // namespace bench

void* operator new(std::size_t size) {
    if (bench::countingAllocations) ++bench::allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
