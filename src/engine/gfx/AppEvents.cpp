#include "engine/gfx/AppEvents.h"

#include <algorithm>

namespace engine {

int AppEvents::AddListener(Listener listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void AppEvents::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void AppEvents::Dispatch(const AppEvent& event) {
    // A listener may subscribe or unsubscribe others while we walk: walk a snapshot.
    const auto snapshot = listeners_;
    for (const Entry& e : snapshot) {
        const bool stillThere =
            std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& l) { return l.id == e.id; });
        if (stillThere) e.listener(event);
    }
}

}  // namespace engine
