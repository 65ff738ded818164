// Cost of the play field's looks: making one food item's model (done at every throw), a whole frame of the
// garden with three characters, the waiting food and every effect, and a frame of level 1 as it is played,
// both drawn in a 540x960 window. Windowed runs draw with Mesa's software rasteriser on two threads (the
// smallest machine the game supports) unless LIBGL_ALWAYS_SOFTWARE or LP_NUM_THREADS say otherwise.
#include <benchmark/benchmark.h>
#include "engine/gfx/Gl.h"

#include <time.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "BenchMain.h"
#include "BenchRuntime.h"
#include "MinimalGl.h"
#include "content/Content.h"
#include "content/EffectModels.h"
#include "content/FoodModels.h"
#include "content/GardenScenery.h"
#include "content/GrumpelModel.h"
#include "core/GameManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/UiBatch.h"
#include "engine/gfx/Window.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "ui/UIManager.h"

namespace {

using namespace engine;
using bench_support::RuntimeScope;

void BM_BuildFoodModel_Headless(benchmark::State& state) {
    RuntimeScope scope;
    SceneManager::RegisterScene("FoodBench", [] {});
    SceneManager::LoadScene("FoodBench");
    const char* const keys[] = {"Apple", "Burger", "Donut", "Pizza", "Banana", "Cupcake"};
    int n = 0;
    for (auto _ : state) {
        auto& item = GameObject::Create("Item");
        content::BuildFoodModel(keys[n++ % 6], item.transform());
        content::BuildFireEffect(GameObject::Create("FireEffect", &item.transform()).transform());
        state.PauseTiming();
        Object::DestroyImmediate(&item);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildFoodModel_Headless)->Unit(benchmark::kMicrosecond);

void LoadPlayField() {
    SceneManager::RegisterScene("PlayFieldBench", [] {
        auto& field = GameObject::Create("Garden");
        content::BuildGardenScenery(field.transform());
        const Vec3 spots[] = {{-2.1f, 0, 3.05f}, {0, 0, 2}, {2.1f, 0, 3.05f}};
        for (const Vec3& at : spots) {
            auto& character = GameObject::Create("GrumpelMate", &field.transform());
            character.transform().SetPosition(at);
            content::BuildGrumpelModel(character.transform()).alert->SetActive(true);
            content::BuildFreezeEffect(GameObject::Create("FreezEffect", &character.transform()).transform());
            content::BuildWhirlwindEffect(GameObject::Create("Whirl", &character.transform()).transform());
        }
        auto& current = GameObject::Create("Apple", &field.transform());
        current.transform().SetPosition({0, 1.48f, -3.9f});
        content::BuildFoodModel("Apple", current.transform());
        content::BuildFireEffect(current.transform());
        auto& next = GameObject::Create("Burger", &field.transform());
        next.transform().SetPosition({0.42f, 1.3f, -3.9f});
        next.transform().SetLocalScale(Vec3{0.65f});
        content::BuildFoodModel("Burger", next.transform());
        auto& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 2.6f, -5.5f});
        cam.transform().LookAt({0, 1.2f, 2.0f});
        cam.AddComponent<Camera>();
    });
    SceneManager::LoadScene("PlayFieldBench");
}

// Where a display (or SDL_VIDEODRIVER=offscreen) gives a GL context: a portrait frame of the busiest field.
void BM_PlayFieldFrame_Windowed(benchmark::State& state) {
    bench_support::WindowScope window(state);
    if (!window) return;
    {
        RuntimeScope scope(false);
        LoadPlayField();
        Runtime::Step();
        std::size_t triangles = 0;
        for (MeshRenderer* r : MeshRenderer::all()) triangles += r->mesh->triangles().size() / 3;
        for (auto _ : state) Runtime::Step(Runtime::kHeadlessFrame);
        state.counters["renderers"] = static_cast<double>(MeshRenderer::all().size());
        state.counters["triangles"] = static_cast<double>(triangles);
    }
}
BENCHMARK(BM_PlayFieldFrame_Windowed)->Unit(benchmark::kMillisecond);

// Level 1 from the main menu as a player starts it, the character waiting for the first throw. The meter
// stands still so that the level lasts as long as the benchmark.
void StartLevelOne() {
    content::RegisterContent();
    PlayerPrefs::SetInt("AvatarSelected", 1);
    SceneManager::LoadScene(content::kStartupScene);
    const double until = Time::time() + 1.05;
    while (Time::time() < until) Runtime::Step(Runtime::kHeadlessFrame);
    game::UIManager::instance->OnLevelSelected(1);
    auto& manager = *game::GameManager::instance;
    for (int i = 0; i < 600 && manager.gameState != game::GameState::STATE_GAMEPLAY; ++i)
        Runtime::Step(Runtime::kHeadlessFrame);
    manager.currentLevelInfo.GMDeductionPerSecond = 0;
    manager.currentLevelInfo.TargetScore = 1'000'000'000;
    for (int i = 0; i < 60; ++i) Runtime::Step(Runtime::kHeadlessFrame);  // the level's intro settles
}

// CPU time of the calling thread: the game's and the driver's serial work, without the rasteriser threads.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The same frame's triangles drawn by the simplest GL program: the meshes of level 1's draw list baked into
// world space once (mirrored ones turned back to the front's winding) and the UI's quads, each set in one
// buffer, drawn in two draws (the world with depth test and back faces culled as the game draws it, then the
// UI) by a shader that only places the vertex and writes one colour: the same pixels covered, without
// materials, textures, lighting, blending or per-draw state. `DrawPerItem` draws the same buffer in the
// game's draws, one range and one matrix upload per item, to show what the number of draws alone costs.
class MinimalFrame {
  public:
    MinimalFrame(const DrawList& list, const Mat4& viewProjection, int width, int height)
        : viewProjection_(viewProjection) {
        std::vector<float> world;
        for (const auto* items : {&list.opaque, &list.transparent})
            for (const DrawItem& item : *items) {
                const auto& vertices = item.mesh->vertices();
                const auto& triangles = item.mesh->triangles();
                const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0;
                ranges_.push_back({static_cast<int>(world.size() / 3), static_cast<int>(triangles.size())});
                for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
                    for (std::size_t corner : {std::size_t{0}, mirrored ? std::size_t{2} : std::size_t{1},
                                               mirrored ? std::size_t{1} : std::size_t{2}}) {
                        const Vec4 p = item.model * Vec4(vertices[triangles[t + corner]], 1.0f);
                        world.insert(world.end(), {p.x, p.y, p.z});
                    }
            }
        worldVertices_ = static_cast<int>(world.size() / 3);
        // The UI in clip space, as its shader places it.
        std::vector<float> ui;
        for (const UiQuad& q : UiBatch::Get().quads())
            for (int corner : {0, 1, 2, 0, 2, 3}) {
                const Vec2 c = q.corners[static_cast<std::size_t>(corner)];
                ui.insert(ui.end(), {c.x / static_cast<float>(width) * 2 - 1,
                                     c.y / static_cast<float>(height) * 2 - 1, 0.0f});
            }
        uiVertices_ = static_cast<int>(ui.size() / 3);
        world.insert(world.end(), ui.begin(), ui.end());
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(world.size() * sizeof(float)), world.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        glBindVertexArray(0);
        program_ = Program();
        transform_ = glGetUniformLocation(program_, "transform");
    }
    ~MinimalFrame() {
        glDeleteProgram(program_);
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
    }
    MinimalFrame(const MinimalFrame&) = delete;
    MinimalFrame& operator=(const MinimalFrame&) = delete;

    void Draw() { Frame(false); }
    void DrawPerItem() { Frame(true); }
    // The world's draw alone, without clearing or showing the frame, for counting its fragments.
    void DrawWorldOnly() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        BindWorld();
        glDrawArrays(GL_TRIANGLES, 0, worldVertices_);
        glBindVertexArray(0);
        glUseProgram(0);
    }
    int triangles() const { return (worldVertices_ + uiVertices_) / 3; }

  private:
    // The world's state as the game draws it: depth test, back faces culled, no blending.
    void BindWorld() {
        glUseProgram(program_);
        glBindVertexArray(vao_);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glUniformMatrix4fv(transform_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    }
    void Frame(bool perItem) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.53f, 0.81f, 0.98f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        BindWorld();
        if (perItem) {
            for (const auto& [first, count] : ranges_) {
                glUniformMatrix4fv(transform_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
                glDrawArrays(GL_TRIANGLES, first, count);
            }
        } else {
            glDrawArrays(GL_TRIANGLES, 0, worldVertices_);
        }
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        const Mat4 identity(1.0f);
        glUniformMatrix4fv(transform_, 1, GL_FALSE, glm::value_ptr(identity));
        glDrawArrays(GL_TRIANGLES, worldVertices_, uiVertices_);
        glBindVertexArray(0);
        glUseProgram(0);
        Window::SwapBuffers();
    }

    static unsigned Program() {
        return bench_support::LinkProgram(R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 transform;
void main() { gl_Position = transform * vec4(position, 1.0); }
)",
                                          R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(0.4, 0.6, 0.3, 1.0); }
)");
    }

    Mat4 viewProjection_;
    std::vector<std::pair<int, int>> ranges_;  // first vertex and count of each of the game's draws
    int worldVertices_ = 0, uiVertices_ = 0;
    unsigned vao_ = 0, vbo_ = 0, program_ = 0;
    GLint transform_ = -1;
};

// Fragments that pass the depth test over the window's pixels, and the UI's quads' area over them: how many
// times a frame shades each pixel, in the world's draws (in the draw list's order) and in the UI's.
struct Overdraw {
    double world = 0, ui = 0;
};

Overdraw MeasureOverdraw(MinimalFrame& bound, int width, int height) {
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    bound.DrawWorldOnly();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    glDeleteQueries(1, &query);
    double uiArea = 0;
    for (const UiQuad& q : UiBatch::Get().quads()) {
        // Corners go around the quad: its area by the shoelace formula.
        double twice = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const Vec2 a = q.corners[i], b = q.corners[(i + 1) % 4];
            twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        uiArea += std::abs(twice) / 2;
    }
    const double pixels = static_cast<double>(width) * height;
    return {samples / pixels, uiArea / pixels};
}

// A frame of level 1 in a window of the given size against the lower bound of the same frame (MinimalFrame),
// in rounds of each, interleaved, so that all meet the same machine: "x_bound" is the median of the rounds'
// ratios of the game's frame to the bound, with its range. The bound is the quicker of the minimal program
// in two draws ("one_draw_ms") and in the game's draws one by one ("per_draw_ms", "x_per_draw" over the
// former: the share of the number of draws alone). Where the rest goes, in steps from the bound to the
// whole frame, each timed in the same rounds: "world_ms" is the game's renderer drawing the camera alone
// (its shaders, textures, per-draw state and the blending of its transparent parts; "x_world_over_bound"),
// "render_ms" the renderer's whole frame without the game's update (adds the UI: gathering its quads and
// drawing them blended; "x_render_over_world"), and the level's frame adds the game's update
// ("x_level_over_render"). "main_cpu_ms" is the CPU time of the main thread per frame (the game's work and
// the driver's binning, without the rasteriser threads); "overdraw_world" the fragments that pass the depth
// test per pixel, "overdraw_ui" the UI's quads' area per pixel.
void BM_LevelOneFrame_Windowed(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    bench_support::WindowScope window(state, width, height);
    if (!window) return;
    constexpr int kRounds = 7, kFrames = 24;
    RuntimeScope scope(false);
    StartLevelOne();
    DrawList list;
    Camera& camera = *Camera::main();
    Renderer::BuildDrawList(camera, list);
    std::size_t triangles = 0;
    for (const auto* items : {&list.opaque, &list.transparent})
        for (const DrawItem& item : *items) triangles += item.mesh->triangles().size() / 3;
    MinimalFrame bound(list, camera.projectionMatrix() * camera.worldToCameraMatrix(),
                       Window::drawableWidth(), Window::drawableHeight());
    const Overdraw overdraw = MeasureOverdraw(bound, Window::drawableWidth(), Window::drawableHeight());
    using Clock = std::chrono::steady_clock;
    auto timed = [](auto&& frame) {
        const auto start = Clock::now();
        for (int i = 0; i < kFrames; ++i) frame();
        glFinish();
        return std::chrono::duration<double>(Clock::now() - start).count() / kFrames;
    };
    auto worldOnly = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Renderer::Get().RenderCamera(camera);
        Window::SwapBuffers();
    };
    bench_support::PairedRounds frame, perDraw, world, render, level;
    std::vector<double> mainThread;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const double boundSeconds = timed([&] { bound.Draw(); });
            const double perItemSeconds = timed([&] { bound.DrawPerItem(); });
            perDraw.Add(perItemSeconds, boundSeconds);
            // A software renderer can fill the parts of many draws sooner than one huge one: the bound is
            // whichever of the two was quicker in this round.
            const double least = std::min(boundSeconds, perItemSeconds);
            const double worldSeconds = timed(worldOnly);
            world.Add(worldSeconds, least);
            const double renderSeconds = timed([] { Renderer::Get().Render(); });
            render.Add(renderSeconds, worldSeconds);
            const double mainStart = ThreadCpuMs();
            const double levelSeconds = timed([] { Runtime::Step(Runtime::kHeadlessFrame); });
            mainThread.push_back((ThreadCpuMs() - mainStart) / kFrames);
            level.Add(levelSeconds, renderSeconds);
            frame.Add(levelSeconds, least);
        }
    }
    frame.Report(state, "bound", "ms", 1e3, "level");
    perDraw.Report(state, "one_draw", "ms", 1e3, "per_draw", "x_per_draw");
    world.Report(state, "least", "ms", 1e3, "world", "x_world_over_bound");
    render.Report(state, "world", "ms", 1e3, "render", "x_render_over_world");
    level.Report(state, "render", "ms", 1e3, "level", "x_level_over_render");
    state.counters.erase("least_ms");
    state.counters["main_cpu_ms"] = Median(mainThread);
    state.counters["overdraw_world"] = overdraw.world;
    state.counters["overdraw_ui"] = overdraw.ui;
    state.counters["draws"] = static_cast<double>(list.opaque.size() + list.transparent.size());
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["bound_triangles"] = bound.triangles();
    state.SetLabel(fmt::format("{}x{}, {}, {} samples per pixel", Window::drawableWidth(),
                               Window::drawableHeight(),
                               reinterpret_cast<const char*>(glGetString(GL_RENDERER)), Window::samples()));
}
BENCHMARK(BM_LevelOneFrame_Windowed)
    ->ArgNames({"width", "height"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Set before the first context: the driver reads them once.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    return bench_support::RunBenchmarks(argc, argv);
}
