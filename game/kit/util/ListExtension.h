#pragma once
// Small list chores: add or move to the front, drop the last item, take a random item, sort numbers.
// Random picks draw one integer roll from the engine's random source.

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace floe {

class ListExtension {
  public:
    template <class T>
    static void AddToFront(std::vector<T>& list, T item) {
        list.insert(list.begin(), std::move(item));
    }

    // Only 0 < index < count moves anything; any other index leaves the list as it is.
    template <class T>
    static void MoveItemAtIndexToFront(std::vector<T>& list, int index) {
        if (index <= 0 || static_cast<size_t>(index) >= list.size()) return;
        std::rotate(list.begin(), list.begin() + index, list.begin() + index + 1);
    }

    // Callers keep the list non-empty; an empty one is left alone rather than broken.
    template <class T>
    static void RemoveAtEnd(std::vector<T>& list) {
        if (!list.empty()) list.pop_back();
    }

    // The item type's default value for an empty list.
    template <class T>
    static T GetRandomItem(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[RandomIndex(list.size())];
    }

    template <class T>
    static T GetAndRemoveRandomItem(std::vector<T>& list) {
        if (list.empty()) return T{};
        size_t i = RandomIndex(list.size());
        T item = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return item;
    }

    // 0 for an empty list.
    template <class T>
    static int GetIndexOfRemovedRandomItem(std::vector<T>& list) {
        if (list.empty()) return 0;
        size_t i = RandomIndex(list.size());
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return static_cast<int>(i);
    }

    // The old item comes back; itemToReplace takes its place, so the count stays.
    template <class T>
    static T GetAndReplaceRandomItem(std::vector<T>& list, T itemToReplace) {
        if (list.empty()) return T{};
        size_t i = RandomIndex(list.size());
        T item = std::move(list[i]);
        list[i] = std::move(itemToReplace);
        return item;
    }

    // Ascending, then reversed. NaN sorts below every number.
    static void SortHighestToLowest(std::vector<float>& list);
    static void SortHighestToLowest(std::vector<int>& list);
    static void SortLowestToHighest(std::vector<float>& list);
    static void SortLowestToHighest(std::vector<int>& list);

  private:
    static size_t RandomIndex(size_t count) {
        return static_cast<size_t>(engine::Random::Range(static_cast<int>(count)));
    }
};

}  // namespace floe
