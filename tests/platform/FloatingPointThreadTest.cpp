#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "CrossPlatformTable.h"
#include "extended/Extended.h"
#include "extended/FloatingPointEnvironment.h"

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define TUVEK_TEST_X87 1
#else
#define TUVEK_TEST_X87 0
#include <cfenv>
#endif

// The x87 precision control is a state of each thread, and Windows starts every thread at
// 53 bits (MinGW's start-up code raises it for the main thread alone; Wine gives new
// threads 64). A thread that calculates must therefore set the floating-point environment
// up itself. These tests start each thread in Windows' state, whatever the platform, and
// let it calculate the cross-platform table.

namespace tuvek {
namespace {

constexpr int kThreads = 4;

// The state of a thread that Windows has just started: precision control at 53 bits,
// round to nearest, every exception masked. Without an x87, a rounding mode other than
// the calculation's stands in for it.
void EnterWindowsThreadStartState() {
#if TUVEK_TEST_X87
    const std::uint16_t windowsControlWord = 0x027F;
    __asm__ __volatile__("fldcw %0" : : "m"(windowsControlWord));
#elif defined(FE_UPWARD)
    std::fesetround(FE_UPWARD);
#endif
}

struct ThreadOutcome {
    bool setUp = false;  // FloatingPointEnvironmentIsSetUp() before the calculation
    std::vector<std::string> mismatches;
};

// Starts kThreads threads at once, each in Windows' start state, each running
// threadStart and then every kThreads-th row of the table; gives what each found.
std::vector<ThreadOutcome> CalculateOnThreads(void (*threadStart)()) {
    const std::vector<CrossPlatformRow>& table = CrossPlatformTable();
    std::vector<ThreadOutcome> outcomes(kThreads);
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        threads.emplace_back([&table, &outcome = outcomes[index], index, threadStart] {
            EnterWindowsThreadStartState();
            threadStart();
            outcome.setUp = FloatingPointEnvironmentIsSetUp();
            for (std::size_t row = index; row < table.size(); row += kThreads) {
                const std::vector<std::string> actual = CalculateRow(table[row]);
                if (actual != table[row].expected) {
                    outcome.mismatches.push_back(Compare(table[row], actual));
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return outcomes;
}

TEST(FloatingPointThreadTest, SetUpTakesEffectOnEveryCalculatingThread) {
    ASSERT_FALSE(CrossPlatformTable().empty());
    const std::vector<ThreadOutcome> outcomes = CalculateOnThreads(&SetUpFloatingPointEnvironment);
    for (int index = 0; index < kThreads; ++index) {
        const ThreadOutcome& outcome = outcomes[index];
        EXPECT_TRUE(outcome.setUp) << "thread " << index;
        EXPECT_TRUE(outcome.mismatches.empty())
            << "thread " << index << ": " << outcome.mismatches.size() << " rows differ, first "
            << outcome.mismatches.front();
    }
}

// The check above is only as good as the table's power to tell the precisions apart: left
// in Windows' start state, every thread's share of it must come out wrong somewhere.
TEST(FloatingPointThreadTest, WithoutTheSetUpEveryThreadGoesWrong) {
#if TUVEK_TEST_X87 && TUVEK_NATIVE_EXTENDED && !TUVEK_SOFT_EXTENDED
    const std::vector<ThreadOutcome> outcomes = CalculateOnThreads([] {});
    for (int index = 0; index < kThreads; ++index) {
        EXPECT_FALSE(outcomes[index].setUp) << "thread " << index;
        EXPECT_FALSE(outcomes[index].mismatches.empty()) << "thread " << index;
    }
#else
    GTEST_SKIP() << "the software extended type does not use the x87";
#endif
}

}  // namespace
}  // namespace tuvek
