#include <gtest/gtest.h>

#include "platform/DesktopGallery.h"
#include "platform/PortalFileChooser.h"

namespace {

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
}

}  // namespace
