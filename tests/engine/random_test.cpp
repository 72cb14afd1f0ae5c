/*
 * Checks the seeded generator in two ways: against fixed numbers for one seed, and by rules for
 * Range, which draws from a up to but not including b. The generators are seeded with constants,
 * so a run repeats the same draws and even the statistical test gives the same result each time.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/random.hpp"

namespace {

using engine::Random;

template <class T>
std::string Join(const std::vector<T>& values) {
    std::ostringstream out;
    for (const T& value : values)
        out << value << ", ";
    return out.str();
}

// Every build must draw the same pieces from one seed. If the generator changes on purpose,
// replace the golden values with the ones printed.
TEST(Random, OneSeedGivesTheSameNumbersInEveryBuild) {
    Random raw(42);
    std::vector<uint32_t> words;
    for (int i = 0; i < 5; ++i)
        words.push_back(raw.NextU32());
    const std::vector<uint32_t> goldenWords = {3270867926u, 1795671209u, 1924641435u, 1143034755u,
                                               4121910957u};
    EXPECT_EQ(words, goldenWords) << "new values: " << Join(words);

    Random ranged(42);
    std::vector<int> draws;
    for (int i = 0; i < 10; ++i)
        draws.push_back(ranged.Range(0, 16));
    const std::vector<int> goldenDraws = {6, 9, 11, 3, 13, 2, 12, 7, 8, 5};
    EXPECT_EQ(draws, goldenDraws) << "new values: " << Join(draws);

    Random again(42);
    Random reseeded(7);
    // Seeding again must drop all state left from seed 7, so that the generator cannot be told
    // from a new one.
    reseeded.Seed(42);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(again.NextU32(), reseeded.NextU32()) << "draw " << i;
}

struct RangeCase {
    int a;
    int b;
};

// Chi-square over the buckets with a generous bound: a wrong offset or a lost or doubled
// bucket fails by far.
TEST(Random, RangeStaysInsideAndIsRoughlyUniform) {
    // The ranges include negative bounds, spans that are not powers of two, and [100, 101), where
    // 100 is the only possible value.
    const RangeCase cases[] = {{0, 7}, {0, 16}, {-3, 4}, {100, 101}, {0, 11}, {-20, -10}};
    Random random(1234);
    for (const RangeCase& row : cases) {
        const int span = row.b - row.a;
        const int perBucket = 2000;
        std::vector<int> counts(static_cast<size_t>(span), 0);
        for (int i = 0; i < span * perBucket; ++i) {
            const int value = random.Range(row.a, row.b);
            ASSERT_GE(value, row.a) << "[" << row.a << ", " << row.b << ")";
            ASSERT_LT(value, row.b) << "[" << row.a << ", " << row.b << ")";
            ++counts[static_cast<size_t>(value - row.a)];
        }
        double chiSquare = 0.0;
        for (const int count : counts) {
            // A bucket that is never hit adds 2000 * 2000 / 2000 = 2000 on its own, far above the
            // bound, which is 50 + 2 * 7 = 64 for the range [0, 7).
            const double diff = count - perBucket;
            chiSquare += diff * diff / perBucket;
        }
        // The 99.99th percentile of chi-square for 15 degrees of freedom is about 44.
        EXPECT_LT(chiSquare, 50.0 + 2.0 * span) << "[" << row.a << ", " << row.b << ")";
    }
}

TEST(Random, WideRangesStayInside) {
    Random random(99);
    for (int i = 0; i < 10000; ++i) {
        // The width of this range is 4294967295, more than an int can hold, so Range cannot
        // compute it as a plain int difference. No lower bound is checked, as no int lies below
        // INT_MIN.
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        const int high = random.Range(INT_MAX - 3, INT_MAX);
        ASSERT_GE(high, INT_MAX - 3);
        ASSERT_LT(high, INT_MAX);
    }
}

TEST(Random, AnEmptyOrReversedRangeGivesItsStart) {
    Random random(5);
    // The last but one row is reversed across the whole int range, so the check for an empty range
    // must not depend on b - a fitting in an int.
    const RangeCase cases[] = {{3, 3}, {5, 2}, {-1, -4}, {INT_MAX, INT_MIN}, {0, 0}};
    for (const RangeCase& row : cases)
        EXPECT_EQ(random.Range(row.a, row.b), row.a) << "[" << row.a << ", " << row.b << ")";
}

}  // namespace
