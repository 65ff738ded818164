#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Runtime.h"

namespace bench_support {

/// Boots the runtime (headless unless asked) in a throw-away folder for one benchmark, quietly, and shuts
/// it down after.
struct RuntimeScope {
    std::filesystem::path root;
    explicit RuntimeScope(bool headless = true) {
        root = std::filesystem::temp_directory_path() / ("grumpel-bench-" + std::to_string(::getpid()));
        engine::RuntimeOptions o;
        o.headless = headless;
        o.dataDir = root / "data";
        o.cacheDir = root / "cache";
        o.seed = 1;
        o.logLevel = engine::LogLevel::Error;
        o.logToFile = false;
        engine::Runtime::Init(o);
    }
    ~RuntimeScope() {
        engine::Runtime::Shutdown();
        std::filesystem::remove_all(root);
    }
};

}  // namespace bench_support
