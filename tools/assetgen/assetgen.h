// Asset generator: the pictures and sounds of Data/, made from code so that anyone can rebuild them.
#pragma once

#include <string>

// Writes every picture into dataDir + "/Sprites"; when sheetDir is not empty also a contact sheet there.
// Returns false (after one message per failure on stderr) when any file could not be written.
bool WriteSprites(const std::string& dataDir, const std::string& sheetDir);

// Writes every sound into dataDir + "/Sound". Returns false when any file could not be written.
bool WriteSounds(const std::string& dataDir);
