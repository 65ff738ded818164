// Linked into the game's test programs: every harness there runs the game's runtime options and content.
#include <memory>

#include "content/Content.h"
#include "content/GameIdentity.h"
#include "platform/AdvertisingService.h"
#include "support/Harness.h"

namespace testing_support {
namespace {

void Configure(engine::RuntimeOptions& options) {
    const engine::RuntimeOptions game = content::GameRuntimeOptions();
    options.applicationName = game.applicationName;
    options.assetsFromExecutable = game.assetsFromExecutable;
    options.defaultFont = game.defaultFont;
    options.assetsDir.clear();  // found as the game finds it: the installed layout the build tree mirrors
}

void Started(const Harness::Setup& setup) {
    // House ads would cover the screen at every third level end of any test; tests of ads ask for them.
    platform::AdvertisingService::Use(std::make_shared<platform::NoAdvertising>());
    if (setup.registerContent) content::RegisterContent();
}

[[maybe_unused]] const bool registered = (Harness::UseGame({&Configure, &Started}), true);

}  // namespace
}  // namespace testing_support
