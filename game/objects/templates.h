// The gameplay templates: one object per kind in its fixed slot of the gameplay object table, from
// which the level loader makes the level's rooms, doors, projectiles and hurdles.
// Depends on every record of game/objects and on the engine's sound layer.
#pragma once

#include <cstddef>
#include <vector>

class GameObject;
struct QXAudioSystem;

/// Fixed slots of the gameplay object table. The flashlight and the minimap are made by their own
/// modules; every other slot below 128 that is not named here stays null.
enum TemplateSlot : std::size_t
{
    kSlotTrapRoom = 0,
    kSlotSafeRoom = 1,
    kSlotDoorUp = 10,
    kSlotDoorRight = 11,
    kSlotDoorLeft = 12,
    kSlotDoorDown = 13,
    kSlotWall = 14,
    kSlotWinScreen = 17,
    kSlotLoseScreen = 18,
    kSlotPauseLayout = 19,
    kSlotPlayer = 20,
    kSlotFlashlight = 21,
    kSlotStairs = 23,
    kSlotMinimap = 24,
    kSlotMainMenuBtn = 26,
    kSlotFullscreenBtn = 27,
    kSlotVolumeBtn = 28,
    kSlotExitBtn = 29,
    kSlotBattery = 30,
    kSlotSpikeTrap = 31,
    kSlotEnemy = 32,
    kSlotProjectile = 33,
    kSlotSpitter = 34,
    kSlotProjectileTrap = 35,
    kSlotSwitch = 37,
    kSlotYes = 40,
    kSlotNo = 41,
    kSlotConfirm = 42,
    kSlotResume = 43,
};

/// Stores every template of this module into its slot of objects (grown with nulls when it holds
/// fewer than 44 entries). levelState is the
/// state being entered: 2, 3 or 4 open "Data\Sound\game_bgm_1.ogg" to "_3.ogg" as the looping music of
/// the trap-room template; any other state gives that template a clip without a stream. Sounds open on
/// soundSystem. The table owns the templates.
void CreateGameplayTemplates(std::vector<GameObject*>& objects, QXAudioSystem* soundSystem, int levelState);
