#include "engine/object/Signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The guarantees the header makes: order of adding, listeners added or removed during a raise, nested raises.
TEST(Signal, ListenersRunInOrderAndChangesDuringARaiseAreKeptAsDocumented) {
    engine::Signal<int> signal;
    std::vector<std::string> calls;
    int late = 0, second = 0;
    signal.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        if (v == 1) late = signal.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });
        if (v == 2) signal.Remove(second);
        if (v == 3) signal.Raise(30);  // runs completely before the outer raise goes on
    });
    second = signal.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });

    signal.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"})) << "added during the raise: not yet";
    calls.clear();
    signal.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}))
        << "removed during the raise: not called";
    calls.clear();
    signal.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "first 30", "late 30", "late 3"}));
    EXPECT_EQ(signal.listenerCount(), 2);
    signal.Remove(late);
    signal.RemoveAll();
    calls.clear();
    signal.Raise(4);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
