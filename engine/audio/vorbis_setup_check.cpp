// Vorbis setup check: the setup header walked field by field, in the order the Vorbis I format lays it
// out (codebooks, time-domain placeholders, floors, residues, mappings, modes, framing bit), keeping of
// each codebook only what later parts are checked against.
#include "engine/audio/vorbis_setup_check.h"

#include <ogg/ogg.h>
#include <sys/types.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// Reads a packet's bits least significant first, as Vorbis packs them. Reading past the end yields zeros
// and marks the reader, so a walk runs to its next check and then reports the header cut short.
class BitReader
{
  public:
    BitReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_bits(std::uint64_t{size} * 8) {}

    std::uint32_t Read(int count)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
        {
            if (m_at >= m_bits)
            {
                m_past = true;
                return 0;
            }
            value |= static_cast<std::uint32_t>((m_data[m_at >> 3] >> (m_at & 7)) & 1u) << i;
            ++m_at;
        }
        return value;
    }
    void Skip(std::uint64_t count)
    {
        if (count > m_bits - m_at)
        {
            m_past = true;
            m_at = m_bits;
            return;
        }
        m_at += count;
    }
    bool Past() const { return m_past; }

  private:
    const std::uint8_t* m_data;
    std::uint64_t m_bits;
    std::uint64_t m_at = 0;
    bool m_past = false;
};

struct Codebook
{
    std::uint32_t dimensions = 0;
    std::uint32_t entries = 0;
};

const char* const kCutShort = "Vorbis setup header cut short";

// Bits needed to hold value: 0 for 0, 1 for 1, 2 for 2 and 3, ...
int ILog(std::uint32_t value)
{
    int bits = 0;
    for (; value; value >>= 1)
        ++bits;
    return bits;
}

// The greatest r with r to the power dimensions at most entries (dimensions at least 1).
std::uint32_t Lookup1Values(std::uint32_t entries, std::uint32_t dimensions)
{
    // entries < 2^24, so r^dimensions is compared in 64 bits with an early stop above entries.
    auto atMost = [&](std::uint64_t r)
    {
        std::uint64_t power = 1;
        for (std::uint32_t d = 0; d < dimensions; ++d)
        {
            power *= r;
            if (power > entries)
                return false;
        }
        return true;
    };
    // The floating-point root is within one of the answer; the exact comparisons settle it.
    std::uint32_t r = static_cast<std::uint32_t>(std::pow(static_cast<double>(entries), 1.0 / dimensions));
    while (r > 0 && !atMost(r))
        --r;
    while (atMost(r + 1))
        ++r;
    return r;
}

const char* ReadCodebook(BitReader& bits, Codebook* book)
{
    if (bits.Read(24) != 0x564342)
        return "Vorbis codebook without its sync pattern";
    book->dimensions = bits.Read(16);
    book->entries = bits.Read(24);
    const std::uint32_t entries = book->entries;
    // The codeword lengths must fill the Huffman tree exactly: the decoder walks a tree with leaves left
    // over, or more leaves than room, off its end. Each used length adds 2^(32 - length) to a sum that a
    // full tree brings to 2^32; a book of a single used entry is the one allowed exception.
    std::uint64_t filled = 0;
    std::uint32_t used = 0;
    bool tooLong = false;
    auto addLength = [&](std::uint32_t length, std::uint32_t count)
    {
        if (count == 0)
            return;
        used += count;
        if (length > 32)
            tooLong = true;
        else if (filled <= (std::uint64_t{1} << 32))
            filled += std::uint64_t{count} << (32 - length);
    };
    if (bits.Read(1)) // ordered: runs of entries sharing one length, lengths rising
    {
        std::uint32_t current = 0;
        std::uint32_t length = bits.Read(5) + 1;
        do
        {
            const std::uint32_t run = bits.Read(ILog(entries - current));
            if (run > entries - current)
                return "Vorbis codebook whose ordered lengths overrun its entries";
            addLength(length++, run);
            current += run;
        } while (current < entries && !bits.Past());
    }
    else
    {
        const bool sparse = bits.Read(1) != 0;
        for (std::uint32_t e = 0; e < entries && !bits.Past(); ++e)
            if (!sparse || bits.Read(1))
                addLength(bits.Read(5) + 1, 1);
    }
    if (bits.Past())
        return kCutShort;
    if (tooLong)
        return "Vorbis codebook with a codeword longer than 32 bits";
    if (used > 1 && filled != (std::uint64_t{1} << 32))
        return filled > (std::uint64_t{1} << 32)
                   ? "Vorbis codebook with more codewords than its lengths allow"
                   : "Vorbis codebook whose codewords leave its tree unfinished";
    const std::uint32_t lookupType = bits.Read(4);
    if (lookupType > 2)
        return "Vorbis codebook with a reserved lookup type";
    if (lookupType != 0)
    {
        bits.Skip(64); // minimum and delta values
        const std::uint32_t valueBits = bits.Read(4) + 1;
        bits.Read(1); // sequence flag
        std::uint64_t values = 0;
        if (lookupType == 1)
        {
            // Type 1 lattices are a count per dimension: with no dimension there is no such count.
            if (book->dimensions == 0)
                return "Vorbis codebook with zero dimensions";
            values = Lookup1Values(entries, book->dimensions);
        }
        else
            values = std::uint64_t{entries} * book->dimensions;
        bits.Skip(values * valueBits);
    }
    return bits.Past() ? kCutShort : nullptr;
}

// A book the decoder reads as vectors, dimensions values at a time: with no dimensions it would never
// advance, or divide by zero.
const char* CheckVectorBook(const std::vector<Codebook>& books, std::uint32_t index)
{
    if (index >= books.size())
        return "Vorbis book number beyond the codebooks";
    if (books[index].dimensions == 0)
        return "Vorbis codebook with zero dimensions";
    return nullptr;
}

const char* ReadFloor(BitReader& bits, const std::vector<Codebook>& books)
{
    const std::uint32_t type = bits.Read(16);
    if (type == 0)
    {
        bits.Skip(8 + 16 + 16 + 6 + 8); // order, rate, bark map size, amplitude bits and offset
        const std::uint32_t count = bits.Read(4) + 1;
        for (std::uint32_t i = 0; i < count; ++i)
            if (const char* fault = CheckVectorBook(books, bits.Read(8)))
                return bits.Past() ? kCutShort : fault;
        return bits.Past() ? kCutShort : nullptr;
    }
    if (type != 1)
        return "Vorbis floor of an unknown type";
    const std::uint32_t partitions = bits.Read(5);
    std::uint32_t partitionClass[31];
    int maxClass = -1;
    for (std::uint32_t i = 0; i < partitions; ++i)
    {
        partitionClass[i] = bits.Read(4);
        maxClass = std::max(maxClass, static_cast<int>(partitionClass[i]));
    }
    std::uint32_t classDimensions[16] = {};
    for (int c = 0; c <= maxClass; ++c)
    {
        classDimensions[c] = bits.Read(3) + 1;
        const std::uint32_t subclasses = bits.Read(2);
        if (subclasses && bits.Read(8) >= books.size())
            return bits.Past() ? kCutShort : "Vorbis floor master book beyond the codebooks";
        for (std::uint32_t s = 0; s < (1u << subclasses); ++s)
        {
            const std::uint32_t book = bits.Read(8); // stored plus one; 0 is no book
            if (book != 0 && book - 1 >= books.size())
                return bits.Past() ? kCutShort : "Vorbis floor book beyond the codebooks";
        }
    }
    bits.Read(2); // multiplier
    const int rangeBits = static_cast<int>(bits.Read(4));
    std::vector<std::uint32_t> xs = {0, 1u << rangeBits};
    for (std::uint32_t i = 0; i < partitions; ++i)
        for (std::uint32_t d = 0; d < classDimensions[partitionClass[i]]; ++d)
            xs.push_back(bits.Read(rangeBits));
    if (bits.Past())
        return kCutShort;
    if (xs.size() > 65)
        return "Vorbis floor with more than 65 points";
    for (std::size_t i = 0; i < xs.size(); ++i)
        for (std::size_t j = i + 1; j < xs.size(); ++j)
            if (xs[i] == xs[j])
                return "Vorbis floor with two points at one place";
    return nullptr;
}

const char* ReadResidue(BitReader& bits, const std::vector<Codebook>& books)
{
    if (bits.Read(16) > 2)
        return "Vorbis residue of an unknown type";
    bits.Skip(24 + 24 + 24); // begin, end, partition size (stored minus one, never zero)
    const std::uint32_t classifications = bits.Read(6) + 1;
    const std::uint32_t classbook = bits.Read(8);
    std::uint32_t cascade[64];
    for (std::uint32_t i = 0; i < classifications; ++i)
    {
        const std::uint32_t low = bits.Read(3);
        cascade[i] = bits.Read(1) ? bits.Read(5) * 8 + low : low;
    }
    for (std::uint32_t i = 0; i < classifications; ++i)
        for (int pass = 0; pass < 8; ++pass)
            if (cascade[i] & (1u << pass))
                if (const char* fault = CheckVectorBook(books, bits.Read(8)))
                    return bits.Past() ? kCutShort : fault;
    if (bits.Past())
        return kCutShort;

    // The classbook's entries each spell dimensions classifications; read as a scalar, its dimensions are
    // the partitions one codeword covers, so zero of them never advances.
    if (classbook >= books.size())
        return "Vorbis residue classbook beyond the codebooks";
    const Codebook& book = books[classbook];
    if (book.dimensions == 0)
        return "Vorbis residue classbook with zero dimensions";
    std::uint64_t spelled = 1;
    for (std::uint32_t d = 0; d < book.dimensions && spelled <= book.entries; ++d)
        spelled *= classifications;
    if (spelled > book.entries)
        return "Vorbis residue classbook too small for its classifications";
    return nullptr;
}

const char* ReadMapping(BitReader& bits, std::uint32_t channels, std::uint32_t floors, std::uint32_t residues)
{
    if (bits.Read(16) != 0)
        return "Vorbis mapping of an unknown type";
    const std::uint32_t submaps = bits.Read(1) ? bits.Read(4) + 1 : 1;
    if (bits.Read(1))
    {
        const std::uint32_t steps = bits.Read(8) + 1;
        const int width = ILog(channels - 1);
        for (std::uint32_t s = 0; s < steps; ++s)
        {
            const std::uint32_t magnitude = bits.Read(width);
            const std::uint32_t angle = bits.Read(width);
            if (!bits.Past() && (magnitude == angle || magnitude >= channels || angle >= channels))
                return "Vorbis channel coupling out of range";
        }
    }
    if (bits.Read(2) != 0)
        return bits.Past() ? kCutShort : "Vorbis mapping with reserved bits set";
    if (submaps > 1)
        for (std::uint32_t c = 0; c < channels; ++c)
            if (bits.Read(4) >= submaps)
                return bits.Past() ? kCutShort : "Vorbis channel in a submap that does not exist";
    for (std::uint32_t s = 0; s < submaps; ++s)
    {
        bits.Read(8); // time-domain placeholder
        const std::uint32_t floor = bits.Read(8);
        const std::uint32_t residue = bits.Read(8);
        if (!bits.Past() && (floor >= floors || residue >= residues))
            return "Vorbis submap naming a floor or residue that does not exist";
    }
    return bits.Past() ? kCutShort : nullptr;
}

const char* ReadSetup(BitReader& bits, std::uint32_t channels)
{
    std::vector<Codebook> books(bits.Read(8) + 1);
    for (Codebook& book : books)
        if (const char* fault = ReadCodebook(bits, &book))
            return fault;

    const std::uint32_t times = bits.Read(6) + 1;
    for (std::uint32_t i = 0; i < times; ++i)
        if (bits.Read(16) != 0)
            return bits.Past() ? kCutShort : "Vorbis time-domain transform that is not zero";

    const std::uint32_t floors = bits.Read(6) + 1;
    for (std::uint32_t i = 0; i < floors; ++i)
        if (const char* fault = ReadFloor(bits, books))
            return fault;

    const std::uint32_t residues = bits.Read(6) + 1;
    for (std::uint32_t i = 0; i < residues; ++i)
        if (const char* fault = ReadResidue(bits, books))
            return fault;

    const std::uint32_t mappings = bits.Read(6) + 1;
    for (std::uint32_t i = 0; i < mappings; ++i)
        if (const char* fault = ReadMapping(bits, channels, floors, residues))
            return fault;

    const std::uint32_t modes = bits.Read(6) + 1;
    for (std::uint32_t i = 0; i < modes; ++i)
    {
        bits.Read(1); // block flag
        const std::uint32_t window = bits.Read(16);
        const std::uint32_t transform = bits.Read(16);
        const std::uint32_t mapping = bits.Read(8);
        if (bits.Past())
            return kCutShort;
        if (window != 0 || transform != 0 || mapping >= mappings)
            return "Vorbis mode out of range";
    }
    if (bits.Read(1) != 1)
        return bits.Past() ? kCutShort : "Vorbis setup header without its framing bit";
    return nullptr;
}

bool IsHeader(const std::uint8_t* packet, std::size_t size, std::uint8_t type)
{
    return size >= 7 && packet[0] == type && std::memcmp(packet + 1, "vorbis", 6) == 0;
}

// The header packets of one logical stream, copied out of libogg's buffers as they complete.
struct HeaderPackets
{
    std::vector<std::uint8_t> id;
    std::vector<std::uint8_t> setup;
    int count = 0;
};

// Feeds the file's pages from its current position to the stream *wanted (or, null, the first Vorbis
// stream to begin) until its three header packets are out. Returns whether all three were found.
bool GatherHeaders(std::FILE* file, const long* wanted, HeaderPackets* out)
{
    long serial = 0;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_stream_state stream;
    bool streamOpen = false;
    bool done = false;
    bool stop = false;
    while (!done && !stop)
    {
        ogg_page page;
        const int got = ogg_sync_pageout(&sync, &page);
        if (got < 0)
            continue; // bytes skipped to the next page
        if (got == 0)
        {
            const long chunk = 4096;
            char* buffer = ogg_sync_buffer(&sync, chunk);
            const std::size_t read = buffer ? std::fread(buffer, 1, chunk, file) : 0;
            if (read == 0)
                break;
            ogg_sync_wrote(&sync, static_cast<long>(read));
            continue;
        }
        if (!streamOpen)
        {
            // Before the stream is found only the opening pages of the link may pass.
            if (!ogg_page_bos(&page))
                break;
            const bool vorbis = IsHeader(page.body, static_cast<std::size_t>(page.body_len), 1);
            if (wanted ? ogg_page_serialno(&page) != *wanted : !vorbis)
                continue;
            serial = ogg_page_serialno(&page);
            ogg_stream_init(&stream, static_cast<int>(serial));
            streamOpen = true;
        }
        else if (ogg_page_bos(&page) && ogg_page_serialno(&page) != serial)
            continue; // another stream of the same link
        if (ogg_stream_pagein(&stream, &page) != 0)
            continue;
        ogg_packet packet;
        int result;
        while (!done && (result = ogg_stream_packetout(&stream, &packet)) != 0)
        {
            if (result < 0)
            {
                stop = true; // a gap inside the headers: the decoder refuses that itself
                break;
            }
            const std::uint8_t* begin = packet.packet;
            const std::uint8_t* end = begin + packet.bytes;
            if (out->count == 0)
                out->id.assign(begin, end);
            else if (out->count == 2)
                out->setup.assign(begin, end);
            done = ++out->count == 3;
        }
    }
    if (streamOpen)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return done;
}

} // namespace

const char* QXVorbisCheckHeaders(const std::uint8_t* id, std::size_t idSize, const std::uint8_t* setup,
                                 std::size_t setupSize)
{
    // The identification header: type and name (7 bytes), version (4), then the channel count.
    if (!IsHeader(id, idSize, 1) || idSize < 12 || !IsHeader(setup, setupSize, 5))
        return nullptr;
    const std::uint32_t channels = id[11];
    if (channels == 0)
        return nullptr; // refused by the decoder as it opens
    BitReader bits(setup + 7, setupSize - 7);
    return ReadSetup(bits, channels);
}

const char* QXVorbisCheckFileHeaders(std::FILE* file, long long offset, const long* serial)
{
    const long long back = ftello(file);
    if (back < 0 || fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0)
        return nullptr;
    HeaderPackets packets;
    const bool found = GatherHeaders(file, serial, &packets);
    fseeko(file, static_cast<off_t>(back), SEEK_SET);
    if (!found)
        return nullptr;
    return QXVorbisCheckHeaders(packets.id.data(), packets.id.size(), packets.setup.data(),
                                packets.setup.size());
}
