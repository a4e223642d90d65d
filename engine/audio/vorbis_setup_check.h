// Vorbis setup check: walks the identification and setup headers of an Ogg Vorbis stream before the
// decoder is let loose on it, and names the first fault that makes the stream undecodable: codeword
// lengths that over- or under-fill a codebook's Huffman tree, a codebook with zero dimensions read as
// vectors, a residue whose classifications overflow its classbook, a book number beyond the codebooks, a
// header cut short... The system's libvorbis accepts some of these (bad trees above all) and then divides
// by zero in its residue decoding on the first audio packet.
// Depends on libogg (pages and packets) and the C library only; the file is read page by page, never whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

/// Checks one stream's identification header (packet 1) and setup header (packet 3), each size bytes
/// long and owned by the caller. Returns null when the setup is safe to decode with, or a static text
/// naming the fault. A first packet that is not a Vorbis identification header, or a third that is not a
/// setup header, returns null: the decoder refuses those itself.
const char* QXVorbisCheckHeaders(const std::uint8_t* id, std::size_t idSize, const std::uint8_t* setup,
                                 std::size_t setupSize);

/// Reads the header packets of the Vorbis stream whose pages start at byte offset of file (the logical
/// stream *serial, or with serial null the first Vorbis stream that begins there) and checks them as above.
/// The file's position is put back afterwards. Returns null when the headers are safe or could not be
/// gathered at all (a file with no Vorbis stream, or one that ends inside its headers, is the decoder's to
/// refuse), else a static text naming the fault.
const char* QXVorbisCheckFileHeaders(std::FILE* file, long long offset, const long* serial);
