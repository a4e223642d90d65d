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

std::vector<SDL_GameController*> sPads; // owned: opened here, closed here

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
    for (SDL_GameController* open : sPads)
        if (InstanceOf(open) == InstanceOf(pad))
        {
            SDL_GameControllerClose(pad);
            return;
        }
    sPads.push_back(pad);
}

void Close(SDL_JoystickID instance)
{
    for (auto it = sPads.begin(); it != sPads.end(); ++it)
        if (InstanceOf(*it) == instance)
        {
            SDL_GameControllerClose(*it);
            sPads.erase(it);
            return;
        }
}
} // namespace

void QXGamepadHandleEvent(const SDL_Event* event, bool pressed[256])
{
    switch (event->type)
    {
    case SDL_CONTROLLERDEVICEADDED:
        Open(event->cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(event->cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        for (const ButtonKeys& b : kButtons)
            if (b.button == event->cbutton.button)
                for (std::uint8_t key : b.keys)
                    if (key)
                        pressed[key] = true;
        break;
    case SDL_CONTROLLERAXISMOTION:
        for (const AxisKey& a : kAxes)
            if (a.axis == event->caxis.axis && Presses(a, event->caxis.value))
                pressed[a.key] = true;
        break;
    default:
        break;
    }
}

void QXGamepadReadKeys(std::uint8_t keys[256])
{
    for (SDL_GameController* pad : sPads)
    {
        for (const ButtonKeys& b : kButtons)
            if (SDL_GameControllerGetButton(pad, b.button))
                for (std::uint8_t key : b.keys)
                    if (key)
                        keys[key] |= kDown;
        for (const AxisKey& a : kAxes)
            if (Presses(a, SDL_GameControllerGetAxis(pad, a.axis)))
                keys[a.key] |= kDown;
    }
}

void QXGamepadCursorMotion(float* dx, float* dy)
{
    *dx = *dy = 0.0f;
    const float rest = static_cast<float>(kQXGamepadDeadZone) / kAxisMax;
    for (SDL_GameController* pad : sPads)
    {
        const float x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX) / kAxisMax;
        const float y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY) / kAxisMax;
        const float length = std::sqrt(x * x + y * y);
        if (length <= rest)
            continue;
        // Beyond the dead zone the push runs from 0 to 1 (corners of a square stick count as full).
        const float push = (std::min(length, 1.0f) - rest) / (1.0f - rest);
        const float speed = push * push * kQXGamepadCursorSpeed;
        *dx += x / length * speed;
        *dy += y / length * speed;
    }
}

int QXGamepadCount()
{
    return static_cast<int>(sPads.size());
}

void QXGamepadCloseAll()
{
    for (SDL_GameController* pad : sPads)
        SDL_GameControllerClose(pad);
    sPads.clear();
}
