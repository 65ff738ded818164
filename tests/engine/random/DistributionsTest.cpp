/*
 * Checks the random draws in two ways: exact values for fixed seeds, and statistics over many
 * draws. The shared Random state is seeded once and drawn from in a set order, while the free
 * functions take a generator owned by the test. Since all seeds are fixed, the statistical checks
 * give the same result on each run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "engine/random/Distributions.h"
#include "engine/random/Random.h"

namespace {

using namespace engine;

// The generator is the standard's own, defined to the bit; these numbers hold on every standard library.
TEST(Distributions, ASeedGivesTheSameDrawsEverywhere) {
    // The expected list depends on the order of the calls below: an added, dropped or swapped draw
    // shifts those after it.
    Random::Seed(1);
    std::vector<float> draws;
    for (int i = 0; i < 3; ++i) draws.push_back(Random::value());
    for (int i = 0; i < 3; ++i) draws.push_back(Random::Range(-5.0f, 5.0f));
    for (int i = 0; i < 3; ++i) draws.push_back(static_cast<float>(Random::Range(0, 1000)));
    std::mt19937_64 g(7);
    for (int i = 0; i < 2; ++i) draws.push_back(Normal(g, 10.0f, 2.0f));
    // Nine digits give each float back exactly.
    const std::vector<float> expected = {0.133876637f, 0.136407033f, 0.45121488f, -4.78975773f,
                                         -1.49101877f, 4.1135807f,   628.0f,      665.0f,
                                         848.0f,       11.9392204f,  9.90953255f};
    ASSERT_EQ(draws.size(), expected.size());
    for (std::size_t i = 0; i < draws.size(); ++i) EXPECT_EQ(draws[i], expected[i]) << "draw " << i;
}

TEST(Distributions, IntegersCoverTheirRangeEvenlyAndStayInIt) {
    struct Case {
        std::int64_t min, max;
    } cases[] = {{0, 1}, {-3, 3}, {10, 15}, {0, 6}};
    std::mt19937_64 g(3);
    for (const Case& c : cases) {
        std::map<std::int64_t, int> counts;
        // Scales the draws so that each value is expected 6000 times: -3..3 has 7 values, so 42000
        // draws.
        const int n = 6000 * static_cast<int>(c.max - c.min + 1);
        for (int i = 0; i < n; ++i) ++counts[UniformInt(g, c.min, c.max)];
        EXPECT_EQ(counts.begin()->first, c.min);
        EXPECT_EQ(counts.rbegin()->first, c.max);
        for (const auto& [value, count] : counts) EXPECT_NEAR(count, 6000, 400) << c.min << ".." << c.max;
    }
    // A range of one value gives that value, and a reversed range gives its first bound.
    EXPECT_EQ(UniformInt(g, 4, 4), 4);
    EXPECT_EQ(UniformInt(g, 4, 2), 4);
}

TEST(Distributions, FloatsStayInTheirRangeAndNormalsHaveTheirMeanAndSpread) {
    std::mt19937_64 g(5);
    double sum = 0, squares = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        // The bounds are passed high first on purpose; the result must still lie between them.
        const float f = UniformFloat(g, 2.0f, -1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 2.0f);
        const float x = Normal(g, 3.0f, 0.5f);
        // The limit of 3.0 is six times the spread of 0.5.
        ASSERT_LE(std::abs(x - 3.0f), 3.0f);
        sum += x;
        squares += (x - 3.0) * (x - 3.0);
    }
    EXPECT_NEAR(sum / n, 3.0, 0.02);
    EXPECT_NEAR(std::sqrt(squares / n), 0.5, 0.02);
}

}  // namespace
