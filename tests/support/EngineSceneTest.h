#pragma once
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "support/Journal.h"

namespace testing_support {

/// A test that runs in a fresh scene of no game content with an empty journal.
class EngineSceneTest : public ::testing::Test {
  protected:
    void SetUp() override { Journal::Clear(); }
    Harness harness{{.scene = kEngineTestScene}};
};

}  // namespace testing_support
