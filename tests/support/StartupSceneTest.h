#pragma once
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "support/Journal.h"

namespace testing_support {

/// A test that runs in a fresh start-up scene with an empty journal.
class StartupSceneTest : public ::testing::Test {
  protected:
    void SetUp() override { Journal::Clear(); }
    Harness harness{{.scene = "Startup"}};
};

}  // namespace testing_support
