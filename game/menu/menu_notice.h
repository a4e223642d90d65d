// The menu's notice: one line of text (a refused level's reason) that the menu shows across the bottom of
// its screen for a few seconds after it comes back, beside the console line that reported it. Whoever
// prints such a line posts it here; the menu opens the notice when it loads, draws it every frame after
// the splash until its time runs out, and closes it when it unloads (a notice is shown on one visit of
// the menu only). Depends on the engine's text, mesh and render-state modules.
//
// Ownership: the font the notice is printed with is made by MenuNoticeOpen and released once by
// MenuNoticeClose; nothing is made while no notice waits.
#pragma once

#include <string>

/// Frames a notice stays on the menu's screen: 5 seconds at the frame-rate controller's 60 per second.
constexpr int kMenuNoticeFrames = 300;

/// Replaces any waiting notice by line; it is shown from the next menu entry on for kMenuNoticeFrames.
void MenuNoticePost(const std::string& line);
/// The notice waiting or shown now; empty when there is none.
const std::string& MenuNoticeText();
/// The menu's Load, once the window has its size: makes the notice's font and lays the line out in rows
/// that fit the screen. Does nothing without a notice.
void MenuNoticeOpen();
/// The end of the menu's Draw, outside the splash: a dark band across the bottom of the view with the
/// notice centred in it, fading out over its last frames; counts the frame, and ends the notice when
/// its frames have run out. Does nothing without an open notice. Leaves render mode 1.
void MenuNoticeDraw();
/// The menu's Unload: releases the font and ends the notice, shown out or not.
void MenuNoticeClose();
