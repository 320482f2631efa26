/*
 * Checks that an event registry gives each registered sink its own positive handle, and that
 * signalling a handle reaches that sink alone. Handles that are zero, negative, destroyed or not
 * handed out must be ignored quietly.
 */
#include <gtest/gtest.h>
#include <vector>

#include "platform/events/event_registry.h"

namespace platform {
namespace {

class RecordingSink final : public DirectXEvent8 {
  public:
    void DXCallback(int32_t eventid) override { calls.push_back(eventid); }
    std::vector<int32_t> calls;
};

TEST(EventRegistry, SignalCallsOnlyThatSinkWithItsHandle) {
    EventRegistry registry;
    RecordingSink first, second;
    const int32_t a = registry.Create(&first);
    const int32_t b = registry.Create(&second);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    registry.Signal(b);
    EXPECT_TRUE(first.calls.empty());
    // The braces make a list of one element, so this demands exactly one call carrying b, not
    // merely some call.
    EXPECT_EQ(second.calls, std::vector<int32_t>{b});
}

TEST(EventRegistry, UnknownHandleCallsNothing) {
    EventRegistry registry;
    RecordingSink sink;
    const int32_t live = registry.Create(&sink);
    const int32_t gone = registry.Create(&sink);
    registry.Destroy(gone);
    // The handle gone was valid until Destroy, and live + 100 was not returned by either Create
    // here.
    for (const int32_t handle : {0, -1, gone, live + 100}) {
        registry.Signal(handle);
        EXPECT_FALSE(registry.Known(handle)) << handle;
    }
    EXPECT_TRUE(sink.calls.empty());
}

TEST(EventRegistry, NullSinkGetsNoHandle) {
    EventRegistry registry;
    EXPECT_EQ(registry.Create(nullptr), 0);
}

} // namespace
} // namespace platform
