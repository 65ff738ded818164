// The player's own files, read as the game reads them: the progress file's check and reader, and the
// preferences from "prefs.json" in a data folder of the fuzzer's own. What reads must survive a write and a
// read back unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzInput.h"
#include "core/PlayerAttribute.h"
#include "engine/log/Log.h"
#include "engine/prefs/Paths.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

bool operator==(const game::PlayerAttribute& a, const game::PlayerAttribute& b) {
    return a.Version == b.Version && a.Boosters == b.Boosters && a.PlayerLevels == b.PlayerLevels;
}

void Progress(const std::string& text) {
    if (!game::ProgressProblem(text).empty()) return;
    const auto read = game::ParseDocument<game::PlayerAttribute>(text, "progress");
    const auto again = game::ParseDocument<game::PlayerAttribute>(game::ToJson(read), "progress");
    if (!(read == again)) std::abort();
}

const fs::path& DataFolder() {
    static const fs::path dir = [] {
        fs::path made = fs::temp_directory_path() / ("grumpel-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(made);
        engine::Log::SetLevel(engine::LogLevel::Off);
        engine::Paths::Init(made, made / "cache", made / "config");
        std::atexit([] {
            fs::remove_all(fs::temp_directory_path() / ("grumpel-fuzz-" + std::to_string(::getpid())));
        });
        return made;
    }();
    return dir;
}

void Preferences(const std::string& text) {
    const fs::path& dir = DataFolder();
    fs::remove(dir / "prefs.json.bak");
    std::ofstream(dir / "prefs.json", std::ios::binary | std::ios::trunc) << text;
    engine::PlayerPrefs::Reload();
    const int value = engine::PlayerPrefs::GetInt("Score", -7);
    if (!engine::PlayerPrefs::Save()) std::abort();
    engine::PlayerPrefs::Reload();
    if (engine::PlayerPrefs::GetInt("Score", -7) != value) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input input = fuzz::Split(data, size);
    try {
        if (input.choice % 2 == 0)
            Progress(input.text);
        else
            Preferences(input.text);
    } catch (const game::DocumentError&) {
        // A progress text that passed the check must read: refusing it here is a fault.
        std::abort();
    }
    return 0;
}
