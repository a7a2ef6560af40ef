// The show allocates nothing on the heap once it runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "presentation/sequence.h"
#include "test_support.h"

using namespace platform;

namespace {
// Off outside the show, so that the setup and the test framework's own allocations are not
// counted.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// A request for zero bytes must still yield a non-null pointer, hence the 1.
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory now comes from malloc, so both forms of delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(Allocation, WholeRunAllocatesNothing) {
    host::HeadlessOptions options;
    std::string bad;
    ASSERT_TRUE(host::parseKeyScript("f1 a+b esc", options.keyPresses, bad));
    ServicesFixture services(options);
    setTraceFile(nullptr);
    int exitCode = -1;
    counting = true;
    // runPresentation never returns; the run ends with the ProgramEnded exception, and -1 remains
    // if no exit code arrives.
    try {
        runPresentation();
    } catch (const ProgramEnded& ended) {
        exitCode = ended.exitCode;
    }
    counting = false;
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(machine.vga.grid.rows, 25) << "the show really ran to its end";
}
