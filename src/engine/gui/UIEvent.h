#pragma once
#include <utility>

#include "engine/object/Signal.h"

namespace engine {

/// A list of listeners called in the order they were added. Listeners may add or remove listeners (or destroy
/// the event's owner) while it runs: a removed listener is not called again, even later in the same run. The
/// names a button's or a slider's users know, over the engine's Signal (which tells the rest).
template <class... Args>
class UIEvent {
  public:
    using Listener = typename Signal<Args...>::Listener;

    /// Returns an id for RemoveListener.
    int AddListener(Listener listener) { return signal_.Add(std::move(listener)); }
    void RemoveListener(int id) { signal_.Remove(id); }
    void RemoveAllListeners() { signal_.RemoveAll(); }
    int listenerCount() const { return signal_.listenerCount(); }

    void Invoke(Args... args) const { signal_.Raise(args...); }

  private:
    Signal<Args...> signal_;
};

}  // namespace engine
