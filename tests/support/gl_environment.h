// Shared GL test environment: including this header in a test program opens the real window and OpenGL
// context once, through QXSysInit (800 by 600 design size, 60 frames per second), before the first test,
// and closes it with QXSysExit after the last. Needs a display: run under xvfb-run (the test script does).
// Also the known program state and the pixel read-back the GL tests share. Depends on GoogleTest and the
// system and graphics layers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

class QXGlEnvironment : public ::testing::Environment
{
  public:
    /// Starts the system layer for a real window and context; a failed start fails every test.
    void SetUp() override;
    /// Shuts the system layer down (graphics, window).
    void TearDown() override;
};

/// Registered once per test program, during static initialisation of the including program.
inline ::testing::Environment* const gQXGlEnvironment =
    ::testing::AddGlobalTestEnvironment(new QXGlEnvironment);

/// Gives both shader programs the same known uniforms (position (0, 0), white tint, transparency 1,
/// blend colour 0), then leaves render mode 0 current.
void QXTestResetProgramUniforms();

/// Reads one pixel of the back buffer as 8-bit RGBA; x, y in drawable pixels from the bottom-left corner.
std::array<std::uint8_t, 4> QXTestReadPixel(int x, int y);
