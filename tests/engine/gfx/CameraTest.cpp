/*
 * Checks that the camera's conversions between screen, viewport and world agree with each other,
 * with its matrices and with its rays. Points go out from screen corners to the world and back,
 * for both projection kinds, and a second test covers a camera that draws to part of a render
 * texture.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/gfx/Camera.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Compares each component on its own, so a large error in one axis cannot be hidden by the others.
void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-3f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, eps)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// The position and the two rotations are all non-zero, so a conversion that skips the camera's
// transform would show. The tag lets Camera::main() find it.
Camera& MakeCamera(bool orthographic) {
    auto& go = GameObject::Create("Cam");
    go.SetTag("MainCamera");
    go.transform().SetPosition({1, 2, -10});
    go.transform().SetEulerAngles({10, 30, 0});
    auto& cam = go.AddComponent<Camera>();
    cam.orthographic = orthographic;
    return cam;
}

}  // namespace

TEST(Camera, ScreenCornersAreViewportCornersWithTheOriginAtTheLowerLeft) {
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
    Screen::SetSize(540, 960);
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera& cam = MakeCamera(ortho);
        ASSERT_EQ(Camera::main(), &cam);
        const Transform& t = cam.transform();
        struct Corner {
            Vec3 screen, viewport;
            float rightSign, upSign;
        } corners[] = {{{0, 0, 5}, {0, 0, 5}, -1, -1},
                       {{540, 0, 5}, {1, 0, 5}, 1, -1},
                       {{0, 960, 5}, {0, 1, 5}, -1, 1},
                       {{540, 960, 5}, {1, 1, 5}, 1, 1}};
        // Depth passes through unchanged: (540, 0, 5) on screen is (1, 0, 5) in the viewport and
        // lies 5 units in front of the camera.
        for (const Corner& c : corners) {
            ExpectNear(cam.ScreenToViewportPoint(c.screen), c.viewport);
            ExpectNear(cam.ViewportToScreenPoint(c.viewport), c.screen);
            const Vec3 world = cam.ScreenToWorldPoint(c.screen);
            // The lower-left corner lies to the camera's left and below it, at the asked depth.
            const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
            EXPECT_GT(local.x * c.rightSign, 0.0f);
            EXPECT_GT(local.y * c.upSign, 0.0f);
            EXPECT_NEAR(local.z, 5.0f, 1e-4f);
            if (!ortho) {
                // The top and bottom edges lie 30 degrees off the axis, a 60 degree vertical field
                // of view, so at depth 5 they are about 2.89 units from the centre.
                EXPECT_NEAR(std::abs(local.y) / local.z, std::tan(glm::radians(30.0f)), 1e-4f);
            }
            ExpectNear(cam.WorldToScreenPoint(world), c.screen, 0.01f);
            // The same point through the projection matrices the renderer draws with.
            const Vec4 clip = cam.projectionMatrix() * cam.worldToCameraMatrix() * Vec4(world, 1);
            // Clip space runs from -1 to 1 and is mapped to 0 to 1 here. The expected depth is
            // computed from the same clip value, so only x and y are really compared.
            ExpectNear(Vec3(clip) / clip.w * 0.5f + 0.5f,
                       {c.viewport.x, c.viewport.y, Vec3(clip / clip.w).z * 0.5f + 0.5f});
            const Ray ray = cam.ScreenPointToRay(c.screen);
            // Projecting onto the ray gives the distance to the point only if the direction has
            // unit length, so this checks that too.
            const float along = glm::dot(world - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), world);
        }
        // Destroyed at once so that the next pass finds its own camera as the main one.
        Object::DestroyImmediate(&cam.gameObject());
    }
}

TEST(Camera, PartialRectAndRenderTargetSetTheScreenArea) {
    testing_support::Harness harness{{.scene = testing_support::kEngineTestScene}};
    Camera& cam = MakeCamera(false);
    cam.targetTexture = RenderTexture::Create(200, 100);
    // The right half of a 200 by 100 target is 100 pixels wide and starts at x = 100, so screen x
    // 100 maps to viewport 0 and 200 maps to 1.
    cam.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(cam.pixelWidth(), 100);
    EXPECT_EQ(cam.pixelHeight(), 100);
    ExpectNear(cam.ScreenToViewportPoint({100, 0, 1}), {0, 0, 1});
    ExpectNear(cam.ScreenToViewportPoint({200, 100, 1}), {1, 1, 1});
}
