// Frame-rate controller on a clock the test drives: every counter read advances it by a fixed step, and
// a test adds "work" between Start and End by moving the clock forward itself.
#include "engine/system/frame_rate.h"

#include <gtest/gtest.h>

namespace
{
const std::uint64_t kTicksPerSecond = 1000000; // 1 tick = 1 microsecond
std::uint64_t gNow = 0;
std::uint64_t gStep = 0;
int gReads = 0;

std::uint64_t FakeCounter()
{
    ++gReads;
    gNow += gStep;
    return gNow;
}

std::uint64_t FakeFrequency()
{
    return kTicksPerSecond;
}

class FrameRateTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gNow = 1000;
        gStep = 100;
        gReads = 0;
        QXFrameRateControllerSetCounter(FakeCounter, FakeFrequency);
        QXFrameRateControllerSetFixedFrameTime(false);
    }
    void TearDown() override { QXFrameRateControllerSetCounter(nullptr, nullptr); }

    // One frame whose work takes workTicks; returns how many counter reads End made.
    int Frame(std::uint64_t workTicks)
    {
        QXFrameRateControllerStart();
        gNow += workTicks;
        gReads = 0;
        QXFrameRateControllerEnd();
        return gReads;
    }
};

TEST_F(FrameRateTest, BeforeTheFirstFrameTheFrameTimeIsTheMinimum)
{
    QXFrameRateControllerInit(60);
    EXPECT_DOUBLE_EQ(QXFrameRateControllerGetFrameTime(), 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(QXFrameRateControllerGetFrameRate(), 60.0);
    EXPECT_EQ(QXFrameRateControllerGetFrameCount(), 0u);
}

TEST_F(FrameRateTest, ShortFramesSpinUpToTheLimitAndNeverEndEarly)
{
    QXFrameRateControllerInit(60);
    for (std::uint64_t work : {0u, 1u, 5000u, 16566u})
    {
        SCOPED_TRACE(work);
        int reads = Frame(work);
        double frameTime = QXFrameRateControllerGetFrameTime();
        EXPECT_GE(frameTime, 1.0 / 60.0);
        // The spin stops at the first read at or past the limit: at most one clock step late.
        EXPECT_LT(frameTime, 1.0 / 60.0 + 100e-6 + 1e-12);
        EXPECT_GT(reads, 1);
        EXPECT_NEAR(QXFrameRateControllerGetFrameRate(), 1.0 / frameTime, 1e-9);
    }
    EXPECT_EQ(QXFrameRateControllerGetFrameCount(), 4u);
}

TEST_F(FrameRateTest, ALongFrameEndsAtOnceWithItsRealLength)
{
    QXFrameRateControllerInit(60);
    EXPECT_EQ(Frame(250000), 1); // 0.25 s of work, e.g. the window was dragged
    EXPECT_NEAR(QXFrameRateControllerGetFrameTime(), 0.2501, 1e-9);
    EXPECT_NEAR(QXFrameRateControllerGetFrameRate(), 1.0 / 0.2501, 1e-9);
}

TEST_F(FrameRateTest, ZeroMeansNoLimit)
{
    QXFrameRateControllerInit(0);
    EXPECT_DOUBLE_EQ(QXFrameRateControllerGetFrameTime(), 0.0);
    EXPECT_EQ(Frame(0), 1);
    EXPECT_NEAR(QXFrameRateControllerGetFrameTime(), 100e-6, 1e-12);
    EXPECT_NEAR(QXFrameRateControllerGetFrameRate(), 10000.0, 1e-6);
}

TEST_F(FrameRateTest, ResetRestoresCountAndMinimumFrameTimeFromTheStoredLimit)
{
    QXFrameRateControllerInit(30);
    Frame(100000);
    Frame(0);
    ASSERT_EQ(QXFrameRateControllerGetFrameCount(), 2u);
    QXFrameRateControllerReset();
    EXPECT_EQ(QXFrameRateControllerGetFrameCount(), 0u);
    EXPECT_DOUBLE_EQ(QXFrameRateControllerGetFrameTime(), 1.0 / 30.0);
    EXPECT_DOUBLE_EQ(QXFrameRateControllerGetFrameRate(), 30.0);
}

TEST_F(FrameRateTest, FixedFrameTimeNeitherWaitsNorMeasures)
{
    QXFrameRateControllerInit(60);
    QXFrameRateControllerSetFixedFrameTime(true);
    EXPECT_EQ(Frame(0), 0);
    EXPECT_DOUBLE_EQ(QXFrameRateControllerGetFrameTime(), 1.0 / 60.0);
    EXPECT_EQ(Frame(900000), 0);
    EXPECT_DOUBLE_EQ(QXFrameRateControllerGetFrameTime(), 1.0 / 60.0);
    EXPECT_EQ(QXFrameRateControllerGetFrameCount(), 2u);
}
} // namespace
