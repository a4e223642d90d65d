// In-process driver for the game benchmarks: the program's own start-up, entering and leaving a level of
// gGame as the state loop does, the busiest room of a level, and one frame run as the loop runs it with
// the player kept alive and lit. Frame times are wall-clock seconds; fractions are of the 1/60 s budget.
// Depends on the state loop, LevelOne, the system, input and graphics layers.
#pragma once

#include "engine/graphics/camera.h"
#include "engine/system/frame_rate.h"
#include "engine/system/input.h"
#include "engine/system/system.h"
#include "game/game_state.h"
#include "game/gameplay/flashlight.h"
#include "game/gameplay/level_one.h"
#include "game/objects/player.h"
#include "game/objects/win_obj.h"
#include "game/state_loop.h"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <vector>

namespace bench
{
constexpr double kBudget = 1.0 / 60.0; // seconds of one frame at 60 per second
constexpr std::uint8_t kLeftButton = 0x01;

/// The program's start-up (window, context, title, reset) once per process, with frames unpaced.
inline void StartProgram()
{
    static bool started = false;
    if (started)
        return;
    // Every picture, sound and level is read from Data under the working directory.
    std::error_code error;
    if (!std::filesystem::is_directory("Data", error))
    {
        std::fprintf(stderr, "no Data folder here: run the benchmarks from the source folder\n");
        std::exit(1);
    }
    if (!StartUp())
    {
        std::fprintf(stderr, "no window or OpenGL context: run under xvfb-run\n");
        std::exit(1);
    }
    QXFrameRateControllerSetFixedFrameTime(true);
    started = true;
}

/// Enters level state (Level1 to Level3) of gGame as the loop does coming from the menu.
inline void EnterLevel(int state)
{
    gCurrentState = gNextState = state;
    gFadeMode = FadeIn;
    gCurrentLevel = &gGame;
    gGame.Load();
    gGame.Initialize();
}

/// Leaves the level for good (Free, Unload).
inline void LeaveLevel()
{
    gGame.Free();
    gGame.Unload();
}

/// The room object holding the most shown hurdles (enemies, traps, batteries, switches); null without any.
inline GameObject* BusiestRoom()
{
    std::map<std::uint32_t, int> counts;
    for (std::size_t i = gGame.m_firstHurdle; i < gGame.m_objects.size(); ++i)
    {
        const GameObject* o = gGame.m_objects[i];
        if (!o->IsHidden() && o->m_room < gGame.m_objects.size())
            ++counts[o->m_room];
    }
    std::uint32_t best = 0;
    int most = 0;
    for (const auto& [room, count] : counts)
    {
        if (count > most)
        {
            most = count;
            best = room;
        }
    }
    return most > 0 ? gGame.m_objects[best] : nullptr;
}

/// Whether p (world units) lies at least a hurdle step away from every shown object of room.
inline bool ClearOfRoomObjects(const GameObject* room, QXVec2 p)
{
    for (std::size_t i = gGame.m_slotCount; i < gGame.m_objects.size(); ++i)
    {
        const GameObject* o = gGame.m_objects[i];
        if (o->IsHidden() || o->m_room >= gGame.m_objects.size() || gGame.m_objects[o->m_room] != room)
            continue;
        const QXVec2 q = o->m_transform->m_position;
        if (std::hypot(q.x - p.x, q.y - p.y) < kHurdleStepY)
            return false;
    }
    return true;
}

/// Camera to the centre of room (world units), as a door passage leaves it, and the player to the centre
/// too, unless the stairs stand within reach of it: a player there would have reached them and finish
/// the level within a few seconds, frames of the win screen and the fade-out instead of play. Then the
/// player stands on the nearest hurdle spot of the room out of the stairs' reach and clear of the
/// room's objects.
inline void GoToRoom(const GameObject* room)
{
    const QXVec2 c = room->m_transform->m_position;
    QXGfxSetCamPosition(c.x, c.y);
    const QXVec2 s = gGame.GetStairs()->m_transform->m_position;
    const auto reaches = [&s](QXVec2 p)
    { return std::fabs(p.x - s.x) <= kStairsReach && std::fabs(p.y - s.y) <= kStairsReach; };
    QXVec2 place = c;
    if (reaches(c))
    {
        float nearest = std::numeric_limits<float>::max();
        for (int y = -4; y <= 4; ++y)
        {
            for (int x = -4; x <= 4; ++x)
            {
                const QXVec2 p{c.x + static_cast<float>(x) * kHurdleStepX,
                               c.y + static_cast<float>(y) * kHurdleStepY};
                const float d = std::hypot(p.x - c.x, p.y - c.y);
                if (d < nearest && !reaches(p) && ClearOfRoomObjects(room, p))
                {
                    nearest = d;
                    place = p;
                }
            }
        }
    }
    gGame.GetPlayer()->m_transform->m_position = place;
}

/// Whether the level is in play as a player sees it: shown (no fade), stairs not reached, light on.
inline bool InLitPlay()
{
    return gFadeMode == Shown && !gGame.GetStairs()->m_reached && gGame.GetFlashlight()->on_;
}

/// Wall-clock seconds of one frame and of its parts, which add up to it: frame start, input and
/// HandleInput; Update; issuing Draw's calls; waiting for the rasteriser to finish them; the frame end
/// (error checks, swap).
/// Wall-clock seconds from one steady-clock reading to a later one.
inline double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

struct FrameTimes
{
    double frame = 0.0;
    double start = 0.0;
    double update = 0.0;
    double draw = 0.0;
    double raster = 0.0;
    double swap = 0.0;
};

/// Frame n as the state loop runs it, with the light switched on at the first frame, the cursor sweeping
/// a circle around the player once every 4 seconds, and health and battery kept full so the room's work
/// stays the same from frame to frame. A fillQuery other than 0 counts Draw's pixels (GL_SAMPLES_PASSED).
/// beforeSwap, when given, runs after the drawing has finished and before the swap, outside the times.
inline FrameTimes Frame(std::int64_t n, GLuint fillQuery = 0, const std::function<void()>& beforeSwap = {})
{
    Player* player = gGame.GetPlayer();
    player->m_health = 100.0f;
    player->m_battery = 1.0f;
    const auto start = std::chrono::steady_clock::now();
    QXSysFrameStart();
    QXInputUpdate();
    // Press and release the left button once: the light goes on and stays on.
    if (!gGame.GetFlashlight()->on_ && !(gQXKeyPrev[kLeftButton] & 0x80))
        gQXKeyCurr[kLeftButton] = 0x80;
    else
        gQXKeyCurr[kLeftButton] = 0;
    const double a = 2.0 * 3.1415925 * static_cast<double>(n % 240) / 240.0;
    gQXCursorX = static_cast<int>((400.0 + 250.0 * std::cos(a)) * gQXScaleX);
    gQXCursorY = static_cast<int>((300.0 - 200.0 * std::sin(a)) * gQXScaleY);
    gGame.HandleInput();
    const auto updateStart = std::chrono::steady_clock::now();
    gGame.Update();
    const auto updateEnd = std::chrono::steady_clock::now();
    if (fillQuery)
        glBeginQuery(GL_SAMPLES_PASSED, fillQuery);
    gGame.Draw();
    if (fillQuery)
        glEndQuery(GL_SAMPLES_PASSED);
    const auto drawEnd = std::chrono::steady_clock::now();
    // The frame end finishes the drawing before its swap anyway; finishing here first splits the two.
    glFinish();
    const auto rasterEnd = std::chrono::steady_clock::now();
    double untimed = 0.0;
    if (beforeSwap)
    {
        beforeSwap();
        untimed = Seconds(rasterEnd, std::chrono::steady_clock::now());
    }
    const auto swapStart = std::chrono::steady_clock::now();
    QXSysFrameEnd();
    const auto end = std::chrono::steady_clock::now();
    FrameTimes t;
    t.frame = Seconds(start, end) - untimed;
    t.start = Seconds(start, updateStart);
    t.update = Seconds(updateStart, updateEnd);
    t.draw = Seconds(updateEnd, drawEnd);
    t.raster = Seconds(drawEnd, rasterEnd);
    t.swap = Seconds(swapStart, end);
    return t;
}

/// Value at fraction q (0 to 1) of the sorted samples (nearest rank); 0 for none.
inline double Quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())));
    return v[i];
}
} // namespace bench
