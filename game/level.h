// Level: a game state. The loop enters a state with Load (which makes the state's sound system and calls
// CreateObjects) and Initialize, runs HandleInput, Update and Draw every frame, and leaves it with Free
// and Unload; Restart runs Free and Initialize alone and keeps everything loaded. Load/Unload bracket
// what the state owns (its object table and every object in it, its sound system); Initialize/Free
// bracket what one run of it resets. Level itself is the front-end menu (game/menu/menu.cpp).
// Depends on the sound layer and game objects.
#pragma once

#include "game/knob.h"

#include <cstdint>
#include <vector>

class GameObject;
struct QXAudioSystem;

class Level
{
  public:
    /// An empty table with 128 slots to come, nothing selected, full screen chosen, fade 0.
    Level();
    /// Releases the table's storage only; Unload has destroyed the objects.
    ~Level();

    /// Entering other than by Restart: the state's sound system, then CreateObjects.
    virtual void Load();
    /// After Load, and alone on Restart.
    virtual void Initialize();
    /// Every frame, first.
    virtual void HandleInput();
    /// Every frame, second.
    virtual void Update();
    /// Every frame, third.
    virtual void Draw();
    /// Leaving, always (also before a restart).
    virtual void Free();
    /// After Free unless leaving for Restart: destroys the table and closes the sound system.
    virtual void Unload();
    /// Only from the state's own Load: appends m_slotCount null entries, then fills the fixed slots.
    virtual void CreateObjects();

    std::vector<GameObject*> m_objects; // the object table, owned from Load to Unload
    std::uint32_t m_slotCount;          // null entries CreateObjects appends first
    std::int32_t m_selected;            // object under the mouse; the table size means none
    QXAudioSystem* m_soundSystem;       // owned from Load to Unload
    bool m_fullScreen;                  // what the menu's full-screen button shows
    float m_fade;                       // current fade or splash value used by Draw
    KnobDrag m_volumeDrag;              // the hold on the state's volume knob

  protected:
    /// Load's first step: creates the state's sound system and opens it with 32 channels when the
    /// machine has an output device (otherwise the state runs silently). Owned until CloseSoundSystem.
    void OpenSoundSystem();
    /// Unload's step: deletes every object of the table, copies before the fixed slots (copies share the
    /// meshes, textures and sounds their templates release), and empties the table.
    void DestroyObjects();
    /// Unload's last step, once the objects have released their streams: closes and releases the system.
    void CloseSoundSystem();
};
