// A widget event sends to the listeners it had when sending began, whatever they add or remove meanwhile;
// few listeners are copied on the stack and many on the heap, and both must behave alike.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/UIEvent.h"

namespace {

using engine::UIEvent;

TEST(UIEventTest, ListenersChangedMidSendDoNotChangeThatSend) {
    for (int count : {1, 2, 8, 9, 30}) {
        SCOPED_TRACE(count);
        UIEvent<int> event;
        std::vector<int> ids;
        std::vector<int> heard;
        for (int i = 0; i < count; ++i)
            ids.push_back(event.AddListener([&, i](int v) {
                heard.push_back(i * 100 + v);
                if (i == 0) {
                    // The first takes every other listener away and adds one: this send still reaches
                    // all of the old ones and not the new one.
                    for (size_t k = 1; k < ids.size(); ++k)
                        event.RemoveListener(ids[k]);
                    event.AddListener([&](int w) { heard.push_back(-w); });
                }
            }));
        event.Invoke(7);
        ASSERT_EQ(heard.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(heard[static_cast<size_t>(i)], i * 100 + 7);

        heard.clear();
        event.Invoke(1);
        EXPECT_EQ(heard, (std::vector<int>{1, -1})) << "the next send sees the changed list";
    }
}

TEST(UIEventTest, AListenerThatThrowsDoesNotStopTheOthers) {
    for (int count : {3, 12}) {
        SCOPED_TRACE(count);
        UIEvent<> event;
        int calls = 0;
        for (int i = 0; i < count; ++i)
            event.AddListener([&, i] {
                ++calls;
                if (i == 1) throw std::runtime_error("listener failed");
            });
        event.Invoke();
        EXPECT_EQ(calls, count);
    }
}

TEST(UIEventTest, TheEventsOwnerMayGoAwayDuringTheSend) {
    for (int count : {2, 10}) {
        SCOPED_TRACE(count);
        auto event = std::make_unique<UIEvent<>>();
        int calls = 0;
        for (int i = 0; i < count; ++i)
            event->AddListener([&, i] {
                ++calls;
                if (i == 0) event.reset();  // a click that destroys its button
            });
        UIEvent<>* raw = event.get();
        raw->Invoke();
        EXPECT_EQ(calls, count);
        EXPECT_EQ(event, nullptr);
    }
}

}  // namespace
