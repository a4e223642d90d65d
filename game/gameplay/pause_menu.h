// Pause menu, win and lose screens of the gameplay. Escape opens a layout with a main-menu button, a
// full-screen switch, a volume slider, an exit button with a Yes/No confirmation and a resume button; the
// items are fixed slots of the table moved with the camera every frame. The steps themselves are LevelOne
// members (PauseMenuLayout, PauseMenuInput, DrawPauseMenu, DrawWinScreen, DrawLoseScreen); the figures
// they share are here.
// Depends on input (left button, cursor), the full-screen scale and switch, the camera, the sound layer
// (channel volume), Sprite::Draw and the game-state globals (gVolume, gNextState).
#pragma once

/// World units from the camera to each item.
constexpr float kMainMenuBtnDY = 50.0f;
constexpr float kFullscreenBtnDX = 130.0f;
constexpr float kFullscreenBtnDY = 195.0f;
constexpr float kVolumeKnobDY = 120.0f;
constexpr float kExitBtnDY = -25.0f;
constexpr float kResumeBtnDY = 245.0f;
/// World units from the exit button to the confirmation: Yes and No to either side, all three below.
constexpr float kConfirmDX = 100.0f;
constexpr float kConfirmDY = -50.0f;

/// The slider: knob offset from the camera (world units) kept within these ends; beyond the carry limits
/// the camera has moved a room sideways and the knob is carried along by one room.
constexpr float kVolumeKnobMin = -30.0f;
constexpr float kVolumeKnobMax = 170.0f;
constexpr float kVolumeCarryMin = -500.0f;
constexpr float kVolumeCarryMax = 300.0f;
constexpr float kVolumeCarry = 800.0f;

/// gVolume for a knob offset d (world units from the camera): (d + 100) / 500, 0.14 to 0.54 on the slider.
float VolumeFromKnob(float d);

/// Transparency of the win screen for the stairs' countdown (frames left): rising from 0 over the first
/// 100 frames (countdown 200 to 100), then 1.
float WinScreenTransparency(int countdown);
