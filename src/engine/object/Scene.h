#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A set of root objects. Loaded scenes, the surviving set and the template staging area are scenes.
class Scene {
  public:
    explicit Scene(std::string name, bool live = true) : name_(std::move(name)), live_(live) {}
    const std::string& name() const { return name_; }
    /// Objects of a scene that is not live (being built) get no callbacks and are not found.
    bool isLive() const { return live_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

  private:
    friend class World;
    std::string name_;
    bool live_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
