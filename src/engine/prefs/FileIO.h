#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Reads a whole regular file; nullopt if it is missing, not a regular file (never waits on a FIFO) or
/// unreadable (the latter two are logged).
std::optional<std::string> ReadFile(const std::filesystem::path& path);

/// True if path names a regular file (following symlinks).
bool FileExists(const std::filesystem::path& path);

/// Temp file beside `path`, fsync, rename over it, fsync dir; on failure: logged, false, no temp left.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
/// The same, but the reason of a failure goes to `problem` instead of the log.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* problem);

/// Renames a damaged file to "<name>.bad-YYYYmmdd-HHMMSS[-2...]", never overwriting; empty path on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path);

/// MoveAside with the time stamp given, so the naming can be checked without a clock.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::chrono::system_clock::time_point now);

/// Keeps a damaged file under a stamped name as MoveAside does, but a regular file by copy and a FIFO or a
/// link by a second name (a hard link), so the name never stands empty before its replacement is renamed
/// over it; empty path on failure.
std::filesystem::path KeepAside(const std::filesystem::path& path);

/// Why a document's text cannot serve, or empty when it can.
using DocumentCheck = std::function<std::string(const std::string& text)>;

/// A document file read with its last good copy ("<file>.bak") to fall back on.
struct StoredDocument {
    enum class From { File, Backup, Nothing };
    From from = From::Nothing;
    std::string text;     // the good text (empty with From::Nothing)
    std::string problem;  // why the file itself did not serve; empty when it did or nothing was there
    std::filesystem::path keptAs;        // where the damaged file was kept
    std::string backupProblem;           // why the copy did not serve, when it was there
    std::filesystem::path backupKeptAs;  // where the damaged copy was kept
};

/// Reads `path`; a file that is missing, not a regular file, unreadable or refused by `check` is kept aside
/// (KeepAside) and the copy is read instead; a damaged copy is moved aside too. Writes nothing else: the
/// caller puts the good text back under `path`.
StoredDocument ReadWithBackup(const std::filesystem::path& path, const DocumentCheck& check);

/// "<file>.bak".
std::filesystem::path BackupPath(const std::filesystem::path& path);
/// Makes "<file>.bak" hold `text` (no write when it already does); false when that fails (logged).
bool RefreshBackup(const std::filesystem::path& path, std::string_view text);

/// Removes the temporary files of saves whose program died before renaming them; returns how many.
int RemoveStaleTemporaries(const std::filesystem::path& dir);

/// For crash tests: the process kills itself (SIGKILL, as a power cut would stop it) at the `step`-th step
/// of its file commits (each commit has three: temporary half written, temporary complete, renamed). 0:
/// never.
void KillAtCommitStep(long step);
/// True while KillAtCommitStep is set.
bool KillTestsOn();
/// One step of a commit made elsewhere (a database's write or sync), counted by KillAtCommitStep.
void CommitKillPoint();

/// For tests of full and read-only disks: once `count` commits of files named `fileName` ("*": any file)
/// have succeeded, every later commit of such a file fails with `error` (ENOSPC while writing, else when
/// the temporary file is made), as the disk would. An empty name: never.
void FailCommitsAfter(const std::string& fileName, long count, int error);

}  // namespace engine
