// The volume knobs of the menu's Options screen and of the pause menu: where a knob stands on its bar for
// a volume and the volume it gives there, and the drag that moves a knob with the cursor. Pure: no
// objects, no input, no sound. Depends on nothing.
#pragma once

/// A volume held within 0 (silence) to 1 (full).
float VolumeWithin(float volume);

/// The Options knob's x (world units) for a volume: 100 v + 30, within its bar (-30 to 130).
float MenuKnobX(float volume);
/// The volume at the Options knob's x: (x - 30) / 100, held within 0..1.
float MenuKnobVolume(float x);

/// The pause slider's knob offset from the camera (world units) for a volume: 500 v - 100, within its
/// bar (-30 to 170, the volumes 0.14 to 0.54); the way back is VolumeFromKnob (pause_menu.h).
float PauseKnobOffset(float volume);

/// What one frame of a drag did.
struct KnobStep
{
    bool moved = false;   // the knob stands elsewhere than before this frame
    bool settled = false; // the hold ended this frame, after it had moved the knob
};

/// A knob dragged along x. Taken hold of where the cursor stood over it, it moves as far as the cursor
/// has moved since, within its bar: taking hold of it, wherever on the knob, moves nothing.
class KnobDrag
{
  public:
    /// One frame. held: the button is down with the knob found under the cursor at heldAtX (the previous
    /// snapshot's cursor, which the hover test used: a press and a move in one frame keep the move);
    /// cursorX, heldAtX and *knobX in world units; the knob is kept within minX to maxX while it moves.
    KnobStep Follow(bool held, float heldAtX, float cursorX, float minX, float maxX, float* knobX);

  private:
    bool m_holding = false;
    bool m_moved = false;
    float m_grabOffset = 0.0f; // knob x minus the cursor's x where it was taken hold of
};
