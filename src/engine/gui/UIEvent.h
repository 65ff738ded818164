#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// A list of listeners called in the order they were added. Listeners may add or remove listeners (or destroy
/// the event's owner) while it runs: a removed listener is not called again, even later in the same run.
template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        const int id = nextId_++;
        entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), true}));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(entries_, [id](const auto& e) {
            if (e->id != id) return false;
            e->live = false;
            return true;
        });
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }
    int listenerCount() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) const {
        const auto snapshot = entries_;  // keeps each function alive while it runs
        for (const auto& e : snapshot)
            if (e->live) e->listener(args...);
    }

  private:
    struct Entry {
        int id;
        Listener listener;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int nextId_ = 1;
};

}  // namespace engine
