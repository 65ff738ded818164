#pragma once
#include <array>

#include "engine/object/Math.h"

// Where things stand on the play field. The movement document, the head positions and the flight times
// agree with each other through these values: a throw aimed at index i reaches the mouth of the character
// standing at position i + 1.
namespace content::playfield {

/// Length of one step (the character's TranslateDistance): a side step is 0.7, a front or back step 1.05.
inline constexpr float kStepLength = 0.5f;
/// Ground spots of the standing positions 1 to 7 (x, z). Seen from the player, 1 to 3 stand left of the
/// middle from the outside in, 4 in the middle, and 5 to 7 right of it, again from the outside in: a side
/// throw's length picks the same spot on either side. The outer two stand one step back so that the
/// portrait view shows them whole. The character starts at position 4.
inline constexpr std::array<engine::Vec2, 7> kStandingPositions{
    {{-2.1f, 3.05f}, {-1.4f, 2.0f}, {-0.7f, 2.0f}, {0.0f, 2.0f}, {2.1f, 3.05f}, {1.4f, 2.0f}, {0.7f, 2.0f}}};
/// Height of the mouth's centre above the character's feet; the head positions are there too.
inline constexpr float kMouthHeight = 1.5f;
/// Seconds of flight to each target, farther targets taking longer.
inline constexpr std::array<float, 7> kFlightTimes{1.1f, 0.95f, 0.92f, 0.9f, 1.1f, 0.95f, 0.92f};
/// How much flatter than the real one a throw's drawn arc is (the food's FlightView): the real arc crosses
/// the face on screen while the food is still close to the camera, the drawn one rises into it from below.
inline constexpr float kDrawnArcFlatten = 0.75f;
/// Share of the item's vertical speed that the thrust takes away: all of it. The item falls for a physics
/// step while the thrust waits, and what it gains there would otherwise bring it in up to 0.17 m low.
inline constexpr float kThrustReduce = 1.0f;

// How a swipe is read, in viewport units. Sideways by more than kSideSwipe it goes to a side; there its rise
// picks the spot: under kRiseStep the outer one, up to twice that the middle one, beyond it the inner one.
// Anything more upright goes to the middle.
inline constexpr float kSideSwipe = 0.15f;  // the throw mechanism's maxX, and -minX
inline constexpr float kRiseStep = 0.125f;  // its magnitudeMargin
/// Where a thumb lands on the waiting food, in the launch zone (viewport point).
inline constexpr engine::Vec2 kLaunchPoint{0.5f, 0.08f};
/// Swipes that aim at each index with room to spare from every boundary, for whoever plays by program.
inline constexpr std::array<engine::Vec2, 7> kAimSwipes{{{-0.3f, 0.07f},
                                                         {-0.3f, 0.19f},
                                                         {-0.3f, 0.36f},
                                                         {0.0f, 0.3f},
                                                         {0.3f, 0.07f},
                                                         {0.3f, 0.19f},
                                                         {0.3f, 0.36f}}};
/// Where the current food item waits; the throw mechanism stands there and aims from it.
inline constexpr engine::Vec3 kCurrentItemAnchor{0.0f, 1.48f, -3.7f};
/// Where the next item waits.
inline constexpr engine::Vec3 kNextItemAnchor{0.3f, 1.3f, -3.7f};
/// The player's view.
inline constexpr engine::Vec3 kCameraPosition{0.0f, 2.6f, -5.5f};
inline constexpr engine::Vec3 kCameraLooksAt{0.0f, 1.2f, 2.0f};
inline constexpr float kCameraFieldOfView = 60.0f;
/// Radius of a food item's ball.
inline constexpr float kFoodRadius = 0.16f;
/// Where a new animal waits for the next throw to jump at: in front of the middle standing spot, under the
/// food's arc.
inline constexpr engine::Vec3 kFrontIdleSpot{0.0f, 0.0f, 1.0f};
/// Where animals park after their jump, at the left edge of the view.
inline constexpr engine::Vec3 kBackIdleSpot{-1.8f, 0.0f, 0.6f};
/// Where a bird of the level settles: on the left hedge.
inline constexpr engine::Vec3 kBirdPosition{-3.5f, 0.88f, 6.0f};

}  // namespace content::playfield
