// Shared pieces of the fuzz targets: a failed property ends the run loudly so that libFuzzer (or the
// corpus replay) records the input, and an input can be handed to a reader that wants a path.
// Depends on Linux (memfd_create) and the C library only.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

/// Prints the broken property to stderr and aborts, which libFuzzer reports as a crash with the input.
#define QX_FUZZ_CHECK(condition)                                                                             \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
        {                                                                                                    \
            std::fprintf(stderr, "fuzz property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);      \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

/// Whether text holds printable ASCII only, as every reason a reader gives must (bad bytes escaped).
inline bool QXFuzzPrintable(const std::string& text)
{
    for (char c : text)
    {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    }
    return true;
}

/// The readers print a console line for every bad file; at tens of thousands of inputs a second that
/// only buries libFuzzer's own report, which goes to stderr.
inline void QXFuzzQuietStdout()
{
    if (!std::getenv("QX_FUZZ_VERBOSE"))
        std::freopen("/dev/null", "w", stdout);
}

/// An input held in an anonymous in-memory file, opened by path as the readers expect. Owns the file
/// descriptor and closes it once.
class QXFuzzMemoryFile
{
  public:
    QXFuzzMemoryFile(const std::uint8_t* data, std::size_t size)
    {
        m_fd = memfd_create("qx_fuzz_input", 0);
        QX_FUZZ_CHECK(m_fd >= 0);
        std::size_t written = 0;
        while (written < size)
        {
            const ssize_t n = write(m_fd, data + written, size - written);
            QX_FUZZ_CHECK(n > 0);
            written += static_cast<std::size_t>(n);
        }
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    ~QXFuzzMemoryFile() { close(m_fd); }
    QXFuzzMemoryFile(const QXFuzzMemoryFile&) = delete;
    QXFuzzMemoryFile& operator=(const QXFuzzMemoryFile&) = delete;

    /// A path that opens the input from its first byte; valid while this object lives.
    const char* Path() const { return m_path.c_str(); }

  private:
    int m_fd = -1;
    std::string m_path;
};

/// PNG chunks and Ogg pages carry checksums, and the system's libpng and libogg drop a chunk or page whose
/// checksum fails before any of our code sees it. These return a copy of an input with every complete
/// chunk's or page's checksum recomputed, so that mutations reach the decoders and the code behind them.
inline std::vector<std::uint8_t> QXFuzzFixPngChecksums(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> out(data, data + size);
    std::uint32_t table[256];
    for (std::uint32_t n = 0; n < 256; ++n)
    {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    std::size_t at = 8; // past the signature
    while (at + 12 <= size)
    {
        const std::uint32_t length = (std::uint32_t{out[at]} << 24) | (std::uint32_t{out[at + 1]} << 16) |
                                     (std::uint32_t{out[at + 2]} << 8) | out[at + 3];
        if (length > size - at - 12)
            break;
        std::uint32_t crc = 0xFFFFFFFFu;
        for (std::size_t i = at + 4; i < at + 8 + length; ++i)
            crc = table[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
        crc ^= 0xFFFFFFFFu;
        const std::size_t field = at + 8 + length;
        for (int i = 0; i < 4; ++i)
            out[field + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at = field + 4;
    }
    return out;
}

inline std::vector<std::uint8_t> QXFuzzFixOggChecksums(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> out(data, data + size);
    std::uint32_t table[256];
    for (std::uint32_t n = 0; n < 256; ++n)
    {
        std::uint32_t c = n << 24;
        for (int k = 0; k < 8; ++k)
            c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
        table[n] = c;
    }
    std::size_t at = 0;
    while (at + 27 <= size)
    {
        if (std::memcmp(&out[at], "OggS", 4) != 0)
        {
            ++at; // resynchronise on the next capture pattern, as libogg does
            continue;
        }
        const std::size_t segments = out[at + 26];
        if (at + 27 + segments > size)
            break;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += out[at + 27 + i];
        const std::size_t pageSize = 27 + segments + body;
        if (pageSize > size - at)
            break;
        std::memset(&out[at + 22], 0, 4);
        std::uint32_t crc = 0;
        for (std::size_t i = at; i < at + pageSize; ++i)
            crc = (crc << 8) ^ table[((crc >> 24) & 0xFF) ^ out[i]];
        for (int i = 0; i < 4; ++i)
            out[at + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i)); // stored little-endian
        at += pageSize;
    }
    return out;
}
