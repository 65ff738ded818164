#pragma once
#include <filesystem>
#include <string>

// The system calls that the desktop and the browser (Emscripten's POSIX layer) make alike, in one file
// (Posix.cpp): the file handling that engine/prefs/FileIO.h declares, and these.
namespace engine::os {

/// What a path names, links followed, as a read of a document needs to know first.
enum class PathKind {
    Missing,       // nothing by that name
    Unexaminable,  // the system cannot say (`error` gets its words)
    Dangling,      // a link to nothing
    Regular,       // a regular file
    NotRegular,    // a folder, a FIFO, a device...
};
PathKind Examine(const std::filesystem::path& path, std::string* error = nullptr);

/// The user's home folder: $HOME, else the account's; empty when there is neither.
std::filesystem::path HomeDir();

}  // namespace engine::os
