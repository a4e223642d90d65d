// Ogg Vorbis files of the asset generator: writing (libvorbisenc, libogg) and reading back
// (libvorbisfile), so the generator can check what a player will actually hear.
#pragma once

#include "tools/assetgen/synth.h"

#include <string>

/// Encodes buf (stereo, 44100 Hz, clamped to -1..1) as Ogg Vorbis at VBR quality (-0.1 .. 1) into path.
/// The last granule position is the frame count, so decoding gives back exactly buf.size() frames; the
/// serial number is fixed, so a rerun writes the same bytes. Returns false after one line on stderr
/// naming the file when it cannot be written.
bool WriteOggVorbis(const std::string& path, const Stereo& buf, float quality);
/// Decodes the whole file into *out (mono is copied to both sides). Returns false after one line on
/// stderr naming the file when it is missing or not a readable Ogg Vorbis stream.
bool ReadOggVorbis(const std::string& path, Stereo* out);
