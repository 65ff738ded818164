/*
 * Feeds hand-made SDL events to Window::Dispatch and AppEvent values to AppEvents::Dispatch, so
 * input handling is tested without a user or a real drop. Listeners append to a local vector, and
 * comparing it with the expected list checks both who was called and in what order. Listener
 * registration and the full-screen state outlive a single test, and the listeners capture locals
 * by reference. Each test that adds listeners must therefore have them removed before it returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/AppEvents.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/Window.h"

using namespace engine;

TEST(WindowEvents, ListenersGetEveryEventInOrderAndMayUnsubscribeWhileCalled) {
    std::vector<int> calls;
    // Declared ahead of its listener because the lambda needs its own id, which exists only once
    // AddEventListener has returned; capturing by reference lets it see the later value.
    int second = 0;
    const int first = Window::AddEventListener([&](const SDL_Event&) { calls.push_back(1); });
    second = Window::AddEventListener([&](const SDL_Event&) {
        calls.push_back(2);
        Window::RemoveEventListener(second);  // an input system shutting down from inside its handler
    });
    const int third = Window::AddEventListener(
        [&](const SDL_Event& e) { calls.push_back(e.type == SDL_MOUSEBUTTONDOWN ? 3 : -3); });

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    Window::Dispatch(e);
    Window::Dispatch(e);
    Window::RemoveEventListener(first);
    Window::RemoveEventListener(third);
    Window::Dispatch(e);
    // The first event gives 1, 2, 3: removing the second listener mid-call must not skip the
    // third. The next gives 1, 3, and the last reaches nobody.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
}

TEST(WindowEvents, F11TogglesFullScreenOncePerPress) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    const bool before = Screen::fullScreen();
    Window::Dispatch(key);
    EXPECT_NE(Screen::fullScreen(), before);
    key.key.repeat = 1;  // holding the key does not flicker
    Window::Dispatch(key);
    EXPECT_NE(Screen::fullScreen(), before);
    // No key-up is sent in between, so the repeat field alone marks this as a new press. It also
    // puts the screen back in the mode it started in.
    key.key.repeat = 0;
    Window::Dispatch(key);
    EXPECT_EQ(Screen::fullScreen(), before);
}

// The few raw events the game has a use for arrive as the engine's own, after the raw listeners; all others
// arrive as nothing.
TEST(WindowEvents, AppEventsAreTheEnginesOwnTermsForTheSystemsNews) {
    using Kind = AppEvent::Kind;
    std::vector<std::string> heard;
    const int raw = Window::AddEventListener([&](const SDL_Event&) { heard.push_back("raw"); });
    const int app = AppEvents::AddListener([&](const AppEvent& e) {
        heard.push_back(std::to_string(static_cast<int>(e.kind)) + (e.file.empty() ? "" : " " + e.file));
    });
    char file[] = "/tmp/face.png";
    struct Row {
        Uint32 type;
        Uint8 windowEvent;
        char* drop;
        std::vector<std::string> heard;
    };
    auto kind = [](Kind k) { return std::to_string(static_cast<int>(k)); };
    const Row rows[] = {
        {SDL_APP_WILLENTERBACKGROUND, 0, nullptr, {"raw", kind(Kind::EnterBackground)}},
        {SDL_APP_DIDENTERFOREGROUND, 0, nullptr, {"raw", kind(Kind::EnterForeground)}},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, nullptr, {"raw", kind(Kind::Minimized)}},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, nullptr, {"raw", kind(Kind::Restored)}},
        {SDL_DROPFILE, 0, file, {"raw", kind(Kind::FileDropped) + " /tmp/face.png"}},
        {SDL_DROPFILE, 0, nullptr, {"raw"}},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, nullptr, {"raw"}},
        {SDL_MOUSEBUTTONDOWN, 0, nullptr, {"raw"}},
    };
    for (const Row& row : rows) {
        heard.clear();
        SDL_Event e{};
        e.type = row.type;
        // SDL_Event is a union, so only the member belonging to the row's type is filled in.
        if (row.type == SDL_WINDOWEVENT) e.window.event = row.windowEvent;
        if (row.type == SDL_DROPFILE) e.drop.file = row.drop;
        Window::Dispatch(e);
        EXPECT_EQ(heard, row.heard) << row.type;
    }
    Window::RemoveEventListener(raw);
    AppEvents::RemoveListener(app);
}

TEST(WindowEvents, AppListenersHearInOrderAndMayUnsubscribeWhileCalled) {
    std::vector<int> calls;
    int second = 0;
    const int first = AppEvents::AddListener([&](const AppEvent&) { calls.push_back(1); });
    second = AppEvents::AddListener([&](const AppEvent&) {
        calls.push_back(2);
        AppEvents::RemoveListener(second);
    });
    int third = 0;
    third = AppEvents::AddListener([&](const AppEvent&) {
        calls.push_back(3);
        // The first listener has already run for this event, so its removal shows from the second
        // one: 1, 2, 3, 4, then 3, 4. That second time the id is already gone, and the fourth
        // listener must still be called.
        AppEvents::RemoveListener(first);  // one later in the same event is not called either
    });
    const int fourth = AppEvents::AddListener([&](const AppEvent&) { calls.push_back(4); });
    AppEvents::Dispatch({});
    AppEvents::Dispatch({});
    AppEvents::RemoveListener(third);
    AppEvents::RemoveListener(fourth);
    AppEvents::Dispatch({});
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4, 3, 4}));
}
