// Timers on the virtual clock: ordering, intervals, and owner cancellation.
#include <gtest/gtest.h>

#include "platform/core/clock.h"

using namespace vella;

TEST(Scheduler, RunsDueCallbacksInTimeOrder) {
    VirtualClock clock;
    Scheduler s(clock);
    Owner owner;
    std::string trace;
    s.delay(owner, 200, [&] { trace += "b"; });
    s.delay(owner, 100, [&] { trace += "a"; });
    s.post(owner, [&] { trace += "0"; });
    clock.advance(150);
    s.runDue();
    EXPECT_EQ(trace, "0a");
    clock.advance(50);
    s.runDue();
    EXPECT_EQ(trace, "0ab");
    EXPECT_EQ(s.liveCount(), 0u);
}

TEST(Scheduler, IntervalRepeatsUntilCancelled) {
    VirtualClock clock;
    Scheduler s(clock);
    Owner owner;
    int ticks = 0;
    TimerId id = s.interval(owner, 1000, [&] { ++ticks; });
    for (int i = 0; i < 3; ++i) {
        clock.advance(1000);
        s.runDue();
    }
    EXPECT_EQ(ticks, 3);
    s.cancel(id);
    clock.advance(5000);
    s.runDue();
    EXPECT_EQ(ticks, 3);
}

TEST(Scheduler, NextOneShotDueLeavesOutIntervals) {
    VirtualClock clock;
    Scheduler s(clock);
    Owner owner, gone;
    s.interval(owner, 100, [] {});
    EXPECT_EQ(s.nextDue(), 100);
    EXPECT_EQ(s.nextOneShotDue(), -1);
    s.delay(gone, 200, [] {});
    TimerId cancelled = s.delay(owner, 300, [] {});
    s.delay(owner, 400, [] {});
    gone.cancelAll();
    s.cancel(cancelled);
    EXPECT_EQ(s.nextOneShotDue(), 400);
}

TEST(Scheduler, DestroyedOwnerNeverCallsBack) {
    VirtualClock clock;
    Scheduler s(clock);
    bool called = false;
    {
        Owner owner;
        s.delay(owner, 10, [&] { called = true; });
        s.interval(owner, 10, [&] { called = true; });
    }
    clock.advance(100);
    EXPECT_EQ(s.runDue(), 0);
    EXPECT_FALSE(called);
}

TEST(Scheduler, CallbackMayCancelALaterOne) {
    VirtualClock clock;
    Scheduler s(clock);
    Owner a, b;
    int ran = 0;
    s.delay(a, 10, [&] { ++ran; b.cancelAll(); });
    s.delay(b, 10, [&] { ++ran; });
    clock.advance(10);
    s.runDue();
    EXPECT_EQ(ran, 1);
}
