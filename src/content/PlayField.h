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
/// middle and 5 to 7 right of it, each side from the front to the back: a near spot (two steps in front of
/// the middle row), a middle one (in the middle row, beside 4) and a far one (five steps behind it and one
/// more out). As the player sees them, the side's three heads rise from just above the food to halfway up the
/// screen, so that a flick from the food toward one, about as long as the way to it, rises into its band of
/// the swipe table (kRiseStep): nearer spots for shorter flicks, on the same side. The character starts at
/// position 4, the middle of the middle row; the spots lie on the steps' grid from there (kStepLength).
inline constexpr std::array<engine::Vec2, 7> kStandingPositions{{{-0.7f, -1.0f},
                                                                 {-0.7f, 1.1f},
                                                                 {-1.4f, 6.35f},
                                                                 {0.0f, 1.1f},
                                                                 {0.7f, -1.0f},
                                                                 {0.7f, 1.1f},
                                                                 {1.4f, 6.35f}}};
/// Height of the mouth's centre above the character's feet; the head positions are there too.
inline constexpr float kMouthHeight = 1.5f;
/// Seconds of flight to each target, farther targets taking longer.
inline constexpr std::array<float, 7> kFlightTimes{0.8f, 0.95f, 1.25f, 0.95f, 0.8f, 0.95f, 1.25f};
/// How much lower than its body a throw's food is drawn, in shares of the body's height above the straight
/// line to the target (the food's FlightView): the real arc crosses the face on screen while the food is
/// still close to the camera and big; drawn a little under that line, it rises into the face from below.
inline constexpr float kDrawnArcFlatten = 1.25f;
/// Share of the item's vertical speed that the thrust takes away: all of it. The item falls for a physics
/// step while the thrust waits, and what it gains there would otherwise bring it in up to 0.17 m low.
inline constexpr float kThrustReduce = 1.0f;

// How a swipe is read, in shares of the portrait stage (ThrowMechanism::Stage). Sideways by more than
// kSideSwipe it goes to a side; there its rise picks the spot: under kRiseStep the near one, up to twice that
// the middle one, beyond it the far one. Anything more upright goes to the middle. The numbers leave room for
// a flick toward a head that is 5 degrees off and 15 % too short or too long (tests/gameplay/ThrowAimTest).
inline constexpr float kSideSwipe = 0.07f;  // the throw mechanism's maxX, and -minX
inline constexpr float kRiseStep = 0.127f;  // its magnitudeMargin
/// Where a thumb lands on the waiting food, in the launch zone (stage point): the food's middle as drawn.
inline constexpr engine::Vec2 kLaunchPoint{0.5f, 0.16f};
/// The flicks from there toward each head position as drawn, all the way to it: how a player aims, and
/// how whoever plays by program aims (tests/content/PlayFieldTest checks them against the picture).
inline constexpr std::array<engine::Vec2, 7> kAimSwipes{{{-0.233f, 0.09f},
                                                         {-0.161f, 0.205f},
                                                         {-0.181f, 0.317f},
                                                         {0.0f, 0.205f},
                                                         {0.233f, 0.09f},
                                                         {0.161f, 0.205f},
                                                         {0.181f, 0.317f}}};
/// Where the current food item waits; the throw mechanism stands there and aims from it. It is held a metre
/// above the characters' mouths (kMouthHeight), over a view from above: heads near and far then lie far
/// enough apart on the screen for the swipe table's bands (at the mouths' own height they would all show
/// within a tenth of the screen of one another).
inline constexpr engine::Vec3 kCurrentItemAnchor{0.0f, 2.48f, -3.7f};
/// Where the next item waits.
inline constexpr engine::Vec3 kNextItemAnchor{0.3f, 2.3f, -3.7f};
/// The player's view, looking 8 degrees down.
inline constexpr engine::Vec3 kCameraPosition{0.0f, 3.46f, -5.44f};
inline constexpr engine::Vec3 kCameraLooksAt{0.0f, 2.055f, 4.56f};
inline constexpr float kCameraFieldOfView = 60.0f;
/// Radius of a food item's ball.
inline constexpr float kFoodRadius = 0.16f;
/// Where a new animal waits for the next throw to jump at: in front of the middle standing spot, under the
/// food's arc.
inline constexpr engine::Vec3 kFrontIdleSpot{0.0f, 0.0f, 0.1f};
/// Where animals park after their jump, at the left edge of the view.
inline constexpr engine::Vec3 kBackIdleSpot{-1.8f, 0.0f, 0.6f};
/// Where a bird of the level settles: on the left hedge.
inline constexpr engine::Vec3 kBirdPosition{-3.5f, 0.88f, 6.0f};

}  // namespace content::playfield
