#include "engine/system/input.h"

#include "engine/system/input_script.h"
#include "engine/system/system.h"

#include <SDL.h>

#include <cfloat>
#include <cmath>
#include <cstring>

std::uint8_t gQXKeyCurr[256];
std::uint8_t gQXKeyPrev[256];
int gQXCursorX = 0, gQXCursorY = 0;
int gQXCursorDeltaX = 0, gQXCursorDeltaY = 0;

namespace
{
QXInputScript* sScript = nullptr;
std::uint32_t sScriptFrame = 0;

const std::uint8_t kDown = 0x80;

// Virtual-key code -> the physical keys (scancodes) that press it; a code is down when any of them is.
struct KeyMap
{
    std::uint8_t code;
    SDL_Scancode scancodes[2];
};

const KeyMap kKeyMap[] = {
    {0x08, {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_UNKNOWN}},
    {0x09, {SDL_SCANCODE_TAB, SDL_SCANCODE_UNKNOWN}},
    {0x0D, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}},
    {0x10, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}},
    {0x11, {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}},
    {0x12, {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}},
    {0x1B, {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN}},
    {0x20, {SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN}},
    {0x25, {SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN}},
    {0x26, {SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN}},
    {0x27, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN}},
    {0x28, {SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN}},
};

void ReadDevices()
{
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    auto pressed = [&](SDL_Scancode sc) { return sc != SDL_SCANCODE_UNKNOWN && sc < count && keys[sc]; };

    // Letters and digits by physical position, so W A S D sit in the same place on every layout.
    for (int i = 0; i < 26; ++i)
        gQXKeyCurr['A' + i] = pressed(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i)) ? kDown : 0;
    gQXKeyCurr[0x30] = pressed(SDL_SCANCODE_0) ? kDown : 0; // '0'
    for (int i = 0; i < 9; ++i)
        gQXKeyCurr['1' + i] = pressed(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i)) ? kDown : 0;
    for (int i = 0; i < 12; ++i)
        gQXKeyCurr[0x70 + i] = pressed(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i)) ? kDown : 0;
    for (const KeyMap& k : kKeyMap)
        gQXKeyCurr[k.code] = pressed(k.scancodes[0]) || pressed(k.scancodes[1]) ? kDown : 0;

    // Buttons as the dispatched events left them; the position read live from the display.
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    gQXKeyCurr[0x01] = (buttons & SDL_BUTTON_LMASK) ? kDown : 0;
    gQXKeyCurr[0x02] = (buttons & SDL_BUTTON_RMASK) ? kDown : 0;
    gQXKeyCurr[0x04] = (buttons & SDL_BUTTON_MMASK) ? kDown : 0;

    int x = gQXCursorX, y = gQXCursorY;
    if (gQXWindowHandle && SDL_GetMouseFocus() == gQXWindowHandle)
    {
        // Over the window (or dragging out of it with a button held): the position the pointer
        // events left, in client pixels.
        SDL_GetMouseState(&x, &y);
    }
    else if (gQXWindowHandle)
    {
        // Elsewhere: the desktop position relative to the client area's corner. Some X servers
        // refresh this only on raw device motion, so it is not used while the pointer is over us.
        int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        SDL_GetWindowPosition(gQXWindowHandle, &windowX, &windowY);
        x = globalX - windowX;
        y = globalY - windowY;
    }
    gQXCursorDeltaX = x - gQXCursorX;
    gQXCursorDeltaY = y - gQXCursorY;
    gQXCursorX = x;
    gQXCursorY = y;
}

void ReadScript()
{
    if (QXInputScriptAdvance(sScript, sScriptFrame++))
        gQXWindowExists = 0;
    for (int i = 0; i < 256; ++i)
        gQXKeyCurr[i] = sScript->down[i] ? kDown : 0;
    gQXCursorDeltaX = sScript->cursorX - gQXCursorX;
    gQXCursorDeltaY = sScript->cursorY - gQXCursorY;
    gQXCursorX = sScript->cursorX;
    gQXCursorY = sScript->cursorY;
}
} // namespace

int QXInputInit()
{
    return 1;
}

void QXInputReset()
{
    std::memset(gQXKeyCurr, 0, sizeof gQXKeyCurr);
    std::memset(gQXKeyPrev, 0, sizeof gQXKeyPrev);
    gQXCursorX = gQXCursorY = 0;
    gQXCursorDeltaX = gQXCursorDeltaY = 0;
}

void QXInputUpdate()
{
    std::memcpy(gQXKeyPrev, gQXKeyCurr, sizeof gQXKeyPrev);
    if (sScript)
        ReadScript();
    else
        ReadDevices();
}

void QXInputExit() {}

bool QXInputCheckCurr(std::uint8_t key)
{
    return (gQXKeyCurr[key] & kDown) != 0;
}

bool QXInputCheckPrev(std::uint8_t key)
{
    return (gQXKeyPrev[key] & kDown) != 0;
}

bool QXInputCheckTriggered(std::uint8_t key)
{
    return QXInputCheckCurr(key) && !QXInputCheckPrev(key);
}

bool QXInputCheckReleased(std::uint8_t key)
{
    return QXInputCheckPrev(key) && !QXInputCheckCurr(key);
}

int QXInputClientToDesign(int pixels, float scale)
{
    double quotient = static_cast<double>(pixels) / static_cast<double>(scale);
    // The scale is a float ratio such as 1920 / 800 = 2.4000001, so 960 / scale lands a hair below 400.
    // A quotient within the scale's own rounding of a whole number is that number; any other is
    // truncated toward zero. (Real fractions of p * design / screen are at least 1 / screen away.)
    double whole = std::nearbyint(quotient);
    if (std::fabs(quotient - whole) <= FLT_EPSILON * std::fabs(quotient))
        return static_cast<int>(whole);
    return static_cast<int>(quotient);
}

void QXInputGetCursorPosition(int* x, int* y)
{
    *x = QXInputClientToDesign(gQXCursorX, gQXScaleX);
    *y = QXInputClientToDesign(gQXCursorY, gQXScaleY);
}

void QXInputGetCursorPositionDelta(int* x, int* y)
{
    *x = QXInputClientToDesign(gQXCursorDeltaX, gQXScaleX);
    *y = QXInputClientToDesign(gQXCursorDeltaY, gQXScaleY);
}

void QXInputShowCursor(bool show)
{
    // A display counter, as the desktop's own cursor call keeps: shown while it is 0 or more.
    static int displayCount = 0;
    displayCount += show ? 1 : -1;
    SDL_ShowCursor(displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

void QXInputUseScript(QXInputScript* script)
{
    sScript = script;
    sScriptFrame = 0;
}
