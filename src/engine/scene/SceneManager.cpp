/*
 * Keeps scene builders by name and swaps the loaded scenes for a newly built one. LoadScene does
 * this at once; LoadSceneAsync only queues the request, and LoadSystem runs the queue through the
 * same LoadScene when a frame begins. A scene must be registered before it is requested, since the
 * name is checked at that point.
 */
#include "engine/scene/SceneManager.h"

#include <map>

#include "engine/log/Log.h"
#include "engine/object/World.h"

namespace engine {

namespace {
std::map<std::string, SceneBuilder>& Builders() {
    static std::map<std::string, SceneBuilder> builders;
    return builders;
}

class LoadSystem final : public FrameSystem {
  public:
    void BeginFrame() override;
};
}  // namespace

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    Builders()[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
    return Builders().count(name) > 0;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    // An unknown name yields an operation that is already finished with an error, so a caller
    // polling `isDone` does not wait forever.
    if (!HasScene(name)) {
        Log::Error("Scene '{}' cannot be loaded: no scene of that name", name);
        operation->error = "unknown scene '" + name + "'";
        operation->isDone = true;
        return operation;
    }
    pending_.push_back({name, operation});
    return operation;
}

bool SceneManager::LoadScene(const std::string& name) {
    auto it = Builders().find(name);
    if (it == Builders().end()) {
        Log::Error("Scene '{}' cannot be loaded: no scene of that name", name);
        return false;
    }
    World& world = World::Get();
    while (!world.loadedScenes().empty()) world.UnloadScene(*world.loadedScenes().back());

    Scene& scene = world.AddScene(name);
    world.SetActiveScene(scene);
    world.PushBuildScene(scene);
    try {
        // Running a copy keeps the function alive even if the builder registers a new one under
        // its own name.
        SceneBuilder builder = it->second;  // a builder may register scenes
        // A standard exception is caught, so the build scene is still popped and the scene goes
        // live, with true returned.
        builder();
    } catch (const std::exception& e) {
        Log::Error("Scene '{}' failed to build: {}", name, e.what());
    }
    world.PopBuildScene();
    world.GoLive(scene);
    Log::Info("Scene '{}' loaded", name);
    return true;
}

Scene& SceneManager::GetActiveScene() {
    return World::Get().ActiveScene();
}

int SceneManager::sceneCount() {
    return static_cast<int>(World::Get().loadedScenes().size());
}

Scene& SceneManager::GetSceneAt(int index) {
    return *World::Get().loadedScenes().at(static_cast<std::size_t>(index));
}

void SceneManager::RunPending() {
    std::vector<Pending> due;
    // A builder may queue another load; it lands in the emptied `pending_` and waits for the next
    // run, and the loop's own list is not changed while it is walked.
    due.swap(pending_);
    for (auto& p : due) {
        p.operation->progress = 0.9f;
        LoadScene(p.name);
        p.operation->progress = 1.0f;
        p.operation->isDone = true;
    }
}

// Operations dropped here keep `isDone` false.
void SceneManager::CancelPending() {
    pending_.clear();
}

FrameSystem& SceneManager::System() {
    static LoadSystem system;
    return system;
}

void LoadSystem::BeginFrame() {
    SceneManager::RunPending();
}

}  // namespace engine
