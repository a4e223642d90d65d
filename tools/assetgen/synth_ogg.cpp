/*
 * Encodes a sample buffer to an Ogg Vorbis file and decodes one back into memory. Writing sends
 * the three header packets first, then feeds the samples in chunks; after each chunk Drain moves
 * finished blocks through analysis and bitrate management into packets, and packets into pages on
 * disk. A final empty chunk ends the stream and the last partial page is flushed. Write errors are
 * gathered in a flag and reported once, after the file is closed.
 */
#include "tools/assetgen/synth_ogg.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>

namespace
{
// Everything libvorbis needs for one file, torn down in reverse order of set-up.
struct Encoder
{
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
    ogg_stream_state os;
    // Set once vd, vb and os are initialised. If the encoder refuses the quality, they hold
    // nothing to clear, while vi and vc are already set up and are cleared either way.
    bool ready = false;

    ~Encoder()
    {
        if (ready)
        {
            // vd keeps a pointer to vi, so it has to be cleared before vi is.
            ogg_stream_clear(&os);
            vorbis_block_clear(&vb);
            vorbis_dsp_clear(&vd);
        }
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
    }
};

bool WritePage(std::FILE* f, const ogg_page& page)
{
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) ==
               static_cast<size_t>(page.body_len);
}

// Hands finished blocks to the packet stream and writes every page that is full.
bool Drain(Encoder& e, std::FILE* f)
{
    bool ok = true;
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.vd, &e.vb) == 1)
    {
        vorbis_analysis(&e.vb, nullptr);
        vorbis_bitrate_addblock(&e.vb);
        while (vorbis_bitrate_flushpacket(&e.vd, &packet))
        {
            ogg_stream_packetin(&e.os, &packet);
            // Packets that do not yet fill a page stay in os for a later call. WritePage stands
            // before ok so that pages keep being taken out after a failed write.
            while (ogg_stream_pageout(&e.os, &page) != 0)
                ok = WritePage(f, page) && ok;
        }
    }
    return ok;
}
} // namespace

bool WriteOggVorbis(const std::string& path, const Stereo& buf, float quality)
{
    Encoder e;
    vorbis_info_init(&e.vi);
    vorbis_comment_init(&e.vc);
    if (vorbis_encode_init_vbr(&e.vi, 2, kSampleRate, quality) != 0)
    {
        std::fprintf(stderr, "%s: the Vorbis encoder refused quality %.2f\n", path.c_str(), quality);
        return false;
    }
    vorbis_comment_add_tag(&e.vc, "ENCODER", "gloamfell_assetgen");
    vorbis_analysis_init(&e.vd, &e.vi);
    vorbis_block_init(&e.vd, &e.vb);
    // A fixed serial number keeps reruns byte-identical.
    ogg_stream_init(&e.os, 0x476c6f61);
    e.ready = true;

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        std::fprintf(stderr, "%s: cannot open for writing\n", path.c_str());
        return false;
    }
    bool ok = true;
    ogg_packet header;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&e.vd, &e.vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.os, &header);
    ogg_stream_packetin(&e.os, &comments);
    ogg_stream_packetin(&e.os, &codebooks);
    ogg_page page;
    // The headers stand on pages of their own, as decoders expect.
    while (ogg_stream_flush(&e.os, &page) != 0)
        ok = WritePage(f, page) && ok;

    const size_t chunk = 4096;
    for (size_t at = 0; at < buf.size(); at += chunk)
    {
        const size_t n = std::min(chunk, buf.size() - at);
        float** in = vorbis_analysis_buffer(&e.vd, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
        {
            // Peaks beyond full scale are cut flat here, so a level should be set before encoding.
            in[0][i] = std::clamp(buf.l[at + i], -1.0f, 1.0f);
            in[1][i] = std::clamp(buf.r[at + i], -1.0f, 1.0f);
        }
        vorbis_analysis_wrote(&e.vd, static_cast<int>(n));
        ok = Drain(e, f) && ok;
    }
    // End of stream: the encoder marks the last packet and gives it the exact frame count.
    vorbis_analysis_wrote(&e.vd, 0);
    ok = Drain(e, f) && ok;
    // pageout holds back a partly filled page; flush forces it out, and without it the end of the
    // sound would be lost.
    while (ogg_stream_flush(&e.os, &page) != 0)
        ok = WritePage(f, page) && ok;

    // Closing writes out what stdio still buffers, so a full disk may show only here. fclose
    // stands first so that it runs even when ok is already false.
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "%s: write failed\n", path.c_str());
    return ok;
}

bool ReadOggVorbis(const std::string& path, Stereo* out)
{
    *out = Stereo();
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0)
    {
        std::fprintf(stderr, "%s: not a readable Ogg Vorbis file\n", path.c_str());
        return false;
    }
    const int channels = ov_info(&vf, -1)->channels;
    int section = 0;
    bool ok = true;
    for (;;)
    {
        float** pcm = nullptr;
        // n counts frames per channel, not bytes. pcm points into the decoder's own memory, so the
        // samples are copied out before the next read.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0)
            break;
        // A gap in the data also counts as damage and ends the read; frames decoded before it
        // remain in *out.
        if (n < 0)
        {
            std::fprintf(stderr, "%s: damaged stream\n", path.c_str());
            ok = false;
            break;
        }
        out->l.insert(out->l.end(), pcm[0], pcm[0] + n);
        out->r.insert(out->r.end(), pcm[channels > 1 ? 1 : 0], pcm[channels > 1 ? 1 : 0] + n);
    }
    ov_clear(&vf);
    return ok;
}
