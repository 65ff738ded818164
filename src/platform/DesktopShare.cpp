/*
 * Shares pictures by copying them into a folder under new names and then pointing the file manager
 * at the last copy. Each copy is made by exclusive creation, so an existing file is not
 * overwritten, and a failed copy is removed. By default the file manager is asked on a worker
 * thread, because that call waits for a child process. The returned text tells the player where
 * the picture went or why it could not be saved.
 */
#include "platform/ShareSheet.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "engine/Runtime.h"
#include "engine/log/Log.h"
#include "platform/ChildProcess.h"
#include "platform/DesktopGallery.h"
#include "platform/DesktopWorker.h"

namespace platform {

namespace {
// The file manager is asked on a thread of its own (a slow one answers after seconds), one request at a
// time; a request still waiting when the game quits is ended.
DesktopWorker& Shower() {
    static DesktopWorker worker;
    return worker;
}

void StopShowing() {
    Shower().StopAndJoin();
}

void ShowInBackground(const std::filesystem::path& file) {
    if (!Shower().Start(
            [file](DesktopWorker::Job& job) { DesktopShare::ShowInFileManager(file, &job.child); }))
        engine::Log::Info("Share: the file manager is still being asked; {} is saved", file.string());
    else
        engine::Runtime::AddShutdownHook(&StopShowing);
}

// Local time to the second, 19 characters, which fits the buffer. Two shares within one second get
// the same stamp; FreeName keeps their names apart.
std::string Stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H.%M.%S", &local);
    return text;
}

// Copies `from` into a new file `to`, which must not exist yet; false (and nothing left) on any failure.
bool CopyToNew(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    // O_EXCL makes the look and the creation one step: if the name exists, open fails and the file
    // there is not touched.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    char buffer[65536];
    bool ok = true;
    // The last read comes up short and sets the stream's failure state, but gcount still counts
    // its bytes. A file of 70000 bytes is written as 65536 and then 4464.
    while (ok && in) {
        in.read(buffer, sizeof buffer);
        for (std::streamsize done = 0, n = in.gcount(); ok && done < n;) {
            // write() may take fewer bytes than asked, so the rest is offered again from `done`.
            const ssize_t wrote = ::write(fd, buffer + done, static_cast<std::size_t>(n - done));
            ok = wrote > 0;
            done += wrote > 0 ? wrote : 0;
        }
    }
    // eof tells a complete read from one that broke off. fsync makes a full disk or a device error
    // show up here, before the copy is reported as saved.
    ok = ok && in.eof() && ::fsync(fd) == 0;
    // close() stands first so that it runs even when `ok` is already false.
    ok = ::close(fd) == 0 && ok;
    if (!ok) std::remove(to.c_str());
    return ok;
}
}  // namespace

std::shared_ptr<ShareSheet> MachineShareSheet() {
    return std::make_shared<DesktopShare>();
}

DesktopShare::DesktopShare(std::filesystem::path folder, Show show)
    : folder_(std::move(folder)), show_(show ? std::move(show) : Show(ShowInBackground)) {}

std::filesystem::path DesktopShare::FreeName(const std::filesystem::path& folder, const std::string& stamp,
                                             const std::string& extension) {
    // The first name has no number, the next ones end in " (2)", " (3)" and so on before the
    // extension. The result is only a guess that the name is free; CopyToNew decides.
    for (int n = 1;; ++n) {
        const std::string suffix = n == 1 ? "" : " (" + std::to_string(n) + ")";
        auto candidate = folder / ("Grumpel Mate " + stamp + suffix + extension);
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
}

std::string DesktopShare::FileUri(const std::filesystem::path& file) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file://";
    // Works on bytes, not characters: a space (0x20) becomes %20, a comma %2C, and a UTF-8 "é"
    // %C3%A9. The unsigned type keeps bytes above 127 valid for isalnum and as indexes into kHex.
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

void DesktopShare::ShowInFileManager(const std::filesystem::path& file, std::atomic<int>* running) {
    // The URI is percent-encoded, so nothing in the name can split the array or end the argument.
    const auto shown =
        RunProcess({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.FileManager1",
                    "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
                    "array:string:" + FileUri(file), "string:"},
                   running);
    if (shown.exitCode == 0) return;
    // The second way opens only the folder, without selecting the file, and does not wait for the
    // program.
    if (!StartProcess({"xdg-open", file.parent_path().string()}))
        engine::Log::Info("Share: no file manager to show {} in", file.parent_path().string());
}

std::string DesktopShare::Share(const Request& request) {
    const std::filesystem::path folder = folder_.empty() ? std::filesystem::path(PicturesFolder()) : folder_;
    std::error_code ec;
    // The comma first creates the folder and then tests `ec`; a folder that already exists is no
    // error. An empty path is caught before anything is created.
    if (folder.empty() || (std::filesystem::create_directories(folder, ec), ec))
        return "There is no pictures folder to save the picture in.";
    std::vector<std::filesystem::path> copies;
    // One stamp serves the whole request, so several pictures of one type share a name and differ
    // by their number.
    const std::string stamp = Stamp();
    for (const auto& file : request.files) {
        std::filesystem::path copy;
        // A name taken between the look and the creation is passed over, never written over.
        for (int attempt = 0; attempt < 100 && copy.empty(); ++attempt) {
            auto candidate = FreeName(folder, stamp, std::filesystem::path(file).extension().string());
            // After a failure, a candidate that exists was taken by someone else, and the next
            // free name is tried. If it does not exist, the copy itself failed and another name
            // would not help.
            if (CopyToNew(file, candidate))
                copy = candidate;
            else if (std::filesystem::exists(candidate, ec))
                continue;
            else
                break;
        }
        // The first picture that cannot be saved ends the request; copies made before it stay in
        // the folder.
        if (copy.empty()) return "The picture could not be saved in " + folder.string() + ".";
        engine::Log::Info("Share: {} copied to {}", file, copy.string());
        copies.push_back(copy);
    }
    if (copies.empty()) return {};
    show_(copies.back());
    return "Saved to " + copies.back().string();
}

}  // namespace platform
