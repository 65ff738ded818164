#pragma once
#include <filesystem>
#include <optional>
#include <string>

// What differs between the desktop and the browser, in one place: each function has a desktop form
// (OsDesktop.cpp) and a browser form (OsWeb.cpp), and the build links one of them.
namespace engine::os {

/// Processors this program may run on (as `taskset` allows), at least 1.
unsigned UsableProcessors();

/// Threads beside the main one that background work (the navigation bake) may use; 0 where there is only one.
unsigned HelperThreads();

/// The running program's folder, from which the installed assets are found; empty when unknown.
std::filesystem::path ExecutableDir();

/// Hands the allocator's free pages back to the system where it can.
void ReclaimMemory();

/// Sanitizer builds: keeps every library loaded so far loaded to the end. The leak checker runs at exit,
/// after a GL driver would have unloaded itself: what it still held would look leaked, its stack unnamed.
/// Nothing in other builds.
void KeepLibrariesLoaded();

/// Makes what was written to the data folder so far survive the program's end. A no-op on the desktop, where
/// a save is on disk when it returns; in the browser, a copy of the folder into IndexedDB in one transaction,
/// so a tab closed at any moment keeps the last whole copy. Cheap to call after every save.
void PersistData();

/// Empty when a window can be opened here; otherwise one line saying why not. Also picks the video driver.
std::string DisplayProblem();
/// Only OpenGL ES contexts exist here (WebGL 2 in the browser).
bool GlesOnly();
/// A window may be closed and opened again with other GL attributes (not so on a page's one canvas).
bool CanReopenWindow();

/// The parts of the window a phone's notch, corners or bars cover, in drawable pixels.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
};
/// What the host reports as covered (the page's CSS safe-area insets), or nothing where it reports none.
std::optional<Insets> SafeInsets(int drawableWidth, int drawableHeight);

}  // namespace engine::os
