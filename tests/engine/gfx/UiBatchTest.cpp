/*
 * Steps a harness twice with two submitters and checks that each frame's quads are gathered
 * afresh, in the order the submitters were added, and that none remain once both are removed.
 */
#include <gtest/gtest.h>

#include "engine/gfx/Texture2D.h"
#include "engine/gfx/UiBatch.h"
#include "support/Harness.h"

using namespace engine;

TEST(UiBatch, EachFrameHoldsWhatItsSubmittersAddedInOrder) {
    testing_support::Harness harness;
    int frame = 0;
    auto texture = Texture2D::Create(2, 2);
    const int back = UiBatch::Get().AddSubmitter([&](UiBatch& b) {
        ++frame;
        b.AddRect({0, 0, 540, 960}, Color::gray());
    });
    const int front = UiBatch::Get().AddSubmitter([&](UiBatch& b) {
        // On the second step frame is 2, so i runs over 0 and 1; with the background rect that
        // makes 1 + 2 = 3 quads, the last at x = 10.
        for (int i = 0; i < frame; ++i)
            b.AddRect({10.0f * i, 20, 5, 5}, Color::white(), texture, {0, 0, 1, 1}, Rect{0, 0, 100, 100});
    });
    harness.Step(2);
    const auto& quads = UiBatch::Get().quads();
    ASSERT_EQ(quads.size(), 3u);  // not 1 + 1 + 2: the batch starts empty every frame
    EXPECT_EQ(quads[0].texture, nullptr);
    EXPECT_EQ(quads[2].texture, texture);
    EXPECT_EQ(quads[2].corners[0], (Vec2{10, 20}));
    EXPECT_EQ(quads[2].corners[2], (Vec2{15, 25}));
    EXPECT_EQ(quads[2].uvs[1], (Vec2{0, 1}));
    UiBatch::Get().RemoveSubmitter(back);
    UiBatch::Get().RemoveSubmitter(front);
    harness.Step();
    EXPECT_TRUE(UiBatch::Get().quads().empty());
}
