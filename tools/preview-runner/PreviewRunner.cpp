/*
 * Runs a preview tool from its command line to its exit code. It parses the options, opens the
 * window, starts the runtime, loads the tool's scene, steps the frames and closes everything in
 * reverse order. The window has to be open before the runtime starts, and each failure closes what
 * was already opened.
 */
#include "PreviewRunner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/gfx/Renderer.h"
#include "engine/gfx/Window.h"
#include "engine/scene/SceneManager.h"

namespace tools {

int RunPreview(const PreviewTool& tool, int argc, char** argv) {
    // The 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a picture needs no sound card
    engine::WindowOptions window;
    window.title = tool.title;
    window.width = tool.width;
    window.height = tool.height;
    int frames = 3;
    std::filesystem::path out;
    CLI::App cli{tool.title, tool.name};
    cli.add_option_function<std::string>(
           "--window",
           [&](const std::string& size) {
               // Both numbers must be read: "540" alone yields one and is refused.
               if (std::sscanf(size.c_str(), "%dx%d", &window.width, &window.height) != 2 ||
                   window.width <= 0 || window.height <= 0)
                   throw CLI::ValidationError("--window", "expects WIDTHxHEIGHT, as 540x960");
           },
           "Window size")
        ->type_name("WxH");
    cli.add_option("--frames", frames, "Frames to render")->check(CLI::PositiveNumber);
    cli.add_option("--out", out, "PNG of the last frame")->type_name("FILE");
    if (tool.options) tool.options(cli);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help also arrives as an exception, but with exit code 0; other parse errors
        // become 2.
        return cli.exit(e) == 0 ? 0 : 2;
    }

    std::string error;
    if (!engine::Window::Open(window, &error)) {
        // A tool has no headless form, but draws as well on SDL's invisible driver.
        const bool noDisplay = error.rfind("no display", 0) == 0;
        std::fprintf(
            stderr, "%s: %s%s\n", tool.name.c_str(), error.c_str(),
            noDisplay ? "; SDL_VIDEODRIVER=offscreen draws without one, or run it under xvfb-run" : "");
        return 1;
    }
    engine::RuntimeOptions runtime = tool.runtime;
    runtime.headless = false;
    runtime.dataDir = std::filesystem::temp_directory_path() / tool.name;
    runtime.cacheDir = runtime.dataDir / "cache";
    runtime.logToFile = false;
    // A fixed seed, so runs start from the same random state.
    runtime.seed = 1;
    if (!engine::Runtime::Init(runtime)) {
        engine::Window::Close();
        return 1;
    }
    engine::SceneManager::RegisterScene(tool.name, tool.buildScene);
    engine::SceneManager::LoadScene(tool.name);
    for (int n = 0; n < frames && !engine::Window::closeRequested(); ++n) {
        // Asked for before the step that draws the frame: with 3 frames, at n = 2.
        if (!out.empty() && n == frames - 1) engine::Renderer::Get().CaptureNextFrame(out);
        engine::Runtime::Step(engine::Runtime::kHeadlessFrame);
    }
    const bool ok = out.empty() || engine::Renderer::Get().lastCaptureOk();
    engine::Runtime::Shutdown();
    // Runs after the scene is gone but while the window is still open.
    if (tool.afterShutdown) tool.afterShutdown();
    engine::Window::Close();
    return ok ? 0 : 1;
}

}  // namespace tools
