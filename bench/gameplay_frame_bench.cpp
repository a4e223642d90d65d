// Gameplay frame cost with the real window (run under xvfb-run), frames unpaced (no wait):
//   BM_BusiestRoomFrame/L/F  frame work (frame start, input, HandleInput, Update, Draw, error check,
//                            finish, swap) in the room of level L (2 to 4 = Level1 to Level3) that holds the
//                            most hurdles, windowed 800 by 600 (F = 0) or full screen (F = 1, the desktop
//                            size). Counters: median and 99th percentile as fractions of the 1/60 s budget.
//   BM_EmptyFrame/F          the floor: a state that draws nothing, same frame bracket (clear, error
//                            check, finish, swap, events), windowed or full screen.
//   BM_EnemyCrowd/N          one room of a level of its own holding N walking enemies around the player:
//                            median Update and median frame as fractions of the budget.
// Each iteration is one frame, timed by the wall clock (manual time), after 30 frames of warm-up. The room
// frames also report the median of each part of the frame and how many screens of pixels Draw writes.
#include "bench/empty_state.h"
#include "bench/game_driver.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
constexpr int kWarmUp = 30;
constexpr int kFrames = 600;

void ReportFractions(benchmark::State& state, const std::vector<double>& seconds, const char* name)
{
    state.counters[std::string(name) + "_median_ms"] = bench::Quantile(seconds, 0.5) * 1e3;
    state.counters[std::string(name) + "_p99_ms"] = bench::Quantile(seconds, 0.99) * 1e3;
    state.counters[std::string(name) + "_median_budget"] = bench::Quantile(seconds, 0.5) / bench::kBudget;
    state.counters[std::string(name) + "_p99_budget"] = bench::Quantile(seconds, 0.99) / bench::kBudget;
}

int ShownInRoom(const GameObject* room)
{
    int n = 0;
    for (const GameObject* o : gGame.m_objects)
    {
        if (o && !o->IsHidden() && o->m_room < gGame.m_objects.size() && gGame.m_objects[o->m_room] == room &&
            o->m_type != "Room" && o->m_type != "Door")
            ++n;
    }
    return n;
}

// Pixels one frame's Draw writes, in screens of the current window (no depth test: every fragment of
// every draw counts, so 1.0 is the least a frame that covers the window can cost the rasteriser).
double ScreensFilled(std::int64_t n)
{
    GLuint query = 0;
    glGenQueries(1, &query);
    bench::Frame(n, query);
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    glDeleteQueries(1, &query);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double pixels = static_cast<double>(viewport[2]) * viewport[3];
    return pixels > 0.0 ? samples / pixels : 0.0;
}

void BM_EmptyFrame(benchmark::State& state)
{
    bench::StartProgram();
    static bench::EmptyState empty;
    const bool fullScreen = state.range(0) != 0;
    if (fullScreen)
        QXToggleFullScreen(true);
    gCurrentLevel = &empty;
    for (int i = 0; i < kWarmUp; ++i)
        RunFrame();
    std::vector<double> frames;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        RunFrame();
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(t);
        frames.push_back(t);
    }
    ReportFractions(state, frames, "frame");
    if (fullScreen)
        QXToggleFullScreen(false);
}
BENCHMARK(BM_EmptyFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void BM_BusiestRoomFrame(benchmark::State& state)
{
    bench::StartProgram();
    const bool fullScreen = state.range(1) != 0;
    if (fullScreen)
        QXToggleFullScreen(true);
    bench::EnterLevel(static_cast<int>(state.range(0)));
    GameObject* room = bench::BusiestRoom();
    if (!room)
    {
        state.SkipWithError("the level has no hurdles");
        bench::LeaveLevel();
        return;
    }
    bench::GoToRoom(room);
    std::int64_t n = 0;
    for (; n < kWarmUp; ++n)
        bench::Frame(n);
    std::vector<double> frames, starts, updates, draws, rasters, swaps;
    for (auto _ : state)
    {
        const bench::FrameTimes t = bench::Frame(n++);
        state.SetIterationTime(t.frame);
        frames.push_back(t.frame);
        starts.push_back(t.start);
        updates.push_back(t.update);
        draws.push_back(t.draw);
        rasters.push_back(t.raster);
        swaps.push_back(t.swap);
    }
    ReportFractions(state, frames, "frame");
    state.counters["hurdles_in_room"] = ShownInRoom(room);
    const auto median = [](const std::vector<double>& v) { return bench::Quantile(v, 0.5) * 1e3; };
    state.counters["start_median_ms"] = median(starts);
    state.counters["update_median_ms"] = median(updates);
    state.counters["draw_median_ms"] = median(draws);
    state.counters["raster_median_ms"] = median(rasters);
    state.counters["swap_median_ms"] = median(swaps);
    state.counters["screens_filled"] = ScreensFilled(n);
    bench::LeaveLevel();
    if (fullScreen)
        QXToggleFullScreen(false);
}
BENCHMARK(BM_BusiestRoomFrame)
    ->ArgsProduct({{Level1, Level2, Level3}, {0, 1}})
    ->UseManualTime()
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond);

// A data folder of its own: Data/Sprites and Data/Sound point at the game's, Data/Levels holds a row of
// four rooms (cell 3 holds the first level's stairs) whose second room holds the crowd.
class CrowdFolder
{
  public:
    explicit CrowdFolder(int enemies)
    {
        namespace fs = std::filesystem;
        m_home = fs::current_path();
        char pattern[] = "/tmp/gloamfell_crowd_XXXXXX";
        if (!mkdtemp(pattern))
            return;
        m_dir = pattern;
        fs::create_directories(m_dir / "Data" / "Levels");
        fs::create_directory_symlink(m_home / "Data" / "Sprites", m_dir / "Data" / "Sprites");
        fs::create_directory_symlink(m_home / "Data" / "Sound", m_dir / "Data" / "Sound");
        std::ofstream(m_dir / "Data" / "Levels" / "Level_1.txt") << "1 4\n4 0 1 1\n";
        std::ofstream hurdles(m_dir / "Data" / "Levels" / "Level_1_Hurdles.txt");
        hurdles << enemies << " 0 0 0 0 0\n";
        // Spread over the room's 9 by 9 hurdle spots, away from the centre where the player stands.
        for (int i = 0; i < enemies; ++i)
        {
            int spot = i % 80;
            spot += spot >= 40 ? 1 : 0;
            hurdles << "2 " << spot % 9 - 4 << ' ' << spot / 9 - 4 << '\n';
        }
        hurdles.close();
        fs::current_path(m_dir);
    }
    ~CrowdFolder()
    {
        std::filesystem::current_path(m_home);
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }
    bool Ready() const { return !m_dir.empty(); }

  private:
    std::filesystem::path m_home;
    std::filesystem::path m_dir;
};

void BM_EnemyCrowd(benchmark::State& state)
{
    bench::StartProgram();
    const int enemies = static_cast<int>(state.range(0));
    CrowdFolder folder(enemies);
    if (!folder.Ready())
    {
        state.SkipWithError("no scratch folder");
        return;
    }
    bench::EnterLevel(Level1);
    if (gGame.m_objects.size() < gGame.m_slotCount + 3)
    {
        state.SkipWithError("the crowd level was refused");
        bench::LeaveLevel();
        return;
    }
    // Rooms follow the slots in row-major order: the second room is the crowd's.
    GameObject* room = gGame.m_objects[gGame.m_slotCount + 1];
    bench::GoToRoom(room);
    std::int64_t n = 0;
    for (; n < kWarmUp; ++n)
        bench::Frame(n);
    std::vector<double> frames, updates;
    for (auto _ : state)
    {
        const bench::FrameTimes t = bench::Frame(n++);
        state.SetIterationTime(t.update);
        frames.push_back(t.frame);
        updates.push_back(t.update);
    }
    ReportFractions(state, updates, "update");
    ReportFractions(state, frames, "frame");
    state.counters["enemies_in_room"] = ShownInRoom(room);
    bench::LeaveLevel();
}
BENCHMARK(BM_EnemyCrowd)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->UseManualTime()
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ShutDown();
    return 0;
}
