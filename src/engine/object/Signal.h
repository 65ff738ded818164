#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// A typed event: listeners are called synchronously, in the order they were added, on the raiser's call
/// stack. Re-entrancy:
/// - a listener may add or remove listeners (of this signal or others) while it runs; one added during a
///   raise is first called at the next raise, one removed is not called again, even later in the same raise;
/// - a listener may raise the same signal again: that inner raise runs completely (to every listener then
///   present) before the outer one goes on with its next listener;
/// - the signal's owner may be destroyed by a listener only if nothing raises it afterwards in that call.
template <class... Args>
class Signal {
  public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for Remove.
    int Add(Listener listener) {
        const int id = nextId_++;
        entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), true}));
        return id;
    }
    void Remove(int id) {
        std::erase_if(entries_, [id](const auto& e) {
            if (e->id != id) return false;
            e->live = false;
            return true;
        });
    }
    void RemoveAll() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }
    int listenerCount() const { return static_cast<int>(entries_.size()); }

    void Raise(Args... args) const {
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
