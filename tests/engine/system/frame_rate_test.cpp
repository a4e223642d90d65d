// Frame-rate controller on a clock the test drives: every counter read advances it by a fixed step, a
// test adds "work" between Start and End by moving the clock forward itself, and a sleep moves it by the
// time asked for plus the wake lateness the test sets.
#include "engine/system/frame_rate.h"

#include <gtest/gtest.h>

namespace
{
const std::uint64_t kTicksPerSecond = 1000000; // 1 tick = 1 microsecond
std::uint64_t gNow = 0;
std::uint64_t gStep = 0;
int gReads = 0;
int gSleeps = 0;
double gSlept = 0.0;         // seconds asked for by the sleeps of the last frame
std::uint64_t gLateWake = 0; // ticks every sleep wakes after the time asked for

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

void FakeSleep(double seconds)
{
    ++gSleeps;
    gSlept += seconds;
    gNow += static_cast<std::uint64_t>(seconds * kTicksPerSecond) + gLateWake;
}

class FrameRateTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gNow = 1000;
        gStep = 100;
        gReads = 0;
        gLateWake = 0;
        QXFrameRateControllerSetCounter(FakeCounter, FakeFrequency);
        QXFrameRateControllerSetSleep(FakeSleep);
        QXFrameRateControllerSetFixedFrameTime(false);
    }
    void TearDown() override
    {
        QXFrameRateControllerSetCounter(nullptr, nullptr);
        QXFrameRateControllerSetSleep(nullptr);
    }

    // One frame whose work takes workTicks; returns how many counter reads End made.
    int Frame(std::uint64_t workTicks)
    {
        QXFrameRateControllerStart();
        gNow += workTicks;
        gReads = 0;
        gSleeps = 0;
        gSlept = 0.0;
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

TEST_F(FrameRateTest, TheWaitSleepsForAllButTheStretchAndSpinsOnlyThrough)
{
    QXFrameRateControllerInit(60);
    for (std::uint64_t work : {0u, 1000u, 12000u})
    {
        SCOPED_TRACE(work);
        double stretch = QXFrameRateControllerGetSpinStretch();
        int reads = Frame(work);
        EXPECT_EQ(gSleeps, 1);
        // Asked for the whole wait but the stretch (the first read of End comes one clock step after the
        // work).
        EXPECT_NEAR(gSlept, 1.0 / 60.0 - (work + 100) * 1e-6 - stretch, 1e-6);
        // The spin covers only the stretch, one read per clock step.
        EXPECT_LE(reads, stretch / 100e-6 + 3);
        EXPECT_GE(QXFrameRateControllerGetFrameTime(), 1.0 / 60.0);
        EXPECT_LT(QXFrameRateControllerGetFrameTime(), 1.0 / 60.0 + 100e-6 + 1e-12);
    }
}

TEST_F(FrameRateTest, TheStretchFollowsHowLateSleepsWake)
{
    QXFrameRateControllerInit(60);
    // Punctual wakes: the stretch narrows, but never below its floor.
    for (int i = 0; i < 400; ++i)
        Frame(1000);
    double narrowest = QXFrameRateControllerGetSpinStretch();
    EXPECT_LT(narrowest, 0.5e-3);
    EXPECT_GE(narrowest, 0.25e-3);

    // A wake 3 ms late overruns this frame once; from then on the stretch covers such wakes.
    gLateWake = 3000;
    Frame(1000);
    double overrun = QXFrameRateControllerGetFrameTime();
    EXPECT_GT(overrun, 1.0 / 60.0 + 2e-3);
    EXPECT_NEAR(overrun, 16.767e-3 - narrowest + 3e-3, 200e-6); // its real length
    EXPECT_GE(QXFrameRateControllerGetSpinStretch(), 3e-3);
    for (int i = 0; i < 5; ++i)
    {
        Frame(1000);
        EXPECT_GE(QXFrameRateControllerGetFrameTime(), 1.0 / 60.0);
        EXPECT_LT(QXFrameRateControllerGetFrameTime(), 1.0 / 60.0 + 100e-6 + 1e-12);
    }

    // A wake later than the widest stretch still never ends a frame early.
    gLateWake = 20000;
    Frame(0);
    EXPECT_GE(QXFrameRateControllerGetFrameTime(), 1.0 / 60.0 + 16e-3);
    EXPECT_LE(QXFrameRateControllerGetSpinStretch(), 4e-3);
}

TEST_F(FrameRateTest, TheLastWaitTellsWhereALongFrameWent)
{
    struct Case
    {
        const char* what;
        std::uint64_t work, lateWake; // ticks (microseconds)
        bool slept, wokePastTheEnd;
    };
    const Case cases[] = {
        {"punctual wake, spun to the end", 1000, 0, true, false},
        {"the sleep woke past the end", 1000, 5000, true, true},
        {"the work alone overran", 17000, 0, false, false},
    };
    QXFrameRateControllerInit(60);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        gLateWake = c.lateWake;
        Frame(c.work);
        const QXFrameRateWait w = QXFrameRateControllerGetLastWait();
        EXPECT_NEAR(w.work, (c.work + 100) * 1e-6, 1e-9)
            << "the first read comes one clock step after the work";
        EXPECT_EQ(w.slept, c.slept);
        if (c.slept)
        {
            EXPECT_EQ(w.wokeAt >= 1.0 / 60.0, c.wokePastTheEnd) << w.wokeAt;
            EXPECT_NEAR(w.lateness, (c.lateWake + 100) * 1e-6, 1.5e-6)
                << "late by the test's lateness and a step";
        }
    }
    QXFrameRateControllerSetFixedFrameTime(true);
    Frame(1000);
    EXPECT_FALSE(QXFrameRateControllerGetLastWait().slept) << "a fixed-time frame does not wait";
    EXPECT_EQ(QXFrameRateControllerGetLastWait().work, 0.0);
}

TEST_F(FrameRateTest, NoSleepWithoutAWait)
{
    struct Case
    {
        const char* name;
        unsigned int limit;
        bool fixed;
        std::uint64_t work;
    };
    for (const Case& c :
         {Case{"no limit", 0, false, 0}, Case{"fixed frame time", 60, true, 0},
          Case{"frame over the limit", 60, false, 20000}, Case{"frame inside the stretch", 60, false, 16000}})
    {
        SCOPED_TRACE(c.name);
        QXFrameRateControllerInit(c.limit);
        QXFrameRateControllerSetFixedFrameTime(c.fixed);
        Frame(c.work);
        EXPECT_EQ(gSleeps, 0);
        QXFrameRateControllerSetFixedFrameTime(false);
    }
}
} // namespace
