/*
 * Reads a document with its backup copy as fallback, and keeps that copy up to date. Each
 * candidate must be a regular file, readable and accepted by the caller's check before its text is
 * used. A damaged file is preserved under another name before the copy is tried, and the result
 * records which source served and why the other did not.
 */
#include "engine/prefs/FileIO.h"

#include <system_error>

#include "engine/os/Posix.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

/// The file's text when it is a regular file that reads and passes `check`; else nullopt with the reason.
std::optional<std::string> ReadChecked(const fs::path& path, const DocumentCheck& check,
                                       std::string& problem) {
    std::string error;
    switch (os::Examine(path, &error)) {
        case os::PathKind::Missing:
            problem = "is missing";
            return std::nullopt;
        case os::PathKind::Unexaminable:
            problem = "cannot be examined: " + error;
            return std::nullopt;
        case os::PathKind::Dangling:
            problem = "is a link to nothing";
            return std::nullopt;
        case os::PathKind::NotRegular:
            problem = "is not a regular file";
            return std::nullopt;
        case os::PathKind::Regular:
            break;
    }
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
        problem = "cannot be read";
        return std::nullopt;
    }
    // The check returns an empty string for good text, so an empty problem means success from here
    // on.
    problem = check(*text);
    if (!problem.empty()) return std::nullopt;
    return text;
}

}  // namespace

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

StoredDocument ReadWithBackup(const fs::path& path, const DocumentCheck& check) {
    StoredDocument result;
    const fs::path backup = BackupPath(path);
    if (auto text = ReadChecked(path, check, result.problem)) {
        result.text = std::move(*text);
        result.from = StoredDocument::From::File;
        result.problem.clear();
        return result;
    }
    // This matches the exact words ReadChecked sets, so both places must change together. A
    // missing file leaves nothing to keep aside.
    const bool missing = result.problem == "is missing";
    if (!missing) result.keptAs = KeepAside(path);
    std::string backupProblem;
    // The file's own problem stays in the result even when the copy serves, so the caller can
    // report why it was needed.
    if (auto text = ReadChecked(backup, check, backupProblem)) {
        result.text = std::move(*text);
        result.from = StoredDocument::From::Backup;
        return result;
    }
    if (backupProblem != "is missing") {
        // A damaged copy is the player's too; keep it before a fresh one takes its name.
        result.backupKeptAs = MoveAside(backup);
        result.backupProblem = backupProblem;
    }
    if (missing) result.problem.clear();  // nothing there at all: a first run
    return result;
}

fs::path BackupPath(const fs::path& path) {
    fs::path backup = path;
    backup += ".bak";
    return backup;
}

bool RefreshBackup(const fs::path& path, std::string_view text) {
    const fs::path backup = BackupPath(path);
    // An identical copy is left alone; one that cannot be read gives no value here and is written
    // afresh.
    if (const auto current = ReadFile(backup); current && *current == text) return true;
    return WriteFileAtomic(backup, text);
}

}  // namespace engine
