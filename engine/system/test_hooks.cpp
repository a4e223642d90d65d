#include "engine/system/test_hooks.h"

#include "engine/system/frame_rate.h"
#include "engine/system/input.h"
#include "engine/system/input_script.h"
#include "engine/system/printable.h"
#include "engine/system/system.h"

#include <GL/glew.h>
#include <SDL.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
QXInputScript sScript;
std::int64_t sFrame = -1;
std::int64_t sMaxFrames = -1; // -1: no limit
std::string sCaptureDir;
std::set<std::int64_t> sCaptureFrames;
bool sWriteFailed = false; // a capture or the trace could not be written whole

// Whether two paths name the same file (the same path, or the same file through another name).
bool SameFile(const char* a, const char* b)
{
    struct stat sa, sb;
    if (std::strcmp(a, b) == 0)
        return true;
    return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A whole non-negative decimal number, or -1.
std::int64_t ParseCount(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 15)
        return -1;
    return std::strtoll(text.c_str(), nullptr, 10);
}

// A setting that cannot be honoured ends the program before the window opens: a run that went on
// without it would pass for one that had it.
[[noreturn]] void Refuse(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::exit(2);
}

std::string Quoted(const char* value)
{
    return "\"" + QXSysPrintable(value) + "\"";
}

// The frames of a comma-separated list, each a frame number below the frame limit (when there is one).
void ReadCaptureFrames(const char* list)
{
    std::string all = list;
    std::size_t start = 0;
    for (;;)
    {
        std::size_t comma = all.find(',', start);
        std::string item = all.substr(start, comma - start);
        std::int64_t frame = ParseCount(item);
        if (frame < 0)
            Refuse("QX_CAPTURE_FRAMES: " + Quoted(item.c_str()) +
                   " is not a frame number (digits only, 0 or more)");
        if (sMaxFrames >= 0 && frame >= sMaxFrames)
            Refuse("QX_CAPTURE_FRAMES: frame " + item + " is never drawn: QX_MAX_FRAMES=" +
                   std::to_string(sMaxFrames) + " ends the run before it");
        sCaptureFrames.insert(frame);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

// The capture folder, made when missing; refused when it cannot be made or written into.
void PrepareCaptureDir(const char* dir)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (!error && !std::filesystem::is_directory(dir, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (!error && access(dir, W_OK | X_OK) != 0)
        error = std::error_code(errno, std::generic_category());
    if (error)
        Refuse("QX_CAPTURE_DIR: " + Quoted(dir) + " cannot hold the captures: " + error.message());
}

// The file a capture is written to, and why writing it failed.
struct PngWriteTarget
{
    std::FILE* file;
    std::string reason; // the first failure, in words
};

// libpng reports errors through a long jump; this keeps its message for the one console line.
void PngError(png_structp png, png_const_charp message)
{
    PngWriteTarget* target = static_cast<PngWriteTarget*>(png_get_error_ptr(png));
    if (target->reason.empty())
        target->reason = message ? message : "encoder error";
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Writes through stdio and keeps the system's reason for a short write (libpng's own writer only says
// "Write Error").
void PngWrite(png_structp png, png_bytep data, png_size_t length)
{
    PngWriteTarget* target = static_cast<PngWriteTarget*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, target->file) != length)
    {
        target->reason = std::strerror(errno);
        png_error(png, "write failed");
    }
}

void PngFlush(png_structp png)
{
    PngWriteTarget* target = static_cast<PngWriteTarget*>(png_get_io_ptr(png));
    if (std::fflush(target->file) != 0)
    {
        target->reason = std::strerror(errno);
        png_error(png, "write failed");
    }
}

// Encodes the picture into target's open file; false with target->reason set when libpng or a write
// fails. The target lives outside this frame, so what the callbacks put into it survives the long jump.
bool EncodePng(PngWriteTarget* target, int width, int height, const std::vector<unsigned char>& topFirst)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, target, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info)
    {
        png_destroy_write_struct(&png, nullptr);
        target->reason = "out of memory";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(topFirst.data() + static_cast<std::size_t>(y) * width * 4);
    volatile bool ok = false; // survives libpng's long jump
    if (setjmp(png_jmpbuf(png)) == 0)
    {
        png_set_write_fn(png, target, PngWrite, PngFlush);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return ok;
}

// Writes the picture to path whole, or says why not in one line and leaves no partial file behind.
bool WritePng(const char* path, int width, int height, const std::vector<unsigned char>& topFirst)
{
    PngWriteTarget target{std::fopen(path, "wb"), ""};
    if (!target.file)
    {
        std::fprintf(stderr, "%s: cannot write the capture: %s\n", path, std::strerror(errno));
        return false;
    }
    bool ok = EncodePng(&target, width, height, topFirst);
    if (std::fclose(target.file) != 0 && ok)
    {
        target.reason = std::strerror(errno);
        ok = false;
    }
    if (!ok)
    {
        std::fprintf(stderr, "%s: cannot write the capture: %s\n", path, target.reason.c_str());
        std::remove(path);
    }
    return ok;
}
} // namespace

void QXTestHooksInit()
{
    QXInputUseScript(nullptr);
    const char* script = std::getenv("QX_INPUT_SCRIPT");
    if (script && *script)
    {
        std::string message;
        if (!QXInputScriptLoad(script, &sScript, &message))
            Refuse("QX_INPUT_SCRIPT: " + message);
        QXInputUseScript(&sScript);
    }

    const char* fixed = std::getenv("QX_FIXED_FRAME_TIME");
    if (fixed && *fixed && std::strcmp(fixed, "0") != 0 && std::strcmp(fixed, "1") != 0)
        Refuse("QX_FIXED_FRAME_TIME: " + Quoted(fixed) + " is neither 0 (off) nor 1 (on)");
    QXFrameRateControllerSetFixedFrameTime(fixed && std::strcmp(fixed, "1") == 0);

    // A limit that is not understood must not mean "no limit": a headless run would never end.
    sMaxFrames = -1;
    const char* maxFrames = std::getenv("QX_MAX_FRAMES");
    if (maxFrames && *maxFrames)
    {
        sMaxFrames = ParseCount(maxFrames);
        if (sMaxFrames < 0)
            Refuse("QX_MAX_FRAMES: " + Quoted(maxFrames) + " is not a frame count (digits only, 0 or more)");
    }

    // The trace is opened for writing (truncated): naming the script would destroy it.
    const char* trace = std::getenv("QX_TRACE");
    if (script && *script && trace && *trace && SameFile(script, trace))
        Refuse("QX_TRACE: " + Quoted(trace) + " is the input script; the trace would overwrite it");

    sCaptureDir.clear();
    sCaptureFrames.clear();
    const char* dir = std::getenv("QX_CAPTURE_DIR");
    const char* frames = std::getenv("QX_CAPTURE_FRAMES");
    if ((dir && *dir) != (frames && *frames))
        std::fprintf(stderr, "%s is set without %s: no frame is captured\n",
                     dir && *dir ? "QX_CAPTURE_DIR" : "QX_CAPTURE_FRAMES",
                     dir && *dir ? "QX_CAPTURE_FRAMES" : "QX_CAPTURE_DIR");
    if (dir && *dir && frames && *frames)
    {
        ReadCaptureFrames(frames);
        PrepareCaptureDir(dir);
        sCaptureDir = dir;
    }
    sFrame = -1;
    sWriteFailed = false;
}

bool QXTestHooksAnySet()
{
    for (const char* name : {"QX_INPUT_SCRIPT", "QX_FIXED_FRAME_TIME", "QX_MAX_FRAMES", "QX_CAPTURE_DIR",
                             "QX_CAPTURE_FRAMES", "QX_TRACE"})
    {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

void QXTestHookFrameStart()
{
    ++sFrame;
}

std::int64_t QXTestHookFrame()
{
    return sFrame;
}

void QXTestHookBeforeSwap()
{
    if (sCaptureDir.empty() || sCaptureFrames.count(sFrame) == 0)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06lld.png", static_cast<long long>(sFrame));
    if (!QXTestCaptureBackBuffer((sCaptureDir + name).c_str()))
        QXTestHookWriteFailed();
}

void QXTestHookFrameEnd()
{
    if (sMaxFrames >= 0 && sFrame + 1 >= sMaxFrames)
        gQXWindowExists = 0;
}

void QXTestHookWriteFailed()
{
    sWriteFailed = true;
    gQXWindowExists = 0;
}

bool QXTestHookWriteHasFailed()
{
    return sWriteFailed;
}

void QXTestHookWindowShown()
{
    if (sMaxFrames == 0)
        gQXWindowExists = 0;
}

bool QXTestCaptureBackBuffer(const char* path)
{
    int width = 0, height = 0;
    if (gQXWindowHandle)
        SDL_GL_GetDrawableSize(gQXWindowHandle, &width, &height);
    if (width <= 0 || height <= 0)
    {
        std::fprintf(stderr, "%s: cannot capture: no drawable\n", path);
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> bottomFirst(rowBytes * static_cast<std::size_t>(height));
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);

    std::vector<unsigned char> topFirst(bottomFirst.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(topFirst.data() + static_cast<std::size_t>(y) * rowBytes,
                    bottomFirst.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes, rowBytes);
    // The screen shows colour only: blending leaves partial alpha in the back buffer, which would make the
    // saved picture look washed out in a viewer. Save what the player sees, fully opaque.
    for (std::size_t i = 3; i < topFirst.size(); i += 4)
        topFirst[i] = 255;
    return WritePng(path, width, height, topFirst);
}
