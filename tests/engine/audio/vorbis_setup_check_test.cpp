// The setup check against small setup headers built bit by bit: one codebook, one floor, one residue, one
// mapping and one mode, each varied where the decoder would divide by zero, walk off its Huffman tree or
// index past its books. The unchanged header is also handed to libvorbis, which must accept it, so the
// builder is known to lay the fields out as the decoder reads them.
#include "engine/audio/audio.h"
#include "engine/audio/vorbis_setup_check.h"
#include "tests/engine/audio/tone_files.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Packs values least significant bit first, as Vorbis reads them.
class BitWriter
{
  public:
    void Put(std::uint32_t value, int bits)
    {
        for (int i = 0; i < bits; ++i, ++m_bits)
        {
            if (m_bits % 8 == 0)
                m_bytes.push_back(0);
            if ((value >> i) & 1u)
                m_bytes.back() |= static_cast<std::uint8_t>(1u << (m_bits % 8));
        }
    }
    void PutBytes(const char* text, int count)
    {
        for (int i = 0; i < count; ++i)
            Put(static_cast<std::uint8_t>(text[i]), 8);
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

  private:
    std::vector<std::uint8_t> m_bytes;
    int m_bits = 0;
};

// What the built setup header says; the defaults make a header the decoder accepts.
struct SetupSpec
{
    std::uint32_t dimensions = 1;
    std::vector<int> lengths = {1, 1}; // per entry, 0 for unused (written sparse)
    int orderedFrom = 0;               // not 0: the lengths are ordered runs instead, from this length up
    std::vector<int> runs;             // entries of each length in turn
    std::uint32_t lookupType = 1;
    std::uint32_t classifications = 1;
    std::uint32_t classbook = 0;
    std::uint32_t residueBook = 0;
    bool framing = true;
};

std::vector<std::uint8_t> IdHeader()
{
    BitWriter w;
    w.PutBytes("\x01vorbis", 7);
    w.Put(0, 32);    // version
    w.Put(1, 8);     // channels
    w.Put(8000, 32); // rate
    w.Put(0, 32);
    w.Put(0, 32);
    w.Put(0, 32);
    w.Put(8, 4); // both blocks 256 samples
    w.Put(8, 4);
    w.Put(1, 1);
    return w.Bytes();
}

std::vector<std::uint8_t> CommentHeader()
{
    BitWriter w;
    w.PutBytes("\x03vorbis", 7);
    w.Put(0, 32); // vendor string length
    w.Put(0, 32); // no comments
    w.Put(1, 1);
    return w.Bytes();
}

std::vector<std::uint8_t> SetupHeader(const SetupSpec& s)
{
    BitWriter w;
    w.PutBytes("\x05vorbis", 7);
    w.Put(0, 8); // one codebook
    w.Put(0x564342, 24);
    w.Put(s.dimensions, 16);
    std::uint32_t entries = static_cast<std::uint32_t>(s.lengths.size());
    if (s.orderedFrom)
    {
        entries = 0;
        for (int run : s.runs)
            entries += static_cast<std::uint32_t>(run);
    }
    w.Put(entries, 24);
    if (s.orderedFrom)
    {
        w.Put(1, 1);
        w.Put(static_cast<std::uint32_t>(s.orderedFrom - 1), 5);
        std::uint32_t current = 0;
        for (int run : s.runs)
        {
            int width = 0;
            for (std::uint32_t left = entries - current; left; left >>= 1)
                ++width;
            w.Put(static_cast<std::uint32_t>(run), width);
            current += static_cast<std::uint32_t>(run);
        }
    }
    else
    {
        w.Put(0, 1);
        bool sparse = false;
        for (int length : s.lengths)
            sparse = sparse || length == 0;
        w.Put(sparse, 1);
        for (int length : s.lengths)
        {
            if (sparse)
                w.Put(length != 0, 1);
            if (length != 0)
                w.Put(static_cast<std::uint32_t>(length - 1), 5);
        }
    }
    w.Put(s.lookupType, 4);
    if (s.lookupType == 1 || s.lookupType == 2)
    {
        w.Put(0x60000000, 32); // minimum value
        w.Put(0x60000000, 32); // delta value
        w.Put(0, 4);           // one bit per value
        w.Put(0, 1);
        // A one-dimensional lattice has a value per entry.
        const std::uint32_t values = s.lookupType == 1 ? entries : entries * s.dimensions;
        for (std::uint32_t v = 0; v < values; ++v)
            w.Put(v & 1, 1);
    }
    w.Put(0, 6);  // one time-domain placeholder
    w.Put(0, 16); // ... of value zero
    w.Put(0, 6);  // one floor: type 1, no partitions, points at 0 and 256 only
    w.Put(1, 16);
    w.Put(0, 5);
    w.Put(1, 2);
    w.Put(8, 4);
    w.Put(0, 6); // one residue: type 0 over nothing, one pass with the one book
    w.Put(0, 16);
    w.Put(0, 24);
    w.Put(0, 24);
    w.Put(0, 24);
    w.Put(s.classifications - 1, 6);
    w.Put(s.classbook, 8);
    for (std::uint32_t c = 0; c < s.classifications; ++c)
    {
        w.Put(c == 0 ? 1 : 0, 3);
        w.Put(0, 1);
    }
    w.Put(s.residueBook, 8);
    w.Put(0, 6); // one mapping: one submap, no coupling
    w.Put(0, 16);
    w.Put(0, 1);
    w.Put(0, 1);
    w.Put(0, 2);
    w.Put(0, 8);
    w.Put(0, 8);
    w.Put(0, 8);
    w.Put(0, 6); // one mode
    w.Put(0, 1);
    w.Put(0, 16);
    w.Put(0, 16);
    w.Put(0, 8);
    w.Put(s.framing, 1);
    return w.Bytes();
}

const char* Check(const std::vector<std::uint8_t>& setup)
{
    const std::vector<std::uint8_t> id = IdHeader();
    return QXVorbisCheckHeaders(id.data(), id.size(), setup.data(), setup.size());
}

std::string Text(const char* fault)
{
    return fault ? fault : "(none)";
}

TEST(VorbisSetupCheckTest, TheBuiltHeaderIsOneTheDecoderAccepts)
{
    std::vector<std::vector<std::uint8_t>> packets = {IdHeader(), CommentHeader(), SetupHeader(SetupSpec{})};
    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    for (std::size_t i = 0; i < packets.size(); ++i)
    {
        ogg_packet packet{};
        packet.packet = packets[i].data();
        packet.bytes = static_cast<long>(packets[i].size());
        packet.b_o_s = i == 0;
        packet.packetno = static_cast<ogg_int64_t>(i);
        EXPECT_EQ(vorbis_synthesis_headerin(&info, &comment, &packet), 0) << "packet " << i;
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    EXPECT_EQ(Check(packets[2]), nullptr);
}

TEST(VorbisSetupCheckTest, SafeSetupsPassAndEachFaultIsNamed)
{
    struct Case
    {
        const char* what;
        SetupSpec setup;
        const char* fault; // a part of the fault's text, null for a safe setup
    };
    auto with = [](auto change)
    {
        SetupSpec s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"a full tree", SetupSpec{}, nullptr},
        {"a deeper full tree",
         with(
             [](SetupSpec& s) {
                 s.lengths = {1, 2, 3, 3};
             }),
         nullptr},
        {"one used entry, the allowed lone codeword",
         with(
             [](SetupSpec& s) {
                 s.lengths = {0, 3, 0};
             }),
         nullptr},
        {"ordered lengths filling the tree",
         with(
             [](SetupSpec& s)
             {
                 s.orderedFrom = 1;
                 s.runs = {1, 2};
             }),
         nullptr},
        {"a vector book with a value per scalar", with([](SetupSpec& s) { s.lookupType = 2; }), nullptr},
        {"more codewords than the lengths allow",
         with(
             [](SetupSpec& s) {
                 s.lengths = {1, 1, 1};
             }),
         "more codewords"},
        {"a tree left unfinished",
         with(
             [](SetupSpec& s) {
                 s.lengths = {1, 2};
             }),
         "unfinished"},
        {"ordered lengths leaving the tree unfinished",
         with(
             [](SetupSpec& s)
             {
                 s.orderedFrom = 2;
                 s.runs = {1, 1};
             }),
         "unfinished"},
        {"a codeword longer than 32 bits",
         with(
             [](SetupSpec& s)
             {
                 s.orderedFrom = 32;
                 s.runs = {1, 1};
             }),
         "longer than 32"},
        {"zero dimensions with lattice values", with([](SetupSpec& s) { s.dimensions = 0; }),
         "zero dimensions"},
        {"zero dimensions read as vectors",
         with(
             [](SetupSpec& s)
             {
                 s.dimensions = 0;
                 s.lookupType = 2;
             }),
         "zero dimensions"},
        {"a reserved lookup type", with([](SetupSpec& s) { s.lookupType = 3; }), "reserved lookup type"},
        {"classifications the classbook cannot spell", with([](SetupSpec& s) { s.classifications = 3; }),
         "too small"},
        {"a residue book beyond the codebooks", with([](SetupSpec& s) { s.residueBook = 1; }),
         "beyond the codebooks"},
        {"a classbook beyond the codebooks", with([](SetupSpec& s) { s.classbook = 1; }), "classbook beyond"},
        {"no framing bit", with([](SetupSpec& s) { s.framing = false; }), "framing bit"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string fault = Text(Check(SetupHeader(c.setup)));
        if (c.fault)
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        else
            EXPECT_EQ(fault, "(none)");
    }
}

TEST(VorbisSetupCheckTest, AHeaderCutShortAnywhereIsRefused)
{
    const std::vector<std::uint8_t> whole = SetupHeader(SetupSpec{});
    for (std::size_t keep = 7; keep < whole.size(); ++keep)
    {
        SCOPED_TRACE(keep);
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(keep));
        EXPECT_NE(Check(cut), nullptr);
    }
}

// Ogg files of the built headers (no audio), one logical stream per link.
class VorbisSetupFileTest : public ::testing::Test
{
  protected:
    void TearDown() override { std::remove(m_path.c_str()); }

    // Appends one link of serial with the given setup; returns the byte offset where it starts.
    long AppendLink(int serial, const SetupSpec& setup)
    {
        std::FILE* file = std::fopen(m_path.c_str(), "ab");
        EXPECT_NE(file, nullptr);
        const long start = std::ftell(file);
        ogg_stream_state stream;
        ogg_stream_init(&stream, serial);
        std::vector<std::vector<std::uint8_t>> packets = {IdHeader(), CommentHeader(), SetupHeader(setup)};
        for (std::size_t i = 0; i < packets.size(); ++i)
        {
            ogg_packet packet{};
            packet.packet = packets[i].data();
            packet.bytes = static_cast<long>(packets[i].size());
            packet.b_o_s = i == 0;
            packet.e_o_s = i == 2;
            packet.packetno = static_cast<ogg_int64_t>(i);
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            while (ogg_stream_flush(&stream, &page))
            {
                std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file);
                std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file);
            }
        }
        ogg_stream_clear(&stream);
        std::fclose(file);
        return start;
    }

    std::string m_path = FixturePath("setup_check.ogg");
};

TEST_F(VorbisSetupFileTest, EachLinkIsReadFromItsOwnPagesAndThePositionIsKept)
{
    SetupSpec overfull;
    overfull.lengths = {1, 1, 1};
    AppendLink(11, SetupSpec{});
    const long second = AppendLink(-22, overfull);
    std::FILE* file = std::fopen(m_path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fseek(file, 5, SEEK_SET), 0);
    const long first = 11, bad = -22, none = 33; // serials are 32 bits, negative ones as common as any
    EXPECT_EQ(Text(QXVorbisCheckFileHeaders(file, 0, nullptr)), "(none)");
    EXPECT_EQ(Text(QXVorbisCheckFileHeaders(file, 0, &first)), "(none)");
    EXPECT_NE(Text(QXVorbisCheckFileHeaders(file, second, &bad)).find("more codewords"), std::string::npos);
    EXPECT_NE(Text(QXVorbisCheckFileHeaders(file, second, nullptr)).find("more codewords"),
              std::string::npos);
    // A serial that no stream has: nothing gathered, the decoder's to judge.
    EXPECT_EQ(Text(QXVorbisCheckFileHeaders(file, second, &none)), "(none)");
    EXPECT_EQ(std::ftell(file), 5);
    std::fclose(file);
}

TEST_F(VorbisSetupFileTest, WhatTheEncoderWritesPasses)
{
    // Its books span lattices of 1 to 8 dimensions, ordered and sparse lengths and both residue layouts;
    // a single misread field would run the walk off its header.
    const ToneSpec tones[] = {
        {8000, 1, 441.0, 0.0, 0.5f, 4000, -0.1f},         {22050, 1, 441.0, 0.0, 0.5f, 4000, 0.3f},
        {44100, 2, 441.0, 661.5, 0.5f, 4000, 0.6f},       {44100, 2, 441.0, 661.5, 0.5f, 4000, 1.0f},
        {96000, 2, 441.0, 661.5, 0.5f, 4000, 0.0f, 0.1f},
    };
    for (const ToneSpec& tone : tones)
    {
        SCOPED_TRACE(testing::Message()
                     << tone.rate << " Hz, " << tone.channels << " ch, q " << tone.quality);
        ASSERT_TRUE(WriteTone(m_path, tone));
        std::FILE* file = std::fopen(m_path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(Text(QXVorbisCheckFileHeaders(file, 0, nullptr)), "(none)");
        std::fclose(file);
    }
}

TEST_F(VorbisSetupFileTest, TheAudioLayerRefusesADegenerateSetupWithOneLine)
{
    SetupSpec bad;
    bad.lengths = {1, 2};
    AppendLink(7, bad);
    QXAudioSystem* system = nullptr;
    ASSERT_EQ(QXAudioSystemCreate(&system), QX_AUDIO_OK);
    ASSERT_EQ(QXAudioSystemInit(system, 4, QX_AUDIO_INIT_NO_OUTPUT), QX_AUDIO_OK);
    testing::internal::CaptureStdout();
    QXAudioStream* stream = nullptr;
    EXPECT_EQ(QXAudioCreateStream(system, m_path.c_str(), 0, &stream), QX_AUDIO_ERR_FILE);
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_NE(stream, nullptr);
    EXPECT_NE(console.find(m_path), std::string::npos) << console;
    EXPECT_NE(console.find("unfinished"), std::string::npos) << console;
    EXPECT_EQ(console.find('\n'), console.size() - 1) << console;
    QXAudioChannel* channel = nullptr;
    EXPECT_EQ(QXAudioPlay(system, QX_AUDIO_CHANNEL_FREE, stream, false, &channel), QX_AUDIO_OK);
    short out[2 * 256];
    EXPECT_EQ(QXAudioSystemMix(system, out, 256), QX_AUDIO_OK);
    for (short sample : out)
        ASSERT_EQ(sample, 0);
    QXAudioStreamRelease(stream);
    QXAudioSystemRelease(system);
}

} // namespace
