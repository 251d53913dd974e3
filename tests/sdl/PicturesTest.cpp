// The picture-making helpers on their own: the thread pool runs every item
// of every batch exactly once, also with two callers at a time; errands run
// elsewhere, side by side, and are waited for.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/Pictures.h"

using namespace slidecoop::platform::sdl;

namespace {

TEST(Pictures, EveryItemOfEveryBatchRunsOnce) {
    for (int n : {1, 3, 64, 1000}) {
        std::vector<std::atomic<int>> runs(n);
        for (int batch = 0; batch < 20; ++batch) ParallelFor(n, [&](int i) { runs[i].fetch_add(1); });
        for (int i = 0; i < n; ++i) ASSERT_EQ(runs[i].load(), 20) << "item " << i << " of " << n;
    }
    ParallelFor(0, [](int) { FAIL() << "no items, no calls"; });
}

TEST(Pictures, TwoCallersAtOnceBothGetTheirItemsDone) {
    std::vector<std::atomic<int>> a(500), b(500);
    std::thread other([&] {
        for (int k = 0; k < 30; ++k) ParallelFor(500, [&](int i) { b[i].fetch_add(1); });
    });
    for (int k = 0; k < 30; ++k) ParallelFor(500, [&](int i) { a[i].fetch_add(1); });
    other.join();
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(a[i].load(), 30);
        ASSERT_EQ(b[i].load(), 30);
    }
}

TEST(Pictures, AnErrandRunsOnAnotherThreadAndWaitReturnsOnceItIsDone) {
    StartErrandThreads();
    Errand errand;
    std::thread::id ranOn;
    std::atomic<bool> done{false};
    ASSERT_TRUE(errand.Run([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ranOn = std::this_thread::get_id();
        done = true;
    }));
    EXPECT_TRUE(errand.running());
    errand.Wait();
    EXPECT_TRUE(done);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(errand.running());
    errand.Wait();  // nothing to wait for
    // A second piece of work waits for the first.
    std::vector<int> order;
    ASSERT_TRUE(errand.Run([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        order.push_back(1);
    }));
    ASSERT_TRUE(errand.Run([&] { order.push_back(2); }));
    errand.Wait();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Pictures, MoreErrandsThanThreadsStartedStillRunSideBySide) {
    // Each waits until all have begun: they only finish if all run at once.
    constexpr int kErrands = 8;
    std::atomic<int> begun{0};
    {
        std::vector<std::unique_ptr<Errand>> errands;
        for (int i = 0; i < kErrands; ++i) {
            errands.push_back(std::make_unique<Errand>());
            ASSERT_TRUE(errands.back()->Run([&] {
                begun.fetch_add(1);
                while (begun.load() < kErrands) std::this_thread::yield();
            }));
        }
    }  // each waits for its work as it goes
    EXPECT_EQ(begun.load(), kErrands);
}

}  // namespace
