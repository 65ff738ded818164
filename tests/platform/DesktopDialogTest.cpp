#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/prefs/FileIO.h"
#include "platform/DesktopGallery.h"
#include "platform/PortalFileChooser.h"
#include "platform/ShareSheet.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object, and puts the old value back.
class Env {
  public:
    Env(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~Env() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

void Script(const fs::path& file, const std::string& body) {
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
}

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WaitForFile(const fs::path& file, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The portal answers with file URIs: only local files come back, percent-decoded to the one path.
TEST(DesktopDialog, PortalUrisBecomePathsAndNothingElseDoes) {
    using platform::PortalFileChooser;
    struct Row {
        const char* uri;
        std::optional<std::string> path;
    } const rows[] = {
        {"file:///home/ann/Pictures/me.png", "/home/ann/Pictures/me.png"},
        {"file:///home/ann/My%20Pictures/a%27b%22%3B%24(x).jpg", "/home/ann/My Pictures/a'b\";$(x).jpg"},
        {"file:///tmp/cut%2", std::nullopt},
        {"file:///tmp/zero%00.png", std::nullopt},
        {"https://example.org/me.png", std::nullopt},
        {"file://host/me.png", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(PortalFileChooser::PathFromUri(row.uri), row.path) << row.uri;
}

// A dialog program gets the title and the folder as arguments of their own, whatever they hold.
TEST(DesktopDialog, DialogProgramsGetAnArgumentList) {
    const std::string folder = "/home/ann/My Pictures; rm -rf ~";
    const auto zenity = platform::DesktopGallery::DialogArguments("zenity", "Select a PNG image", folder);
    EXPECT_EQ(zenity.at(0), "zenity");
    EXPECT_EQ(zenity.at(2), "--title=Select a PNG image");
    EXPECT_EQ(zenity.at(3), "--filename=" + folder + "/");
    const auto kdialog = platform::DesktopGallery::DialogArguments("kdialog", "Select a PNG image", folder);
    EXPECT_EQ(kdialog,
              (std::vector<std::string>{"kdialog", "--title", "Select a PNG image", "--getopenfilename",
                                        folder + "/", "image/png image/jpeg image/webp"}));
    // Over the game's window when it has one.
    const auto over = platform::DesktopGallery::DialogArguments("zenity", "t", folder, "x11:1e00007");
    EXPECT_EQ(over.back(), "--attach=0x1e00007");
    EXPECT_EQ(
        platform::DesktopGallery::DialogArguments("kdialog", "t", folder, "x11:1e00007"),
        (std::vector<std::string>{"kdialog", "--title", "t", "--attach", "0x1e00007", "--getopenfilename",
                                  folder + "/", "image/png image/jpeg image/webp"}));
}

// Share does not wait for the file manager: a file manager that answers only when told to (after Share
// returned) is answered; had Share waited for it, it would have given up first.
TEST(DesktopDialog, ShareDoesNotWaitForASlowFileManager) {
    testing_support::Harness harness;
    const fs::path bin = harness.root() / "bin";
    fs::create_directories(bin);
    const fs::path release = harness.root() / "release", result = harness.root() / "result";
    Script(bin / "dbus-send", "n=0; while [ ! -e '" + release.string() +
                                  "' ] && [ $n -lt 200 ]; do sleep 0.05; "
                                  "n=$((n+1)); done; [ -e '" +
                                  release.string() + "' ] && echo released > '" + result.string() +
                                  "' || echo timeout > '" + result.string() + "'");
    Script(bin / "xdg-open", "exit 0");
    Env path("PATH", bin.string() + ":/usr/bin:/bin");
    const fs::path picture = harness.root() / "shared img.png";
    ASSERT_TRUE(engine::WriteFileAtomic(picture.string(), "picture"));
    platform::DesktopShare share(harness.root() / "Pictures");
    const std::string said = share.Share({{picture.string()}});
    EXPECT_EQ(said.rfind("Saved to ", 0), 0u) << said;
    std::ofstream(release) << "go";
    ASSERT_TRUE(WaitForFile(result, 15));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Read(result), "released\n") << "Share waited for the file manager";
}

// One file dialog at a time: three presses open one; the dialog still open when the game quits is closed.
TEST(DesktopDialog, OneDialogAtATimeClosedWhenTheGameQuits) {
    std::optional<testing_support::Harness> harness{std::in_place};
    // Outside the harness's folder, which goes with it.
    const fs::path scratch = fs::temp_directory_path() / ("dialog-test-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const fs::path bin = harness->root() / "bin";
    fs::create_directories(bin);
    const fs::path pids = scratch / "zenity.pids";
    const fs::path closed = scratch / "zenity.closed";
    Script(bin / "zenity", "echo $$ >> '" + pids.string() + "'; trap \"echo closed > '" + closed.string() +
                               "'; kill \\$!; exit 1\" TERM; sleep 60 & wait");
    Env path("PATH", bin.string() + ":/usr/bin:/bin");
    Env display("DISPLAY", ":77");
    Env bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (harness->root() / "no-bus").string());
    platform::DesktopGallery gallery;
    int answers = 0;
    for (int press = 0; press < 3; ++press) {
        gallery.PickImage("Select a PNG image", "image/*", [&](std::string) { ++answers; });
        harness->Step(5);
    }
    ASSERT_TRUE(WaitForFile(pids, 10));
    harness->Step(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string started = Read(pids);
    EXPECT_EQ(std::count(started.begin(), started.end(), '\n'), 1) << "dialogs started: " << started;
    EXPECT_TRUE(platform::DesktopGallery::dialogOpen());
    EXPECT_EQ(answers, 0);
    const int pid = std::stoi(started);
    harness.reset();  // the game quits
    EXPECT_FALSE(platform::DesktopGallery::dialogOpen());
    EXPECT_TRUE(fs::exists(closed)) << "the game did not close its dialog";
    EXPECT_NE(::kill(pid, 0), 0) << "the dialog outlived the game";
    fs::remove_all(scratch);
}

// With no dialog to be had (no portal on the bus, no dialog program), the pick answers with no path and says
// why, for the screen to show.
TEST(DesktopDialog, WithoutAnyDialogThePickSaysSo) {
    testing_support::Harness harness;
    const fs::path bin = harness.root() / "bin";
    fs::create_directories(bin);
    Env path("PATH", bin.string());
    Env display("DISPLAY", ":77");
    Env bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (harness.root() / "no-bus").string());
    platform::DesktopGallery gallery;
    std::optional<std::string> answer;
    gallery.PickImage("Select a PNG image", "image/*", [&](std::string picked) { answer = picked; });
    ASSERT_TRUE(harness.StepUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return answer.has_value();
        },
        2500));
    EXPECT_EQ(*answer, "");
    EXPECT_NE(gallery.pickProblem().find("no file dialog"), std::string::npos) << gallery.pickProblem();
}

// An installed portal that is not running is started by the bus when the game calls it; the one here only
// notes that it was started (and owns no name, so the pick falls back to the other dialogs).
TEST(DesktopDialog, AnInstalledPortalIsStartedByTheBus) {
    if (std::system("command -v dbus-daemon >/dev/null") != 0) GTEST_SKIP() << "no dbus-daemon here";
    testing_support::Harness harness;
    const fs::path dir = harness.root();
    fs::create_directories(dir / "services");
    const fs::path started = dir / "portal-started";
    Script(dir / "portal", "touch '" + started.string() + "'");
    std::ofstream(dir / "services" / "org.freedesktop.portal.Desktop.service")
        << "[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=" << (dir / "portal").string() << "\n";
    std::ofstream(dir / "bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig><type>session</type>"
           "<listen>unix:path="
        << (dir / "bus").string() << "</listen><auth>EXTERNAL</auth><servicedir>"
        << (dir / "services").string()
        << "</servicedir><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    const fs::path pidFile = dir / "bus.pid";
    ASSERT_EQ(std::system(("dbus-daemon --fork --config-file='" + (dir / "bus.conf").string() +
                           "' --print-pid > '" + pidFile.string() + "'")
                              .c_str()),
              0);
    ASSERT_TRUE(WaitForFile(dir / "bus", 5));
    const int busPid = std::stoi(Read(pidFile));
    {
        Env bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir / "bus").string());
        EXPECT_EQ(platform::PortalFileChooser::PickImage("Select a PNG image", dir.string()), std::nullopt);
    }
    EXPECT_TRUE(WaitForFile(started, 5)) << "the bus was not asked to start the portal";
    ::kill(busPid, SIGTERM);
}

}  // namespace
