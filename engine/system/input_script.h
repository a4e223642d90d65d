// Scripted input: a text file that stands in for the keyboard and mouse, frame by frame.
// Lines are "@N cmd; cmd; ..." with N the frame (from 0, never decreasing), commands "down KEY...",
// "up KEY...", "cursor X Y" (client pixels) and "close"; blank lines and "#" comments are ignored.
// KEY is a name (LBUTTON RBUTTON MBUTTON BACK TAB RETURN SHIFT CONTROL MENU ESCAPE SPACE LEFT UP RIGHT
// DOWN, A-Z, 0-9, F1-F12) or a hex virtual-key code such as 0x57. No dependencies beyond the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct QXInputScriptCommand
{
    enum Kind
    {
        Down,
        Up,
        Cursor,
        Close
    };
    Kind kind = Down;
    std::vector<std::uint8_t> keys; // virtual-key codes of Down and Up
    int x = 0;                      // Cursor: client pixels, may be negative
    int y = 0;
};

struct QXInputScriptLine
{
    std::uint32_t frame = 0;
    int sourceLine = 0; // 1-based line in the file
    std::vector<QXInputScriptCommand> commands;
};

/// A parsed script and its playback state: the keys held and the cursor set so far.
struct QXInputScript
{
    std::vector<QXInputScriptLine> lines;
    std::size_t next = 0;         // first line not yet applied
    bool down[256] = {};          // indexed by virtual-key code
    int cursorX = 0, cursorY = 0; // client pixels
};

/// Parses script text into *script. On a fault returns false with the 1-based line and a short reason,
/// its unprintable bytes escaped: among them a line longer than QXInputScriptMaxLineBytes and a cursor
/// value that is not an int written in digits (an optional '-' first, nothing after). A UTF-8 byte-order
/// mark first in the text is skipped.
bool QXInputScriptParse(const std::string& text, QXInputScript* script, int* faultLine, std::string* fault);

/// Largest script file read, bytes, and longest line: the kept playthroughs take 20 KB at most, with
/// lines of about 100 bytes. The caps bound what a script can make the parse hold: the text and its
/// commands.
constexpr std::size_t QXInputScriptMaxBytes = 4u << 20;
constexpr std::size_t QXInputScriptMaxLineBytes = 4096;

/// Reads and parses a file. On a fault returns false with *message = "PATH:LINE: reason" (LINE 0 when
/// the file cannot be read: not found, not a regular file, larger than QXInputScriptMaxBytes, ...).
bool QXInputScriptLoad(const char* path, QXInputScript* script, std::string* message);

/// Applies every line for frames up to and including frame that was not applied yet.
/// Returns true when one of them held a close command.
bool QXInputScriptAdvance(QXInputScript* script, std::uint32_t frame);

/// Virtual-key code of a key name or hex code; false for anything else.
bool QXInputScriptKeyCode(const std::string& name, std::uint8_t* code);
