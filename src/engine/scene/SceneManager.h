#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Scene.h"
#include "engine/time/FrameLoop.h"

namespace engine {

/// Progress of a scene load. `isDone` turns true on the frame the new scene is in place.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
    /// Set (and isDone true) when the load could not happen, such as an unknown scene name.
    std::string error;
};

/// Makes the root objects of a scene with GameObject::Create and Instantiate.
using SceneBuilder = std::function<void()>;

/// Scenes by name; loads replace every loaded scene except the objects marked to survive loads.
class SceneManager {
  public:
    /// Registers (or replaces) the builder of scene `name`.
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);

    /// Single-mode load at the start of the next frame; the caller polls `isDone`.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// Single-mode load now (start-up, tools, tests). False for an unknown scene.
    static bool LoadScene(const std::string& name);

    /// The active scene ("Untitled" and empty before any load).
    static Scene& GetActiveScene();
    /// Loaded scenes in load order (the surviving set is not one of them).
    static int sceneCount();
    static Scene& GetSceneAt(int index);

    /// The frame-loop hook that carries out queued loads.
    static FrameSystem& System();
    /// Drops queued loads (tests, shutdown). Registered scenes stay.
    static void CancelPending();
    /// Carries out queued loads now; the frame loop does this at the start of each frame.
    static void RunPending();

  private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
    };
    static inline std::vector<Pending> pending_;
};

}  // namespace engine
