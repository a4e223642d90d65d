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

void ReadCaptureFrames(const char* list)
{
    std::string all = list;
    std::size_t start = 0;
    for (;;)
    {
        std::size_t comma = all.find(',', start);
        std::string item = all.substr(start, comma - start);
        std::int64_t frame = ParseCount(item);
        if (frame >= 0)
            sCaptureFrames.insert(frame);
        else
            std::fprintf(stderr, "QX_CAPTURE_FRAMES: \"%s\" is not a frame number; ignored\n", item.c_str());
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

// libpng reports errors through a long jump; this keeps its message for the one console line.
void PngError(png_structp png, png_const_charp message)
{
    std::fprintf(stderr, "%s: PNG write failed: %s\n", static_cast<const char*>(png_get_error_ptr(png)),
                 message);
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

bool WritePng(const char* path, int width, int height, const std::vector<unsigned char>& topFirst)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
    {
        std::fprintf(stderr, "%s: cannot write the capture: %s\n", path, std::strerror(errno));
        return false;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, const_cast<char*>(path), PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info)
    {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        std::fprintf(stderr, "%s: cannot write the capture: out of memory\n", path);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(topFirst.data() + static_cast<std::size_t>(y) * width * 4);
    volatile bool ok = false; // survives libpng's long jump
    if (setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0 && ok)
    {
        std::fprintf(stderr, "%s: cannot write the capture: %s\n", path, std::strerror(errno));
        ok = false;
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
        {
            std::fprintf(stderr, "QX_INPUT_SCRIPT: %s\n", message.c_str());
            std::exit(2);
        }
        QXInputUseScript(&sScript);
    }

    const char* fixed = std::getenv("QX_FIXED_FRAME_TIME");
    QXFrameRateControllerSetFixedFrameTime(fixed && std::strcmp(fixed, "1") == 0);

    // A limit that is not understood must not mean "no limit": a headless run would never end.
    sMaxFrames = -1;
    const char* maxFrames = std::getenv("QX_MAX_FRAMES");
    if (maxFrames && *maxFrames)
    {
        sMaxFrames = ParseCount(maxFrames);
        if (sMaxFrames < 0)
        {
            std::fprintf(stderr, "QX_MAX_FRAMES: \"%s\" is not a frame count (digits only, 0 or more)\n",
                         QXSysPrintable(maxFrames).c_str());
            std::exit(2);
        }
    }

    // The trace is opened for writing (truncated): naming the script would destroy it.
    const char* trace = std::getenv("QX_TRACE");
    if (script && *script && trace && *trace && SameFile(script, trace))
    {
        std::fprintf(stderr, "QX_TRACE: \"%s\" is the input script; the trace would overwrite it\n",
                     QXSysPrintable(trace).c_str());
        std::exit(2);
    }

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
        sCaptureDir = dir;
        ReadCaptureFrames(frames);
        std::error_code error;
        std::filesystem::create_directories(sCaptureDir, error);
    }
    sFrame = -1;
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
    QXTestCaptureBackBuffer((sCaptureDir + name).c_str());
}

void QXTestHookFrameEnd()
{
    if (sMaxFrames >= 0 && sFrame + 1 >= sMaxFrames)
        gQXWindowExists = 0;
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
