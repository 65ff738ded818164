#pragma once
#include <string>

#include "replay/RunRecord.h"
#include "support/Harness.h"

namespace board_testing {

/// A run of level 1 played by touch in the headless harness from the game's start, recorded: `style` 0
/// aims at the character, 1 pauses on the way, 2 throws wide and loses. Made once per style and kept.
const replay::RunRecord& PlayedRun(int style);

/// From the game's start (the start-up scene not loaded yet) to the end of level 1, by touch: Play, Level01,
/// then throws as `style` says.
void PlayLevelOne(testing_support::Harness& harness, int style);

/// The run's record with its claim changed by `extraScore` points, as a forger would send it.
std::string Forged(const replay::RunRecord& run, int extraScore);

}  // namespace board_testing
