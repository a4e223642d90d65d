// Heads-up display: the battery (fill under its frame) at the bottom left and the health picture at the
// top left of the view, drawn over the darkness mask. Depends on the Player record (its three heads-up
// sprites), Sprite::Draw and the world window of the camera.
#pragma once

class Player;

/// The battery fill's u offset ((1 - charge) * 0.5 slides the visible half of its sheet) and the health
/// frame's v offset (0.25 above 50 and below 75, 0.5 above 25 and below 50, 0.75 below 25; otherwise
/// unchanged), then the fill and the frame at (left + 80, bottom + 45) and the health picture at
/// (left + 80, top - 45) of the world window, opaque.
void DrawHud(Player* player);
