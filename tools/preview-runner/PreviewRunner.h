#pragma once
#include <functional>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/Runtime.h"

namespace tools {

/// A program that opens a window, builds one scene and renders a few frames of it, optionally to a PNG.
struct PreviewTool {
    std::string name;   // the program's, for messages and its throw-away data folder
    std::string title;  // the window's
    int width = 540;
    int height = 960;
    engine::RuntimeOptions runtime;          // its asset layout and font; the runner adds the rest
    std::function<void(CLI::App&)> options;  // the tool's own options, if any
    std::function<void()> buildScene;        // registered as its one scene and loaded
    std::function<void()> afterShutdown;     // releases what the scene kept outside objects
};

/// Parses --window WxH, --frames N, --out FILE and the tool's own options, runs the scene and returns the
/// exit code: 0, 1 (no window, no start, no capture) or 2 (bad command line).
int RunPreview(const PreviewTool& tool, int argc, char** argv);

}  // namespace tools
