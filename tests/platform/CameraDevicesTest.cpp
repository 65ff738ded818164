/*
 * Checks how picture files and folders stand in for cameras. A test installs a VirtualCameras list
 * in the shared CameraService, and a WebCamTexture picks its device there by name, so the list
 * comes first, then the name, then Play. After that, Update moves the picture on with game time.
 * Teardown takes the list out again, so the next test starts without a camera.
 */
#include "platform/CameraDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/gfx/Texture2D.h"
#include "engine/log/Log.h"
#include "engine/prefs/FileIO.h"
#include "platform/WebCamTexture.h"
#include "support/Harness.h"

namespace {

using engine::Color32;
using platform::VirtualCameras;
using platform::WebCamTexture;

// A 2 x 1 picture of two colours, written as a PNG file.
void WritePicture(const std::filesystem::path& file, Color32 left, Color32 right) {
    auto picture = engine::Texture2D::Create(2, 1);
    picture->SetPixel(0, 0, left);
    picture->SetPixel(1, 0, right);
    const auto png = picture->EncodeToPNG();
    // The helper returns void because ASSERT_TRUE needs that; a failed write ends the helper, not
    // the calling test.
    ASSERT_TRUE(engine::WriteFileAtomic(file, std::string(png.begin(), png.end())));
}

class CameraDevices : public ::testing::Test {
  protected:
    testing_support::Harness harness;
    void TearDown() override { platform::CameraService::Use(nullptr); }
};

TEST_F(CameraDevices, EachPictureIsACameraTheSecondOneFacingFront) {
    EXPECT_TRUE(platform::CameraService::Current().devices().empty()) << "no camera unless one is installed";
    // A name ends in the last part of its path, and the third entry also carries its number. The
    // test creates none of these paths, so listing does not need them to exist.
    VirtualCameras cameras({"a/back.png", "b/front.jpg", "c/more"}, 0);
    const auto devices = cameras.devices();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].name, "Virtual back camera (back.png)");
    EXPECT_EQ(devices[1].name, "Virtual front camera (front.jpg)");
    EXPECT_EQ(devices[2].name, "Virtual back camera 3 (more)");
    EXPECT_FALSE(devices[0].isFrontFacing);
    EXPECT_TRUE(devices[1].isFrontFacing);
    EXPECT_FALSE(devices[2].isFrontFacing);
    std::string error;
    EXPECT_FALSE(cameras.Open("Webcam", 640, 480, error));
    EXPECT_EQ(error, "there is no camera named 'Webcam'");
}

// Frames come turned against the reported angle, as a phone's sensor delivers them.
TEST_F(CameraDevices, FramesComeTurnedCounterClockwiseByTheReportedAngle) {
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const auto file = harness.root() / "two.png";
    WritePicture(file, red, blue);
    // Row 0 is the bottom one. Turning red-blue by 90 brings the left end down, so red is at (0,
    // 0); at 270 the right end comes down, so blue is. Both quarter turns make 2 x 1 into 1 x 2.
    struct Case {
        int angle, width, height;
        Color32 first;  // pixel (0, 0)
    } cases[] = {{0, 2, 1, red}, {90, 1, 2, red}, {180, 2, 1, blue}, {270, 1, 2, blue}};
    for (const Case& c : cases) {
        platform::CameraService::Use(std::make_shared<VirtualCameras>(std::vector{file}, c.angle));
        WebCamTexture camera(1080, 1920);
        camera.deviceName = platform::CameraService::Current().devices()[0].name;
        camera.Play();
        ASSERT_TRUE(camera.isPlaying());
        EXPECT_EQ(camera.videoRotationAngle(), c.angle);
        EXPECT_EQ(camera.width(), c.width) << c.angle;
        EXPECT_EQ(camera.height(), c.height) << c.angle;
        EXPECT_EQ(camera.texture()->GetPixel32(0, 0), c.first) << c.angle;
    }
}

// A folder plays its frames in name order, 30 a second; a frame that can no longer be read stops the camera
// with one error line and a black picture, and the game goes on.
TEST_F(CameraDevices, AFolderPlaysItsFramesAndAFailingOneLeavesABlackPicture) {
    const auto folder = harness.root() / "frames";
    std::filesystem::create_directories(folder);
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, black{0, 0, 0, 255};
    WritePicture(folder / "frame1.png", red, red);
    WritePicture(folder / "frame2.png", green, green);
    platform::CameraService::Use(std::make_shared<VirtualCameras>(std::vector{folder}, 0));
    WebCamTexture camera(1080, 1920);
    camera.deviceName = platform::CameraService::Current().devices()[0].name;
    camera.Play();
    EXPECT_EQ(camera.texture()->GetPixel32(0, 0), red);
    harness.Step(2);  // 1/30 s
    camera.Update();
    EXPECT_EQ(camera.texture()->GetPixel32(0, 0), green);

    // The folder wraps round to frame1 after frame2 and reads it from disk again, so spoiling the
    // file now makes the next frame fail.
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "frame1.png", "not a picture"));
    harness.Step(2);
    camera.Update();
    // A second Update on the stopped camera must not log the error again: the count below stays 1.
    camera.Update();
    EXPECT_FALSE(camera.isPlaying());
    EXPECT_EQ(camera.texture()->GetPixel32(0, 0), black);
    const auto lines = engine::Log::CapturedLines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& line) { return line.find("stopped") != std::string::npos; }),
        1);
}

}  // namespace
