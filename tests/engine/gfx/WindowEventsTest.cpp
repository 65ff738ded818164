/*
 * Feeds hand-made SDL events to Window::Dispatch and checks which listeners run, in what order,
 * and when an F11 key press switches full screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/Screen.h"
#include "engine/gfx/Window.h"

using namespace engine;

TEST(WindowEvents, ListenersGetEveryEventInOrderAndMayUnsubscribeWhileCalled) {
    std::vector<int> calls;
    // Declared ahead of the lambda that captures it by reference: the id is known only once
    // AddEventListener returns, which is before the first dispatch reads it.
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
    // The first dispatch adds 1, 2, 3, the second 1, 3 because listener 2 has left, and the third
    // nothing.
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
    key.key.repeat = 0;
    Window::Dispatch(key);
    EXPECT_EQ(Screen::fullScreen(), before);
}
