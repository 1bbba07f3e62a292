#include "resources/KeyboardSteps.h"

#include <gtest/gtest.h>

using namespace vorla;

TEST(KeyboardSteps, SliderAndTreeSteps) {
    struct Case {
        StepKey key;
        int current, minimum, maximum, expected;
    } cases[] = {
        {StepKey::Forward, 3, 1, 10, 4},
        {StepKey::Back, 3, 1, 10, 2},
        {StepKey::Back, 1, 1, 10, 1},       // stops at the first step
        {StepKey::Forward, 10, 1, 10, 10},  // and at the last
        {StepKey::PageForward, 1, 1, 11, 2}, // a tenth of 10 steps
        {StepKey::PageForward, 0, 0, 100, 10},
        {StepKey::PageBack, 5, 0, 100, 0},  // never past the end
        {StepKey::PageForward, 1, 1, 3, 2}, // at least one step
        {StepKey::First, 7, 2, 9, 2},
        {StepKey::Last, 7, 2, 9, 9},
        {StepKey::Forward, 40, 0, 9, 9},    // outside: from the nearest end
        {StepKey::Back, -4, 0, 9, 0},
        {StepKey::None, 5, 0, 9, 5},
        {StepKey::Forward, 5, 0, -1, 5},    // an empty range changes nothing
        {StepKey::Forward, 0, 0, 0, 0},     // a single step stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(SteppedPosition(c.key, c.current, c.minimum, c.maximum), c.expected)
            << int(c.key) << " from " << c.current << " in " << c.minimum << ".." << c.maximum;
}

TEST(KeyboardSteps, PagesTurnAndWrap) {
    struct Case {
        int current, count;
        bool forward;
        int expected;
    } cases[] = {
        {1, 4, true, 2}, {4, 4, true, 1}, {1, 4, false, 4}, {3, 4, false, 2},
        {0, 4, true, 1}, // no page yet: the first
        {0, 4, false, 4},
        {2, 0, true, 2}, // no pages: unchanged
    };
    for (const Case& c : cases) EXPECT_EQ(TurnedPage(c.current, c.count, c.forward), c.expected) << c.current;
}

TEST(KeyboardSteps, AltDigitChoosesAProfile) {
    EXPECT_EQ(ProfileOfDigit(1, 5), 0);
    EXPECT_EQ(ProfileOfDigit(5, 5), 4);
    EXPECT_EQ(ProfileOfDigit(0, 5), -1);
    EXPECT_EQ(ProfileOfDigit(6, 5), -1);
    EXPECT_EQ(ProfileOfDigit(3, 2), -1); // a product with fewer profiles
}

TEST(KeyboardSteps, ReadingOrderTopToBottomLeftToRight) {
    // Two lines: a tall radio and a short label-high button share the first
    // line although their tops differ; the second line starts well below.
    const std::vector<PlacedBox> boxes = {
        {300, 52, 80, 20}, // 0: line 2, right
        {200, 10, 60, 30}, // 1: line 1, middle
        {20, 50, 80, 24},  // 2: line 2, left
        {10, 16, 20, 20},  // 3: line 1, left (its top lies below box 1's)
        {400, 5, 50, 40},  // 4: line 1, right
        {20, 120, 5, 5},   // 5: line 3
    };
    EXPECT_EQ(ReadingOrder(boxes), (std::vector<int>{3, 1, 4, 2, 0, 5}));
    EXPECT_TRUE(ReadingOrder({}).empty());
}
