/*
 * Starts the engine without a window in a temporary folder of its own, drives it frame by frame
 * for a test, then shuts it down and deletes the folder. A game's hooks, stored once per process,
 * are applied to each harness built afterwards: one adjusts the options before the runtime starts,
 * the other runs before the first scene loads.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace testing_support {

namespace {
// Constant-initialized to null hooks, so a UseGame call from another file's static initializer is
// not overwritten later.
Harness::Game game_;

// The process id keeps parallel test programs apart and the counter separates harnesses within
// one, as in "-1" then "-2". Leftovers under a reused id are removed first.
std::filesystem::path FreshRoot() {
    static int counter = 0;
    auto root = std::filesystem::temp_directory_path() /
                ("engine-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    return root;
}
}  // namespace

void Harness::UseGame(Game game) {
    game_ = game;
}

Harness::Harness() : Harness(Setup{}) {}

Harness::Harness(Setup setup) : root_(FreshRoot()) {
    engine::RuntimeOptions options;
    options.applicationName = "engine-tests";
    options.assetsDir = TEST_ASSETS_DIR;
    // Runs after the defaults it may replace and before the settings below, which therefore win
    // over the game's.
    if (game_.configure) game_.configure(options);
    options.headless = true;
    options.dataDir = dataDir();
    options.cacheDir = cacheDir();
    options.configDir = configDir();
    options.seed = setup.seed;
    // Tests read the traces that a player's default level leaves out.
    options.logLevel = engine::LogLevel::Debug;
    options.recordSounds = true;  // so that tests can ask the sound sources what they played
    if (!engine::Runtime::Init(options)) ADD_FAILURE() << "runtime did not start in " << root_;
    engine::Log::StartCapture();
    // A scene with one empty root object, for tests of the runtime that need no game content.
    engine::SceneManager::RegisterScene(kEngineTestScene,
                                        [] { engine::GameObject::Create(kEngineTestScene); });
    if (game_.started) game_.started(setup);
    if (!setup.scene.empty()) LoadScene(setup.scene);
}

Harness::~Harness() {
    engine::Log::StopCapture();
    engine::Runtime::Shutdown();
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root_, ec);
}

void Harness::Step(int frames) {
    Step(frames, frameSeconds_);
}

void Harness::Step(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Step(frameSeconds);
}

bool Harness::AdvanceGameSeconds(double seconds, int maxFrames) {
    // The small tolerance absorbs rounding: sixty steps of 1/60 s may sum to just under 1, which
    // would otherwise cost an extra frame.
    const double until = engine::Time::time() + seconds - 1e-9;
    for (int i = 0; i < maxFrames; ++i) {
        if (engine::Time::time() >= until) return true;
        engine::Runtime::Step(frameSeconds_);
    }
    // The loop tests before stepping, so the last frame's progress is judged here.
    return engine::Time::time() >= until;
}

bool Harness::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        engine::Runtime::Step(frameSeconds_);
        if (done()) return true;
    }
    return false;
}

bool Harness::Logged(std::string_view text) const {
    return engine::Log::Captured(text);
}

void Harness::LoadScene(const std::string& name) {
    if (!engine::SceneManager::LoadScene(name)) ADD_FAILURE() << "no scene '" << name << "'";
}

}  // namespace testing_support
