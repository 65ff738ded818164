#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/object/World.h"

namespace engine {

/// The components a system ticks: they join when enabled and leave when disabled or destroyed. A walk in
/// progress keeps its places (one that leaves becomes a hole, one that joins waits for the next walk).
template <class T>
class ComponentList {
  public:
    void Add(T& component) {
        if (std::find(items_.begin(), items_.end(), Ref<T>(&component)) == items_.end())
            items_.emplace_back(&component);
    }
    void Remove(T& component) {
        for (auto& item : items_)
            if (item == &component) item.Reset();
    }
    void Clear() { items_.clear(); }

    /// Calls `tick(component)` for each active and enabled one that is not being destroyed, guarded as
    /// `hook` (an exception is logged and the walk goes on), then drops the holes.
    template <class Tick>
    void ForEachActive(const char* hook, Tick&& tick) {
        T* current = nullptr;
        World::GuardedWalk(
            items_.size(),
            [&](std::size_t i) {
                current = items_[i].Get();
                if (current && current->isActiveAndEnabled() && !current->IsDestroying()) tick(*current);
            },
            [&](std::size_t) { World::LogCurrentException(*current, hook); });
        std::erase_if(items_, [](const Ref<T>& item) { return !item; });
    }

  private:
    std::vector<Ref<T>> items_;
};

}  // namespace engine
