// Gameplay frame cost with the real window (run under xvfb-run), frames unpaced (no wait):
//   BM_BusiestRoomFrame/L/F  frame work (frame start, input, HandleInput, Update, Draw, error check,
//                            finish, swap) in the room of level L (2 to 4 = Level1 to Level3) that holds the
//                            most hurdles, windowed 800 by 600 (F = 0) or full screen (F = 1, the desktop
//                            size). Counters: median and 99th percentile as fractions of the 1/60 s budget.
//                            Interleaved with each room frame, in the same process, its floor: the
//                            same picture drawn the cheapest way found (PictureFloor below), timed
//                            in the same frame bracket; counters floor_* and frame_over_floor.
//   BM_EmptyFrame/F          a state that draws nothing, same frame bracket (clear, error check,
//                            finish, swap, events), windowed or full screen.
//   BM_EnemyCrowd/N          one room of a level of its own holding N walking enemies around the player:
//                            median Update and median frame as fractions of the budget.
//   BM_LevelAtCaps/H/E/S     the same for a level at the caps of the level format: S by S rooms, H
//                            hurdles all in the player's room, E of them enemies.
// Each iteration is one frame, timed by the wall clock (manual time), after 30 frames of warm-up. The room
// frames also report the median of each part of the frame and how many screens of pixels Draw writes.
#include "bench/empty_state.h"
#include "bench/game_driver.h"
#include "engine/graphics/graphics.h"

#include <benchmark/benchmark.h>

#include <cstring>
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

// Each part of a run of frames, frame by frame.
struct PartTimes
{
    std::vector<double> frame, start, update, draw, raster, swap;

    void Add(const bench::FrameTimes& t)
    {
        frame.push_back(t.frame);
        start.push_back(t.start);
        update.push_back(t.update);
        draw.push_back(t.draw);
        raster.push_back(t.raster);
        swap.push_back(t.swap);
    }

    /// Counters <prefix>start_median_ms and so on for each part but the whole frame.
    void ReportMedians(benchmark::State& state, const std::string& prefix) const
    {
        const std::pair<const char*, const std::vector<double>*> parts[] = {
            {"start", &start}, {"update", &update}, {"draw", &draw}, {"raster", &raster}, {"swap", &swap}};
        for (const auto& [name, seconds] : parts)
            state.counters[prefix + name + "_median_ms"] = bench::Quantile(*seconds, 0.5) * 1e3;
    }
};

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

// The floor of a room frame: the finished picture of the frame just drawn, read back before its swap
// (outside the timed work), then drawn again in a frame of its own the cheapest way found: one texture
// fetch a pixel with no blending, and only over the 16 by 16 pixel tiles that hold anything but the clear
// colour (runs of such tiles along a tile row make one quad). Whatever the engine does, it cannot draw
// the same picture with fewer pixels or a plainer program.
class PictureFloor
{
  public:
    PictureFloor()
    {
        const char* vertex = "attribute vec2 aPos; attribute vec2 aUV; varying vec2 vUV;"
                             "void main() { vUV = aUV; gl_Position = vec4(aPos, 0.0, 1.0); }";
        const char* fragment = "uniform sampler2D uPicture; varying vec2 vUV;"
                               "void main() { gl_FragColor = texture2D(uPicture, vUV); }";
        program_ = glCreateProgram();
        for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}})
        {
            const GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program_, shader);
            glDeleteShader(shader);
        }
        glBindAttribLocation(program_, 0, "aPos");
        glBindAttribLocation(program_, 1, "aUV");
        glLinkProgram(program_);
        glGenTextures(1, &texture_);
        glGenBuffers(1, &buffer_);
    }
    ~PictureFloor()
    {
        glDeleteProgram(program_);
        glDeleteTextures(1, &texture_);
        glDeleteBuffers(1, &buffer_);
    }
    PictureFloor(const PictureFloor&) = delete;
    PictureFloor& operator=(const PictureFloor&) = delete;

    /// Before the swap of a finished frame: its picture, read back. Nothing else happens there, so that
    /// the swap follows the same work as the floor's own (Frame reads its picture back too).
    void Capture()
    {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        resized_ = viewport[2] != width_ || viewport[3] != height_;
        width_ = viewport[2];
        height_ = viewport[3];
        picture_.resize(static_cast<std::size_t>(width_) * height_);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, picture_.data());
    }

    /// After that frame's swap: the captured picture into the texture and the tiles to draw.
    void Prepare()
    {
        glBindTexture(GL_TEXTURE_2D, texture_);
        if (resized_)
        {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         picture_.data());
        }
        else
        {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, picture_.data());
        }
        glBindTexture(GL_TEXTURE_2D, 0);

        const unsigned char clear[4] = {0, 0, 0, 255};
        std::uint32_t clearPixel = 0;
        std::memcpy(&clearPixel, clear, sizeof clearPixel);
        std::vector<float> quads;
        tilesDrawn_ = 0;
        for (int ty = 0; ty < height_; ty += kTile)
        {
            int runStart = -1;
            for (int tx = 0; tx <= width_; tx += kTile)
            {
                bool shows = false;
                for (int y = ty; tx < width_ && y < std::min(height_, ty + kTile) && !shows; ++y)
                    for (int x = tx; x < std::min(width_, tx + kTile) && !shows; ++x)
                        shows = picture_[static_cast<std::size_t>(y) * width_ + x] != clearPixel;
                if (shows)
                {
                    ++tilesDrawn_;
                    if (runStart < 0)
                        runStart = tx;
                }
                else if (runStart >= 0)
                {
                    AddQuad(quads, runStart, ty, std::min(width_, tx), std::min(height_, ty + kTile));
                    runStart = -1;
                }
            }
        }
        vertexCount_ = static_cast<GLsizei>(quads.size() / 4);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(float)), quads.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    /// One frame of the floor in the room frame's bracket (frame start, drawing, finish, frame end), split
    /// as the room frame's is; wall-clock seconds (update stays 0). Its picture is read back before its
    /// swap and left out of the time, as the room frame's is for Capture: the swap after a read-back takes
    /// longer (in full screen by about a tenth of a millisecond), and the floor pays that too.
    bench::FrameTimes Frame()
    {
        const auto start = std::chrono::steady_clock::now();
        QXSysFrameStart();
        const auto drawStart = std::chrono::steady_clock::now();
        Draw();
        const auto drawEnd = std::chrono::steady_clock::now();
        glFinish();
        const auto rasterEnd = std::chrono::steady_clock::now();
        readBack_.resize(picture_.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, readBack_.data());
        const auto swapStart = std::chrono::steady_clock::now();
        QXSysFrameEnd();
        const auto end = std::chrono::steady_clock::now();
        bench::FrameTimes t;
        t.frame = bench::Seconds(start, end) - bench::Seconds(rasterEnd, swapStart);
        t.start = bench::Seconds(start, drawStart);
        t.draw = bench::Seconds(drawStart, drawEnd);
        t.raster = bench::Seconds(drawEnd, rasterEnd);
        t.swap = bench::Seconds(swapStart, end);
        return t;
    }

    /// Draws the floor once more and counts the pixels that differ from the picture it copies.
    std::int64_t DifferingPixels()
    {
        const std::vector<std::uint32_t> wanted = picture_;
        QXSysFrameStart();
        Draw();
        glFinish();
        std::vector<std::uint32_t> drawn(wanted.size());
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
        QXSysFrameEnd();
        std::int64_t differing = 0;
        for (std::size_t i = 0; i < wanted.size(); ++i)
            differing += wanted[i] != drawn[i];
        return differing;
    }

    /// Share of the window the last captured picture's tiles cover.
    double TileShare() const
    {
        return width_ > 0 ? tilesDrawn_ * double(kTile * kTile) / (double(width_) * height_) : 0.0;
    }

  private:
    static constexpr int kTile = 16;

    void AddQuad(std::vector<float>& quads, int x0, int y0, int x1, int y1) const
    {
        const auto nx = [this](int x) { return 2.0f * x / width_ - 1.0f; };
        const auto ny = [this](int y) { return 2.0f * y / height_ - 1.0f; };
        const auto u = [this](int x) { return float(x) / width_; };
        const auto v = [this](int y) { return float(y) / height_; };
        const float corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners)
        {
            const int x = c[0] != 0 ? x1 : x0;
            const int y = c[1] != 0 ? y1 : y0;
            quads.insert(quads.end(), {nx(x), ny(y), u(x), v(y)});
        }
    }

    void Draw()
    {
        // The tiles leave the clear colour standing elsewhere: the frame's clear is owed first.
        QXGfxClearPending();
        // The frame start sets the viewport of the design size; the picture was read over the drawable's.
        glViewport(0, 0, width_, height_);
        glUseProgram(program_);
        glDisable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                              reinterpret_cast<const void*>(2 * sizeof(float)));
        glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
        glDisableVertexAttribArray(0);
        glDisableVertexAttribArray(1);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glUseProgram(0);
    }

    GLuint program_ = 0;
    GLuint texture_ = 0;
    GLuint buffer_ = 0;
    int width_ = 0;
    int height_ = 0;
    GLsizei vertexCount_ = 0;
    bool resized_ = true;
    std::int64_t tilesDrawn_ = 0;
    std::vector<std::uint32_t> picture_;
    std::vector<std::uint32_t> readBack_; // the floor's own picture, read back before each swap
};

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
        const double t = bench::Seconds(start, std::chrono::steady_clock::now());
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
    PictureFloor floor;
    const auto capture = [&floor] { floor.Capture(); };
    std::int64_t n = 0;
    for (; n < kWarmUp; ++n)
    {
        bench::Frame(n, 0, capture);
        floor.Prepare();
        floor.Frame();
    }
    PartTimes frames, floors;
    for (auto _ : state)
    {
        // The room frame, then the same picture drawn as its floor, frame by frame.
        const bench::FrameTimes t = bench::Frame(n++, 0, capture);
        floor.Prepare();
        floors.Add(floor.Frame());
        state.SetIterationTime(t.frame);
        frames.Add(t);
    }
    // A level that has been left (the stairs reached, faded out) still runs frames that draw nothing.
    if (!bench::InLitPlay())
    {
        state.SkipWithError("the frames timed were not of the level in lit play");
        bench::LeaveLevel();
        if (fullScreen)
            QXToggleFullScreen(false);
        return;
    }
    ReportFractions(state, frames.frame, "frame");
    state.counters["hurdles_in_room"] = ShownInRoom(room);
    frames.ReportMedians(state, "");
    ReportFractions(state, floors.frame, "floor");
    floors.ReportMedians(state, "floor_");
    state.counters["frame_over_floor"] = bench::Quantile(frames.frame, 0.5) / bench::Quantile(floors.frame, 0.5);
    state.counters["floor_tile_share"] = floor.TileShare();
    state.counters["floor_differing_pixels"] = static_cast<double>(floor.DifferingPixels());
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

// A data folder of its own: Data/Sprites and Data/Sound point at the game's, Data/Levels holds the first
// level's two files as given.
class LevelFolder
{
  public:
    LevelFolder(const std::string& map, const std::string& hurdles)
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
        std::ofstream(m_dir / "Data" / "Levels" / "Level_1.txt") << map;
        std::ofstream(m_dir / "Data" / "Levels" / "Level_1_Hurdles.txt") << hurdles;
        fs::current_path(m_dir);
    }
    ~LevelFolder()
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

// Triples for n hurdles in room (from 1), spread over the room's 9 by 9 hurdle spots away from the
// centre where the player stands.
std::string HurdlesInRoom(int n, int room)
{
    std::string triples;
    for (int i = 0; i < n; ++i)
    {
        int spot = i % 80;
        spot += spot >= 40 ? 1 : 0;
        triples += std::to_string(room) + ' ' + std::to_string(spot % 9 - 4) + ' ' +
                   std::to_string(spot / 9 - 4) + '\n';
    }
    return triples;
}

// Enters the first level from folder and times frames in the room of the given cell (from 0).
void RunRoom(benchmark::State& state, const LevelFolder& folder, std::uint32_t cell)
{
    if (!folder.Ready())
    {
        state.SkipWithError("no scratch folder");
        return;
    }
    bench::EnterLevel(Level1);
    if (gGame.LevelRefused() || gGame.m_objects.size() <= gGame.m_slotCount + cell)
    {
        state.SkipWithError("the level was refused");
        bench::LeaveLevel();
        return;
    }
    // Rooms follow the slots in row-major order.
    GameObject* room = gGame.m_objects[gGame.m_slotCount + cell];
    bench::GoToRoom(room);
    // A crowd's contacts would end the game (5 health each) or knock the player out of the room within a
    // frame or two: the frames measured must stay play in this room, so contacts cost nothing else.
    gGame.GetPlayer()->m_enemyDamage = 0.0f;
    gGame.GetPlayer()->m_knockbackStrength = 0.0f;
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
    state.counters["hurdles_in_room"] = ShownInRoom(room);
    state.counters["objects"] = static_cast<double>(gGame.m_objects.size());
    bench::LeaveLevel();
}

// A row of four rooms (cell 3 holds the first level's stairs) whose second room holds N walkers.
void BM_EnemyCrowd(benchmark::State& state)
{
    bench::StartProgram();
    const int enemies = static_cast<int>(state.range(0));
    const LevelFolder folder("1 4\n4 0 1 1\n",
                             std::to_string(enemies) + " 0 0 0 0 0\n" + HurdlesInRoom(enemies, 2));
    RunRoom(state, folder, 1);
}

// A level at the caps of the level format: a grid of S by S rooms (the start cell as far down and right
// as the minimap allows) with H hurdles, all in the room the player is in: E enemies (half walking, half
// spitting) and the rest light switches, which no enemy can die on, so every enemy stays alive and
// tests itself against every object of the level while every hurdle is drawn. Run at the caps
// (H = kMaxHurdles, E = kMaxEnemiesInRoom, S = kMaxGridSide) and at half of each.
void BM_LevelAtCaps(benchmark::State& state)
{
    bench::StartProgram();
    const int total = static_cast<int>(state.range(0));
    const int enemies = static_cast<int>(state.range(1));
    const std::uint32_t rows = static_cast<std::uint32_t>(state.range(2)), cols = rows;
    const std::uint32_t startRow = rows > kMinimapRowsDown ? rows - 1 - kMinimapRowsDown : 0;
    const std::uint32_t startCol = cols > kMinimapColumnsRight + 1 ? cols - 1 - kMinimapColumnsRight : 0;
    std::string map = std::to_string(rows) + ' ' + std::to_string(cols) + '\n';
    for (std::uint32_t r = 0; r < rows; ++r)
    {
        for (std::uint32_t c = 0; c < cols; ++c)
            map += r == startRow && c == startCol ? "4 " : "0 ";
        map += '\n';
    }
    // The crowd's room is the start cell's right-hand neighbour.
    const std::uint32_t cell = startRow * cols + startCol + 1;
    const int walkers = enemies / 2;
    const std::string hurdles = std::to_string(walkers) + ' ' + std::to_string(enemies - walkers) +
                                " 0 0 0 " + std::to_string(total - enemies) + '\n' +
                                HurdlesInRoom(total, static_cast<int>(cell) + 1);
    RunRoom(state, LevelFolder(map, hurdles), cell);
}
BENCHMARK(BM_LevelAtCaps)
    ->Args({kMaxHurdles, kMaxEnemiesInRoom, kMaxGridSide})
    ->Args({kMaxHurdles / 2, kMaxEnemiesInRoom / 2, kMaxGridSide / 2})
    ->UseManualTime()
    ->Iterations(kFrames / 2)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_EnemyCrowd)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Arg(kMaxEnemiesInRoom) // the most one room of an accepted level may hold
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
