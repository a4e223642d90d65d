#include "engine/system/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <vector>

namespace
{
const std::uint8_t kDown = 0x80;
const float kAxisMax = 32767.0f;

struct ButtonKeys
{
    SDL_GameControllerButton button;
    std::uint8_t keys[2]; // 0: none
};

const ButtonKeys kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, {0x01, 0x0D}},
    {SDL_CONTROLLER_BUTTON_Y, {'R', 0}},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {'Q', 0}},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {'E', 0}},
    {SDL_CONTROLLER_BUTTON_START, {0x1B, 0}},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, {'W', 0}},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {'A', 0}},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {'S', 0}},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {'D', 0}},
};

// An axis pushed beyond its threshold in one direction holds a key. Stick y grows downwards.
struct AxisKey
{
    SDL_GameControllerAxis axis;
    int sign;
    int threshold;
    std::uint8_t key;
};

const AxisKey kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, -1, kQXGamepadDeadZone, 'A'},
    {SDL_CONTROLLER_AXIS_LEFTX, +1, kQXGamepadDeadZone, 'D'},
    {SDL_CONTROLLER_AXIS_LEFTY, -1, kQXGamepadDeadZone, 'W'},
    {SDL_CONTROLLER_AXIS_LEFTY, +1, kQXGamepadDeadZone, 'S'},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, +1, kQXGamepadTriggerPull, 0x01},
};

bool Presses(const AxisKey& a, int value)
{
    return a.sign * value > a.threshold;
}

const int kButtonCount = sizeof kButtons / sizeof kButtons[0];
const int kAxisKeyCount = sizeof kAxes / sizeof kAxes[0];

// An open pad and what its events say it holds, to pass on only real changes (SDL repeats an axis's
// value with every small move).
struct Pad
{
    SDL_GameController* controller; // owned: opened here, closed here
    bool buttons[kButtonCount];
    bool axes[kAxisKeyCount];
};
std::vector<Pad> sPads;

void ChangeButton(Pad& pad, int b, bool down, QXGamepadKeyChange change)
{
    if (pad.buttons[b] == down)
        return;
    pad.buttons[b] = down;
    for (std::uint8_t key : kButtons[b].keys)
        if (key)
            change(key, down);
}

void ChangeAxisKey(Pad& pad, int a, bool down, QXGamepadKeyChange change)
{
    if (pad.axes[a] == down)
        return;
    pad.axes[a] = down;
    change(kAxes[a].key, down);
}

SDL_JoystickID InstanceOf(SDL_GameController* pad)
{
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

void Open(int deviceIndex)
{
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad)
    {
        std::fprintf(stderr, "Quorvix: cannot open gamepad %d: %s\n", deviceIndex, SDL_GetError());
        return;
    }
    // SDL reports a pad present at start-up once more if it was opened in between; SDL counts the
    // opens, so the second one is given back at once.
    for (const Pad& open : sPads)
        if (InstanceOf(open.controller) == InstanceOf(pad))
        {
            SDL_GameControllerClose(pad);
            return;
        }
    sPads.push_back(Pad{pad, {}, {}});
}

Pad* Find(SDL_JoystickID instance)
{
    for (Pad& pad : sPads)
        if (InstanceOf(pad.controller) == instance)
            return &pad;
    return nullptr;
}

void Close(SDL_JoystickID instance, QXGamepadKeyChange change)
{
    for (auto it = sPads.begin(); it != sPads.end(); ++it)
        if (InstanceOf(it->controller) == instance)
        {
            for (int b = 0; b < kButtonCount; ++b)
                ChangeButton(*it, b, false, change);
            for (int a = 0; a < kAxisKeyCount; ++a)
                ChangeAxisKey(*it, a, false, change);
            SDL_GameControllerClose(it->controller);
            sPads.erase(it);
            return;
        }
}

// One pad's cursor push on each axis, from -1 to 1: beyond the dead zone the push runs from 0 to 1
// (corners of a square stick count as full), rising with its square.
void CursorPush(SDL_GameController* pad, float* x, float* y)
{
    *x = *y = 0.0f;
    const float rest = static_cast<float>(kQXGamepadDeadZone) / kAxisMax;
    const float sx = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX) / kAxisMax;
    const float sy = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY) / kAxisMax;
    const float length = std::sqrt(sx * sx + sy * sy);
    if (length <= rest)
        return;
    const float push = (std::min(length, 1.0f) - rest) / (1.0f - rest);
    *x = sx / length * push * push;
    *y = sy / length * push * push;
}

// The push of larger size: two pads held at once point as the stronger one does, not as their sum.
float Stronger(float a, float b)
{
    return std::fabs(b) > std::fabs(a) ? b : a;
}
} // namespace

void QXGamepadHandleEvent(const SDL_Event* event, QXGamepadKeyChange change)
{
    switch (event->type)
    {
    case SDL_CONTROLLERDEVICEADDED:
        Open(event->cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(event->cdevice.which, change);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Pad* pad = Find(event->cbutton.which))
            for (int b = 0; b < kButtonCount; ++b)
                if (kButtons[b].button == event->cbutton.button)
                    ChangeButton(*pad, b, event->type == SDL_CONTROLLERBUTTONDOWN, change);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = Find(event->caxis.which))
            for (int a = 0; a < kAxisKeyCount; ++a)
                if (kAxes[a].axis == event->caxis.axis)
                    ChangeAxisKey(*pad, a, Presses(kAxes[a], event->caxis.value), change);
        break;
    default:
        break;
    }
}

void QXGamepadReadKeys(std::uint8_t keys[256])
{
    for (const Pad& pad : sPads)
    {
        for (const ButtonKeys& b : kButtons)
            if (SDL_GameControllerGetButton(pad.controller, b.button))
                for (std::uint8_t key : b.keys)
                    if (key)
                        keys[key] |= kDown;
        for (const AxisKey& a : kAxes)
            if (Presses(a, SDL_GameControllerGetAxis(pad.controller, a.axis)))
                keys[a.key] |= kDown;
    }
}

void QXGamepadCursorMotion(double seconds, float* dx, float* dy)
{
    float x = 0.0f, y = 0.0f;
    for (const Pad& pad : sPads)
    {
        float px = 0.0f, py = 0.0f;
        CursorPush(pad.controller, &px, &py);
        x = Stronger(x, px);
        y = Stronger(y, py);
    }
    const float step =
        static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(kQXGamepadLongestStep)));
    *dx = x * kQXGamepadCursorSpeed * step;
    *dy = y * kQXGamepadCursorSpeed * step;
}

int QXGamepadCount()
{
    return static_cast<int>(sPads.size());
}

void QXGamepadCloseAll()
{
    for (const Pad& pad : sPads)
        SDL_GameControllerClose(pad.controller);
    sPads.clear();
}
