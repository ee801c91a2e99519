/*
 * Checks the list helpers: adding and removing at the ends, moving an item to the front, picking
 * random items, and sorting numbers. The random tests replace the generator with a scripted one
 * for the length of a scope, which makes each pick predictable and lets the number of draws be
 * counted. Apart from reading a random item, the helpers change the list in place, so most checks
 * compare the whole list afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/kit/util/ListExtension.h"
#include "tests/support/TestSupport.h"

namespace floe {
namespace {

using test::ScopedScriptedRandom;

TEST(ListExtensionTest, AddToFrontAndRemoveAtEndKeepARecentScoresList) {
    std::vector<int> scores{5, 4};
    ListExtension::AddToFront(scores, 9);
    EXPECT_EQ(scores, (std::vector<int>{9, 5, 4}));
    // Drops the last item, which is the oldest score because new ones enter at the front.
    ListExtension::RemoveAtEnd(scores);
    EXPECT_EQ(scores, (std::vector<int>{9, 5}));

    std::vector<int> empty;
    ListExtension::RemoveAtEnd(empty);  // callers should not, but it must not break the list
    EXPECT_TRUE(empty.empty());
}

TEST(ListExtensionTest, MoveItemAtIndexToFrontOnlyMovesInsideTheList) {
    const std::vector<std::string> start{"a", "b", "c", "d"};
    struct Case {
        int index;
        std::vector<std::string> expected;
    };
    // The items before the moved one shift back by one and keep their order. Index 0 is already in
    // front, and negative indexes or those from the size (4) upwards leave the list as it is.
    const Case cases[] = {
        {2, {"c", "a", "b", "d"}},
        {3, {"d", "a", "b", "c"}},
        {1, {"b", "a", "c", "d"}},
        {0, start},
        {-1, start},
        {4, start},
        {99, start},
    };
    for (const auto& c : cases) {
        std::vector<std::string> list = start;
        ListExtension::MoveItemAtIndexToFront(list, c.index);
        EXPECT_EQ(list, c.expected) << c.index;
    }
}

TEST(ListExtensionTest, RandomItemOperationsUseOneIntegerRoll) {
    {
        // The scripted integer is used directly as the index, so 2 picks the third item. Each
        // block has its own scope so that its script ends before the next one starts.
        ScopedScriptedRandom random({}, {2});
        const std::vector<int> list{10, 20, 30};
        EXPECT_EQ(ListExtension::GetRandomItem(list), 30);
        EXPECT_EQ(random->intDraws(), 1);
    }
    {
        ScopedScriptedRandom random({}, {1});
        std::vector<int> list{10, 20, 30};
        EXPECT_EQ(ListExtension::GetAndRemoveRandomItem(list), 20);
        EXPECT_EQ(list, (std::vector<int>{10, 30}));
    }
    {
        ScopedScriptedRandom random({}, {1});
        std::vector<int> list{10, 20, 30};
        // Returns the position the item had, not its value; the item itself is lost to the caller.
        EXPECT_EQ(ListExtension::GetIndexOfRemovedRandomItem(list), 1);
        EXPECT_EQ(list, (std::vector<int>{10, 30}));
    }
    {
        ScopedScriptedRandom random({}, {0});
        std::vector<std::string> list{"x", "y"};
        // Returns the old item and puts the new one in the same place, so the size and the order
        // of the rest stay the same.
        EXPECT_EQ(ListExtension::GetAndReplaceRandomItem(list, std::string("z")), "x");
        EXPECT_EQ(list, (std::vector<std::string>{"z", "y"}));
    }
}

TEST(ListExtensionTest, EmptyListsGiveTheDefaultWithoutDrawing) {
    // The script is empty, as no roll may be taken: an empty list has no valid index to draw.
    ScopedScriptedRandom random({}, {});
    std::vector<std::string> words;
    std::vector<int> numbers;
    std::vector<int*> objects;
    EXPECT_EQ(ListExtension::GetRandomItem(words), "");
    EXPECT_EQ(ListExtension::GetAndRemoveRandomItem(numbers), 0);
    EXPECT_EQ(ListExtension::GetAndReplaceRandomItem(objects, static_cast<int*>(nullptr)), nullptr);
    // 0 is also a real index, so callers must check for an empty list themselves to tell the two
    // apart.
    EXPECT_EQ(ListExtension::GetIndexOfRemovedRandomItem(numbers), 0);
    EXPECT_TRUE(numbers.empty());
    EXPECT_TRUE(objects.empty());
    EXPECT_EQ(random->intDraws(), 0);
}

TEST(ListExtensionTest, SortsNumbersBothWays) {
    std::vector<int> ints{3, 1, 2};
    ListExtension::SortHighestToLowest(ints);
    EXPECT_EQ(ints, (std::vector<int>{3, 2, 1}));
    ListExtension::SortLowestToHighest(ints);
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 3}));

    // Holds 0.5 twice to show that equal values are both kept.
    std::vector<float> floats{0.5f, -2.0f, 7.25f, 0.5f};
    ListExtension::SortHighestToLowest(floats);
    EXPECT_EQ(floats, (std::vector<float>{7.25f, 0.5f, 0.5f, -2.0f}));
    ListExtension::SortLowestToHighest(floats);
    EXPECT_EQ(floats, (std::vector<float>{-2.0f, 0.5f, 0.5f, 7.25f}));
}

TEST(ListExtensionTest, FloatSortsStayOrderedWithNaN) {
    // A plain < is no valid ordering for std::sort once NaN is present, so NaN needs a fixed
    // place: below all numbers, first when ascending and last when descending.
    std::vector<float> values{2, std::nanf(""), -1, 1, std::nanf(""), 0};
    ListExtension::SortLowestToHighest(values);
    ASSERT_EQ(values.size(), 6u);
    EXPECT_TRUE(std::isnan(values[0]) && std::isnan(values[1]));
    // NaN never equals itself, so the two NaNs are tested with isnan and only the four numbers
    // after them are compared as a list.
    EXPECT_EQ((std::vector<float>(values.begin() + 2, values.end())), (std::vector<float>{-1, 0, 1, 2}));
    ListExtension::SortHighestToLowest(values);
    EXPECT_EQ((std::vector<float>(values.begin(), values.begin() + 4)), (std::vector<float>{2, 1, 0, -1}));
    EXPECT_TRUE(std::isnan(values[4]) && std::isnan(values[5]));
}

}  // namespace
}  // namespace floe
