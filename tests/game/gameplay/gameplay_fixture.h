// Shared set-up of the gameplay tests: a data folder of their own (the game's pictures and sounds linked
// in, level files written by each test), the key snapshots and the cursor written as the input layer
// would, and the state-loop calls that enter a level, run one frame and leave it.
// Depends on GoogleTest, the GL test environment, the input and graphics layers and LevelOne.
#pragma once

#include "game/game_state.h"
#include "game/gameplay/level_one.h"
#include "game/objects/game_object.h"
#include "game/settings.h"
#include "game/objects/player.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/system/frame_rate.h"
#include "engine/system/input.h"
#include "engine/system/system.h"
#include "tests/support/gl_environment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace gameplay_test
{
// Virtual-key codes the gameplay reads.
constexpr std::uint8_t kLButton = 0x01;
constexpr std::uint8_t kEnter = 0x0D;
constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kKeyA = 0x41;
constexpr std::uint8_t kKeyD = 0x44;
constexpr std::uint8_t kKeyE = 0x45;
constexpr std::uint8_t kKeyQ = 0x51;
constexpr std::uint8_t kKeyR = 0x52;
constexpr std::uint8_t kKeyS = 0x53;
constexpr std::uint8_t kKeyW = 0x57;

/// Next input snapshot: the current one becomes the previous, then exactly the given keys are down.
inline void Keys(std::initializer_list<std::uint8_t> down)
{
    std::memcpy(gQXKeyPrev, gQXKeyCurr, sizeof gQXKeyCurr);
    std::memset(gQXKeyCurr, 0, sizeof gQXKeyCurr);
    for (std::uint8_t key : down)
        gQXKeyCurr[key] = 0x80;
}

/// Cursor at the window pixel (client pixels, top-left origin) that shows world (x, y) with the camera
/// at (camX, camY) and scale 1.
inline void CursorAtWorld(float x, float y, float camX = 0.0f, float camY = 0.0f)
{
    gQXCursorX = static_cast<int>(x - camX) + 400;
    gQXCursorY = 300 - static_cast<int>(y - camY);
}

/// A data folder for the test program: Data/Sprites and Data/Sound point at the game's, Data/Levels
/// holds what the tests write. The working directory is that folder while the tests run.
class GameplayTest : public ::testing::Test
{
  public:
    static void SetUpTestSuite()
    {
        // A device that plays into nothing, so the level's music and sounds really run.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        namespace fs = std::filesystem;
        sHome = fs::current_path();
        const char* source = std::getenv("QX_SOURCE_DIR");
        const fs::path data = fs::path(source ? source : sHome.string()) / "Data";
        char pattern[] = "/tmp/gloamfell_gameplay_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        sDir = pattern;
        fs::create_directories(sDir / "Data" / "Levels");
        fs::create_directory_symlink(data / "Sprites", sDir / "Data" / "Sprites");
        fs::create_directory_symlink(data / "Sound", sDir / "Data" / "Sound");
        fs::current_path(sDir);
    }

    static void TearDownTestSuite()
    {
        std::filesystem::current_path(sHome);
        std::filesystem::remove_all(sDir);
    }

  protected:
    void SetUp() override
    {
        std::memset(gQXKeyCurr, 0, sizeof gQXKeyCurr);
        std::memset(gQXKeyPrev, 0, sizeof gQXKeyPrev);
        CursorAtWorld(200.0f, 0.0f);
        gQXScaleX = gQXScaleY = 1.0f;
        gVolume = 0.5f;
        gSettings = GameSettings();
        // As the program's start-up leaves it.
        QXGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
    }

    void TearDown() override
    {
        if (m_loaded)
            Leave();
        QXGfxSetRenderMode(0);
    }

    /// Writes Data/Levels/Level_<n>.txt and, unless hurdles is null, Level_<n>_Hurdles.txt (removed when
    /// null, so the level has no hurdle file).
    static void WriteLevel(int n, const std::string& map, const char* hurdles)
    {
        const std::filesystem::path dir = sDir / "Data" / "Levels";
        std::ofstream(dir / ("Level_" + std::to_string(n) + ".txt")) << map;
        const std::filesystem::path h = dir / ("Level_" + std::to_string(n) + "_Hurdles.txt");
        if (hurdles)
            std::ofstream(h) << hurdles;
        else
            std::filesystem::remove(h);
    }

    /// Entering state as the loop does from another state: Free of the state before set FadeIn.
    void Enter(int state)
    {
        gCurrentState = gNextState = state;
        gFadeMode = FadeIn;
        m_level.Load();
        m_level.Initialize();
        m_loaded = true;
    }

    /// Restart as the loop does it: Free, then Initialize alone.
    void RestartLevel()
    {
        const int state = gCurrentState;
        m_level.Free();
        gCurrentState = gNextState = state;
        m_level.Initialize();
    }

    void Leave()
    {
        m_level.Free();
        m_level.Unload();
        m_loaded = false;
    }

    /// One frame of the level with the snapshot already written: input, update, a cleared back buffer
    /// and the draw.
    void Frame()
    {
        m_level.HandleInput();
        m_level.Update();
        QXGfxStart();
        m_level.Draw();
    }

    /// Frames until the fade-in has run out (at most limit), so that everything is drawn.
    void RunUntilShown(int limit = 20)
    {
        for (int i = 0; i < limit && gFadeMode != Shown; ++i)
        {
            Keys({});
            Frame();
        }
        ASSERT_EQ(gFadeMode, Shown);
    }

    /// The nth object of the given type after the fixed slots, as T (the table owns it); a failure when
    /// the level holds no such object.
    template <class T = GameObject> T* Find(const std::string& type, int nth = 0)
    {
        for (std::size_t i = m_level.m_slotCount; i < m_level.m_objects.size(); ++i)
            if (m_level.m_objects[i]->m_type == type && nth-- == 0)
                return static_cast<T*>(m_level.m_objects[i]);
        ADD_FAILURE() << "no " << type;
        return nullptr;
    }

    LevelOne m_level;
    bool m_loaded = false;

    static inline std::filesystem::path sHome;
    static inline std::filesystem::path sDir;
};
/// A corridor of four rooms: the start, a locked room (room 2, centred at (800, 0)), an ordinary room and
/// the stairs; every frame takes the fixed frame time.
class CorridorTest : public GameplayTest
{
  protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        QXFrameRateControllerSetFixedFrameTime(true);
    }

    /// Level 1 as the corridor with the given hurdle list, entered and shown.
    void EnterWith(const char* hurdles)
    {
        WriteLevel(1, "1 4\n4 10 0 0\n", hurdles);
        Enter(Level1);
        RunUntilShown();
    }

    /// Into the locked room as its left door would bring the player: camera on the room, the player at
    /// (by default inside its left wall).
    void IntoLockedRoom(QXVec2 at = {560.0f, 0.0f})
    {
        QXGfxSetCamPosition(800.0f, 0.0f);
        m_level.GetPlayer()->m_transform->m_position = at;
    }
};
} // namespace gameplay_test
