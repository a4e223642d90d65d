// The autopilot's player: reads the running state (the menu's fade, the gameplay's object table) once per
// frame, before the frame's input snapshot, and decides the keys held and the cursor as a player would.
// In the menu it skips the splash, switches full screen off in Options and clicks Play; in a level it
// takes the cheapest road of rooms to the stairs (around the walls that turn a player back from a door),
// clears every locked room on it (luring its enemies into the room's traps, then holding the light on its
// switches), picks up batteries when the charge is low
// (going out of its way for one when the charge runs short), and walks around walls, traps, enemies and
// shots, luring only across a wall-free line.
// Like a player in the dark it keeps the light on towards where it walks while the charge allows, with a
// beam long enough to reach its goal while the charge is high and the wide, cheap one once it runs low, and
// turns the beam up to reach a switch from afar. It never writes game state. Depends on the game-state
// globals, gGame's object table and level data, the camera and the input scale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// What the player holds this frame: keys by virtual-key code, the cursor in client pixels.
struct PilotInput
{
    bool down[256] = {};
    int cursorX = 0;
    int cursorY = 0;
    bool close = false; // the run is over: close the window
};

/// Per-level result, filled while the level runs.
struct PilotLevelReport
{
    int frames = 0;             // frames of the level from its first to its last
    float health = 0.0f;        // health points when it ended
    float battery = 0.0f;       // battery (1.0 full) when it ended
    float lowestBattery = 1.0f; // lowest battery seen while it ran
    int deaths = 0;             // restarts after dying
    bool finished = false;      // the stairs were reached
};

class GameObject;

/// What the pilot has worked out of a level's rooms that stays put while the level is played (walls,
/// doors, the batteries lying in it), kept until the state changes: whether a point of a room's walking
/// grid has a road to a door or a battery costs a breadth-first search, too much to repeat every frame.
struct PilotRoomMemo
{
    struct DoorRoads
    {
        int side = 0;              // the side of its room the door stands on
        std::vector<bool> reached; // per grid point: the door can be walked to from there
    };
    std::vector<int> entryDoors;               // per cell and side come in by: the doors reached
    std::vector<std::vector<DoorRoads>> doors; // per cell: its doors, once looked at
    std::vector<std::pair<const GameObject*, std::vector<bool>>> batteries; // as doors
};

class Pilot
{
  public:
    /// levelsToPlay: 1 to 3; after the last of them is finished the pilot closes the window as soon as
    /// the next state (the next level, or the menu after level 3) has shown its first frame. A careless
    /// pilot plays as a newcomer might: in each level, until its first death there, it keeps the light on
    /// at the narrowest beam and walks into the first enemy it meets; it sees every room it can reach
    /// before it takes the stairs.
    explicit Pilot(int levelsToPlay, bool careless = false);

    /// Decides the input of the coming frame from the state the previous frame left.
    PilotInput Decide();

    /// The report of level n (1 to 3).
    const PilotLevelReport& Report(int n) const { return m_reports[n - 1]; }

  private:
    void DecideMenu(PilotInput* in);
    void DecideLevel(PilotInput* in);
    // Cursor at a world point of the current view, in client pixels.
    void AimAt(PilotInput* in, float worldX, float worldY) const;
    // Press-and-release sequencing of the left button; returns true on the frames it is down.
    bool Click(PilotInput* in);
    // Q or E for one frame towards the beam level wanted, while the light is on.
    void TurnBeam(PilotInput* in, std::uint32_t wanted);

    int m_levelsToPlay;
    bool m_careless;
    PilotLevelReport m_reports[3];
    PilotInput m_last;
    int m_lastState = -1;
    int m_menuStep = 0; // clicks done in the menu
    int m_menuWait = 0; // frames the current click has been prepared
    int m_levelsDone = 0;
    bool m_lastDown = false;
    bool m_beamKeyDown = false;
    bool m_wasDead = false;
    PilotRoomMemo m_memo;
    int m_visitedLevel = -1;     // the level state m_visited belongs to
    std::vector<bool> m_visited; // per cell: entered in this level
    bool m_charged = false;      // has died in this level (a careless pilot plays carefully after)
};
