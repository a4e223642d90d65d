// Cursor, world window, angles and kind tests shared by the gameplay and the menu.
#include "game/world_view.h"

#include "engine/graphics/camera.h"
#include "engine/system/input.h"
#include "engine/system/system.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// Half the 800 by 600 design size: the window centre in design pixels.
const int kHalfWidth = 400;
const int kHalfHeight = 300;
} // namespace

QXVec2 CursorWorldPoint()
{
    int designX = 0, designY = 0;
    QXInputGetCursorPosition(&designX, &designY);
    float camX = 0.0f, camY = 0.0f;
    QXGfxGetCamPosition(&camX, &camY);
    // In float: a cursor anywhere in the int range (a script may put it there) cannot overflow.
    return {static_cast<float>(designX) - static_cast<float>(kHalfWidth) + camX,
            static_cast<float>(kHalfHeight) - static_cast<float>(designY) + camY};
}

QXVec2 PreviousCursorWorldPoint()
{
    // The delta is held within the int range; so is the point it came from.
    const auto back = [](int now, int delta)
    { return static_cast<int>(std::clamp<long long>(static_cast<long long>(now) - delta, INT_MIN, INT_MAX)); };
    const int designX = QXInputClientToDesign(back(gQXCursorX, gQXCursorDeltaX), gQXScaleX);
    const int designY = QXInputClientToDesign(back(gQXCursorY, gQXCursorDeltaY), gQXScaleY);
    float camX = 0.0f, camY = 0.0f;
    QXGfxGetCamPosition(&camX, &camY);
    return {static_cast<float>(designX - kHalfWidth) + camX, static_cast<float>(kHalfHeight - designY) + camY};
}

bool OutsideWorldWindow(QXVec2 p)
{
    return p.x < gQXWinMinX || p.x > gQXWinMaxX || p.y < gQXWinMinY || p.y > gQXWinMaxY;
}

float AngleDeg(float dx, float dy)
{
    float a = std::atan2(dy, dx) * 180.0f / kGamePi;
    if (a < 0.0f)
        a += 360.0f;
    return a;
}

bool IsEnemyType(const std::string& type)
{
    return type == "Enemy" || type == "EnemyWithProjectile";
}

bool IsTrapType(const std::string& type)
{
    return type == "Trap" || type == "TrapWithProjectile";
}
