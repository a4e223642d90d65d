// Ogg Vorbis fixtures the audio tests make at run time: sine tones of a known frequency, amplitude and
// length written with libvorbisenc, and a reference decode of any file straight through libvorbisfile.
// Depends on libvorbisenc, libvorbis, libogg (writing) and libvorbisfile (reading).
#pragma once

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct ToneSpec
{
    int rate = 44100;       // frames per second
    int channels = 1;       // 1 or 2; a second channel carries rightHz
    double hz = 441.0;      // left (or only) channel, cycles per second
    double rightHz = 882.0; // right channel of a stereo tone
    float amplitude = 0.5f; // peak, full scale 1
    long frames = 44100;    // length
    float quality = 0.6f;   // Vorbis VBR quality, -0.1 to 1
    float noise = 0.0f;     // peak of white noise added to the tone (it makes the file big)
    int serial = 1;         // Ogg stream serial number; the links of a chained file need different ones
};

/// A path for a fixture file in the temporary folder, unique to this process.
inline std::string FixturePath(const std::string& name)
{
    return "/tmp/qx_audio_" + std::to_string(getpid()) + "_" + name;
}

/// Sample n of channel c of the tone, before encoding.
inline float ToneSample(const ToneSpec& tone, int c, long n)
{
    double hz = c == 0 ? tone.hz : tone.rightHz;
    float sample = tone.amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * n / tone.rate));
    if (tone.noise > 0.0f)
    {
        std::uint32_t x =
            static_cast<std::uint32_t>(n) * 2654435761u + static_cast<std::uint32_t>(c) * 40503u;
        x ^= x >> 15;
        x *= 2246822519u;
        x ^= x >> 13;
        sample += tone.noise * (static_cast<float>(x & 0xffff) / 32768.0f - 1.0f);
    }
    return sample;
}

/// Writes the tone to path as Ogg Vorbis; false when the encoder or the file fails.
inline bool WriteTone(const std::string& path, const ToneSpec& tone)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, tone.channels, tone.rate, tone.quality) != 0)
    {
        vorbis_info_clear(&info);
        std::fclose(file);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state os;
    ogg_stream_init(&os, tone.serial);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComment);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page page;
    auto writePage = [&]
    {
        std::fwrite(page.header, 1, page.header_len, file);
        std::fwrite(page.body, 1, page.body_len, file);
    };
    while (ogg_stream_flush(&os, &page))
        writePage();
    long done = 0;
    bool last = false;
    while (!last)
    {
        long count = std::min(tone.frames - done, 1024L);
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i)
            {
                for (int c = 0; c < tone.channels; ++c)
                    buffer[c][i] = ToneSample(tone, c, done + i);
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        else
        {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page))
                {
                    writePage();
                    last = last || ogg_page_eos(&page);
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::fclose(file) == 0;
}

/// Writes the tones one after another as the links of one chained Ogg Vorbis file, link i with serial
/// number i + 1; false when a link cannot be written.
inline bool WriteChain(const std::string& path, std::vector<ToneSpec> links)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    bool good = true;
    const std::string part = path + ".link";
    for (size_t i = 0; i < links.size() && good; ++i)
    {
        links[i].serial = static_cast<int>(i + 1);
        good = WriteTone(part, links[i]);
        std::FILE* in = good ? std::fopen(part.c_str(), "rb") : nullptr;
        good = in != nullptr;
        char buffer[4096];
        size_t n = 0;
        while (in && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            good = good && std::fwrite(buffer, 1, n, out) == n;
        if (in)
            std::fclose(in);
    }
    std::remove(part.c_str());
    return std::fclose(out) == 0 && good;
}

/// The whole file decoded as stereo float frames (left, right interleaved), a mono file on both sides;
/// empty when the file cannot be read.
inline std::vector<float> DecodeReference(const std::string& path)
{
    std::vector<float> out;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return out;
    int channels = ov_info(&file, -1)->channels;
    float** pcm = nullptr;
    int link = 0;
    long got = 0;
    while ((got = ov_read_float(&file, &pcm, 1024, &link)) > 0)
    {
        for (long i = 0; i < got; ++i)
        {
            out.push_back(pcm[0][i]);
            out.push_back(pcm[channels > 1 ? 1 : 0][i]);
        }
    }
    ov_clear(&file);
    return out;
}

/// The reference float sample as the mixer writes it: full scale 32768, limited to the 16-bit range.
inline int ReferenceSample(double value)
{
    double scaled = std::lrint(value * 32768.0);
    return static_cast<int>(std::fmax(-32768.0, std::fmin(32767.0, scaled)));
}
