#include "engine/system/input.h"

#include "engine/system/frame_rate.h"
#include "engine/system/gamepad.h"
#include "engine/system/input_script.h"
#include "engine/system/system.h"

#include <SDL.h>

#include <algorithm>
#include <cfloat>
#include <climits>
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

// Presses and releases since the last snapshot, by virtual-key code, in the order they came: each
// snapshot takes the oldest change still latched, so two taps within one frame are down, up, down, up in
// four snapshots, and a release and new press of a held key are up, then down. A code held by several
// sources (both Enter keys, the mouse button and a pad) changes when the first takes it and the last
// lets it go.
const int kLatchDepth = 16; // 8 taps a frame; beyond that a tap folds away
struct Latch
{
    int held = 0; // sources holding the code, as the events tell
    int count = 0;
    bool states[kLatchDepth] = {};
};
Latch sLatches[256];
// The window lost the input focus since the last snapshot; the snapshot's own copy.
bool sFocusLost = false;
bool sFocusLostSeen = false;

void LatchChange(std::uint8_t key, bool down)
{
    Latch& latch = sLatches[key];
    const bool was = latch.held > 0;
    latch.held = down ? latch.held + 1 : std::max(latch.held - 1, 0);
    const bool now = latch.held > 0;
    if (now == was)
        return;
    if (latch.count == kLatchDepth)
        --latch.count; // the newest change and this one cancel out: the state ends where it should
    else
        latch.states[latch.count++] = now;
}

// The snapshot's state of a code: the oldest latched change, else the live state. With nothing latched
// the count of holders follows the live state, so that a release the events missed cannot stick.
std::uint8_t TakeLatched(std::uint8_t key, std::uint8_t live)
{
    Latch& latch = sLatches[key];
    if (latch.count == 0)
    {
        latch.held = live ? std::max(latch.held, 1) : 0;
        return live;
    }
    const std::uint8_t state = latch.states[0] ? kDown : 0;
    std::copy(latch.states + 1, latch.states + latch.count, latch.states);
    --latch.count;
    return state;
}

void DropLatched()
{
    for (Latch& latch : sLatches)
        latch = Latch{};
    sFocusLost = sFocusLostSeen = false;
}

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

// Virtual-key code of a physical key, 0 for a key the snapshot does not hold. Letters and digits by
// physical position, so W A S D sit in the same place on every layout.
std::uint8_t KeyOfScancode(SDL_Scancode sc)
{
    if (sc == SDL_SCANCODE_UNKNOWN) // also the empty second scancode of the table
        return 0;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<std::uint8_t>('A' + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<std::uint8_t>('1' + (sc - SDL_SCANCODE_1));
    if (sc == SDL_SCANCODE_0)
        return '0';
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<std::uint8_t>(0x70 + (sc - SDL_SCANCODE_F1));
    for (const KeyMap& k : kKeyMap)
        if (sc == k.scancodes[0] || sc == k.scancodes[1])
            return k.code;
    return 0;
}

std::uint8_t KeyOfMouseButton(Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return 0x01;
    case SDL_BUTTON_RIGHT:
        return 0x02;
    case SDL_BUTTON_MIDDLE:
        return 0x04;
    default:
        return 0;
    }
}

// The change from one cursor coordinate to the next, held within int: a jump across the whole int range
// would not fit.
int CursorDelta(int to, int from)
{
    const long long delta = static_cast<long long>(to) - from;
    return static_cast<int>(std::clamp<long long>(delta, INT_MIN, INT_MAX));
}

void SetCursor(int x, int y)
{
    gQXCursorDeltaX = CursorDelta(x, gQXCursorX);
    gQXCursorDeltaY = CursorDelta(y, gQXCursorY);
    gQXCursorX = x;
    gQXCursorY = y;
}

// The right stick moves the pointer itself, so that the mouse and the pad share one cursor. Where the
// pad left it is kept to the fraction of a pixel, as long as nothing else has moved the pointer since.
float sPadX = 0.0f, sPadY = 0.0f;
bool sPadMoved = false;
int sPadPixelX = 0, sPadPixelY = 0;

void MoveCursorByPad(int* x, int* y)
{
    float dx = 0.0f, dy = 0.0f;
    QXGamepadCursorMotion(QXFrameRateControllerGetFrameTime(), &dx, &dy);
    if (dx == 0.0f && dy == 0.0f)
        return;
    if (!sPadMoved || *x != sPadPixelX || *y != sPadPixelY)
    {
        sPadX = static_cast<float>(*x);
        sPadY = static_cast<float>(*y);
    }
    sPadX += dx * gQXScaleX;
    sPadY += dy * gQXScaleY;
    int width = 0, height = 0;
    if (gQXWindowHandle)
        SDL_GetWindowSize(gQXWindowHandle, &width, &height);
    if (width > 0 && height > 0)
    {
        // The pad points within the window only.
        sPadX = std::clamp(sPadX, 0.0f, static_cast<float>(width - 1));
        sPadY = std::clamp(sPadY, 0.0f, static_cast<float>(height - 1));
    }
    sPadPixelX = static_cast<int>(std::lround(sPadX));
    sPadPixelY = static_cast<int>(std::lround(sPadY));
    sPadMoved = true;
    if (sPadPixelX != *x || sPadPixelY != *y)
        QXSysWarpPointer(sPadPixelX, sPadPixelY);
    *x = sPadPixelX;
    *y = sPadPixelY;
}

void ReadDevices()
{
    // Held keys as the dispatched events left them.
    std::memset(gQXKeyCurr, 0, sizeof gQXKeyCurr);
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count; ++sc)
        if (keys[sc])
            if (std::uint8_t key = KeyOfScancode(static_cast<SDL_Scancode>(sc)))
                gQXKeyCurr[key] = kDown;
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    gQXKeyCurr[0x01] = (buttons & SDL_BUTTON_LMASK) ? kDown : 0;
    gQXKeyCurr[0x02] = (buttons & SDL_BUTTON_RMASK) ? kDown : 0;
    gQXKeyCurr[0x04] = (buttons & SDL_BUTTON_MMASK) ? kDown : 0;
    QXGamepadReadKeys(gQXKeyCurr);
    for (int i = 0; i < 256; ++i)
        gQXKeyCurr[i] = TakeLatched(static_cast<std::uint8_t>(i), gQXKeyCurr[i]);
    sFocusLostSeen = sFocusLost;
    sFocusLost = false;

    // The pointer where it is now, inside the window or not; without a window it stays where it was.
    int x = gQXCursorX, y = gQXCursorY;
    QXSysGetPointerPosition(&x, &y);
    MoveCursorByPad(&x, &y);
    SetCursor(x, y);
}

void ReadScript()
{
    if (QXInputScriptAdvance(sScript, sScriptFrame++))
        gQXWindowExists = 0;
    for (int i = 0; i < 256; ++i)
        gQXKeyCurr[i] = sScript->down[i] ? kDown : 0;
    SetCursor(sScript->cursorX, sScript->cursorY);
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
    DropLatched();
    sPadMoved = false;
}

void QXInputUpdate()
{
    std::memcpy(gQXKeyPrev, gQXKeyCurr, sizeof gQXKeyPrev);
    // A script is the only input of a scripted run: the devices' presses and the focus are dropped.
    if (sScript)
    {
        ReadScript();
        DropLatched();
    }
    else
        ReadDevices();
}

void QXInputHandleEvent(const SDL_Event* event)
{
    switch (event->type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key's repeats change nothing.
        if (!event->key.repeat)
            if (std::uint8_t key = KeyOfScancode(event->key.keysym.scancode))
                LatchChange(key, event->type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (std::uint8_t key = KeyOfMouseButton(event->button.button))
            LatchChange(key, event->type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_WINDOWEVENT:
        if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            sFocusLost = true;
        break;
    default:
        QXGamepadHandleEvent(event, LatchChange);
        break;
    }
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

bool QXInputCheckFocusLost()
{
    return sFocusLostSeen;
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
