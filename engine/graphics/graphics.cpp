#include "engine/graphics/graphics.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture.h"
#include "engine/system/gl_context.h"
#include "engine/system/system.h"
#include "engine/system/test_hooks.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <termios.h>
#include <unistd.h>

static int sWindowWidth = 0;
static int sWindowHeight = 0;
static void* sContext = nullptr;
static unsigned int sRenderMode = 0;
static bool sClearPending = false;
static bool sDarkening = false;

// "int QXGfxInit(int, int)" -> "QXGfxInit", "void Shader::Destroy()" -> "Shader::Destroy".
static std::string QualifiedName(const char* signature)
{
    std::string name = signature ? signature : "";
    std::string::size_type paren = name.find('(');
    if (paren != std::string::npos)
        name.erase(paren);
    std::string::size_type space = name.rfind(' ');
    if (space != std::string::npos)
        name.erase(0, space + 1);
    while (!name.empty() && (name.front() == '*' || name.front() == '&'))
        name.erase(0, 1);
    return name;
}

void FatalStop()
{
    std::fflush(stdout);
    // Only a person at a terminal can press the key; under CI or a pipe this must never wait.
    if (isatty(STDIN_FILENO))
    {
        termios saved{};
        if (tcgetattr(STDIN_FILENO, &saved) == 0)
        {
            termios raw = saved;
            raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            tcsetattr(STDIN_FILENO, TCSANOW, &raw);
            char key = 0;
            ssize_t got = read(STDIN_FILENO, &key, 1);
            (void)got;
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        }
    }
    std::exit(1);
}

void QXGfxCheckGLError(int line, const char* function, const char* file)
{
    int count = 0;
    for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError())
    {
        std::printf("CHECK_GL_ERROR:\nLine: %d\nFunc: %s\nFile: %s\n", line, QualifiedName(function).c_str(),
                    file);
        std::printf("Code: 0x%.8x\n", code);
        std::printf("Mesg: \n");
        ++count;
    }
    if (count > 0)
        FatalStop();
}

void QXGfxHalt(int line, const char* function, const char* file, const char* mesg)
{
    std::printf("HALT:\nLine: %d\nFunc: %s\nFile: %s\n", line, QualifiedName(function).c_str(), file);
    std::printf("Mesg: %s", mesg ? mesg : "");
    std::printf("\n");
    FatalStop();
}

// Debian's GLEW is built for GLX: on an EGL context glewInit loads the GL entry points and then reports
// that it found no GLX display. That context is usable when it offers OpenGL 2.0.
static bool GlewUsable(GLenum result)
{
    if (result == GLEW_OK)
        return true;
    if (result != GLEW_ERROR_NO_GLX_DISPLAY)
        return false;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::atoi(version) >= 2;
}

int QXGfxInit(int width, int height)
{
    sWindowWidth = width;
    sWindowHeight = height;
    std::printf("Graphics: OpenGL\n");

    if (!gQXWindowHandle)
        return 0;
    sContext = QXSysGLContextCreate(gQXWindowHandle);
    if (!sContext)
        return 0;

    glewExperimental = GL_TRUE;
    if (!GlewUsable(glewInit()))
        QX_HALT("fail to initialize GLEW!!");
    if (!GLEW_VERSION_2_0)
        QX_HALT("OpenGL 2.0 is not supported!!");

    ComputeWinMinMax();
    Shader::Create();
    QXGfxSetRenderMode(1);
    QXGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
    QXGfxSetTransparency(1.0f);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    CHECK_GL_ERROR();
    return 1;
}

void QXGfxExit()
{
    Shader::Destroy();
    if (sContext)
    {
        QXSysGLContextDelete(sContext);
        sContext = nullptr;
    }
}

void QXGfxStart()
{
    sClearPending = true;
    QXGfxMeshForgetArrays();
    QXGfxShaderForgetUse();
    glViewport(0, 0, sWindowWidth, sWindowHeight);
}

void QXGfxClearPending()
{
    if (!sClearPending)
        return;
    sClearPending = false;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void QXGfxDropPendingClear()
{
    sClearPending = false;
}

void QXGfxEnd()
{
    QXGfxClearPending();
    CHECK_GL_ERROR();
    QXGfxSetRenderMode(0);
    CHECK_GL_ERROR();
    glFinish();
    QXTestHookBeforeSwap();
    QXSysGLSwap(gQXWindowHandle);
}

namespace
{
// Clip planes in force since the last QXGfxClipToBox, in world space as given to GL, each with the value
// below which a point lies more than a world unit on its cut side (for QXGfxClipExcludes).
struct ClipPlane
{
    double a, b, d;
    double cutBelow;
};
// GL 2.0 promises 6 clip planes; no box uses more than 8.
constexpr int kMaxClipPlanes = 8;
int sClipPlanes = 0;
ClipPlane sPlanes[kMaxClipPlanes] = {};
} // namespace

void QXGfxClipToBox(float ox, float oy, float ax, float ay, float x0, float y0, float x1, float y1,
                    const float (*edges)[3], int edgeCount)
{
    // Each plane keeps the side where a*x + b*y + d >= 0. GL stores a plane through the inverse of the
    // fixed-function model-view matrix of the moment; with the identity it stays in the world space in
    // which the programs give gl_ClipVertex.
    const double along = static_cast<double>(ax) * ox + static_cast<double>(ay) * oy;
    const double across = static_cast<double>(-ay) * ox + static_cast<double>(ax) * oy;
    GLint available = 6;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &available);
    const int count = 4 + std::max(0, std::min(edges ? edgeCount : 0, std::min(available, kMaxClipPlanes) - 4));
    GLdouble planes[kMaxClipPlanes][4] = {
        {ax, ay, 0.0, -along - x0},
        {-ax, -ay, 0.0, along + x1},
        {-ay, ax, 0.0, -across - y0},
        {ay, -ax, 0.0, across + y1},
    };
    for (int i = 4; i < count; ++i)
    {
        // a * along + b * across + c, with along and across measured from the origin.
        const double a = edges[i - 4][0], b = edges[i - 4][1], c = edges[i - 4][2];
        const double px = a * ax - b * ay, py = a * ay + b * ax;
        planes[i][0] = px;
        planes[i][1] = py;
        planes[i][2] = 0.0;
        planes[i][3] = c - px * ox - py * oy;
    }
    if (x0 >= x1 || y0 >= y1)
    {
        // Nothing passes 0 >= 1.
        for (GLdouble* plane : planes)
        {
            plane[0] = plane[1] = plane[2] = 0.0;
            plane[3] = -1.0;
        }
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (int i = 0; i < count; ++i)
    {
        // A plane 0 >= 1 has no normal and keeps nothing.
        const double length = std::sqrt(planes[i][0] * planes[i][0] + planes[i][1] * planes[i][1]);
        sPlanes[i] = {planes[i][0], planes[i][1], planes[i][3], -length};
        glClipPlane(GL_CLIP_PLANE0 + i, planes[i]);
        glEnable(GL_CLIP_PLANE0 + i);
    }
    for (int i = count; i < sClipPlanes; ++i)
        glDisable(GL_CLIP_PLANE0 + i);
    sClipPlanes = count;
    glPopMatrix();
}

void QXGfxClipOff()
{
    for (int i = 0; i < sClipPlanes; ++i)
        glDisable(GL_CLIP_PLANE0 + i);
    sClipPlanes = 0;
}

bool QXGfxClipInForce()
{
    return sClipPlanes > 0;
}

bool QXGfxClipExcludes(float x0, float y0, float x1, float y1)
{
    // The rectangle is cut away whole when its corner furthest to the kept side of a plane is not kept.
    // A corner within a unit of the plane counts as kept: GL's clipper works in single precision.
    for (int i = 0; i < sClipPlanes; ++i)
    {
        const ClipPlane& p = sPlanes[i];
        const double x = p.a > 0.0 ? std::max(x0, x1) : std::min(x0, x1);
        const double y = p.b > 0.0 ? std::max(y0, y1) : std::min(y0, y1);
        if (p.a * x + p.b * y + p.d < p.cutBelow)
            return true;
    }
    return false;
}

int QXGetWindowWidth()
{
    return sWindowWidth;
}

int QXGetWindowHeight()
{
    return sWindowHeight;
}

void QXGfxSetBackgroundColor(float red, float green, float blue)
{
    // A pending clear is the colour of the moment the frame began.
    QXGfxClearPending();
    glClearColor(red, green, blue, 1.0f);
}

// Puts the program of the mode in use, as a switch to it does, also when the mode is current already.
static void UseProgramOf(unsigned int mode)
{
    QXGfxShaderUse(QXGfxShaderProgram(mode));
    sRenderMode = mode;
    if (mode != 0)
        SetProjectionAndViewMatrices();
}

void QXGfxSetRenderMode(unsigned int mode)
{
    if (mode > 2 || mode == sRenderMode)
        return;
    UseProgramOf(mode);
}

unsigned int QXGfxGetRenderMode()
{
    return sRenderMode;
}

void QXGfxSetBlendMode(unsigned int mode)
{
    switch (mode)
    {
    case 0:
        glDisable(GL_BLEND);
        break;
    case 1:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case 2:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    default:
        break;
    }
}

// GL is asked to ignore writes to location -1, but with program 0 in use it reports
// GL_INVALID_OPERATION instead, which the next CHECK_GL_ERROR would turn into a fatal stop: the writes
// below leave out program 0 and names the program lacks.
void QXGfxSetUniform1i(const char* name, int value)
{
    QXGfxShaderWriteUniformInt(Shader::GetCurrentProgram(), name, value);
}

void QXGfxSetUniform1f(const char* name, float value)
{
    QXGfxShaderWriteUniform(Shader::GetCurrentProgram(), name, &value, 1);
}

void QXGfxSetUniform2f(const char* name, float x, float y)
{
    const float values[2] = {x, y};
    QXGfxShaderWriteUniform(Shader::GetCurrentProgram(), name, values, 2);
}

void QXGfxSetUniform3f(const char* name, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    QXGfxShaderWriteUniform(Shader::GetCurrentProgram(), name, values, 3);
}

void QXGfxSetUniform4f(const char* name, float x, float y, float z, float w)
{
    const float values[4] = {x, y, z, w};
    QXGfxShaderWriteUniform(Shader::GetCurrentProgram(), name, values, 4);
}

void QXGfxSetTransparency(float alpha)
{
    QXGfxSetUniform1f("uTransparencyValue", alpha);
}

void QXGfxSetBlendColor(float red, float green, float blue, float alpha)
{
    QXGfxSetUniform4f("uBlendColor", red, green, blue, alpha);
    CHECK_GL_ERROR();
}

void QXGfxSetTintColor(float red, float green, float blue, float alpha)
{
    QXGfxSetUniform4f("uTintColor", red, green, blue, alpha);
}

bool QXGfxDarkenByMask(const QXGfxTexture* mask, float offsetU, float offsetV, const float uRow[3],
                       const float vRow[3])
{
    if (!mask || !mask->pTexName || *mask->pTexName == 0 || !mask->black)
        return false;
    const unsigned int mode = sRenderMode;
    sDarkening = true;
    QXGfxShaderSelectDarkened(true);
    // The darkened program takes the mask's uniforms while it is in use.
    UseProgramOf(2);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, *mask->pTexName);
    glActiveTexture(GL_TEXTURE0);
    QXGfxSetUniform1i("uMask", 1);
    // The offsets go into the rows' constants: the vertex stage gives each fragment its coordinate whole.
    QXGfxSetUniform3f("uMaskU", uRow[0], uRow[1], uRow[2] + QXGfxTextureReduceOffset(offsetU));
    QXGfxSetUniform3f("uMaskV", vRow[0], vRow[1], vRow[2] + QXGfxTextureReduceOffset(offsetV));
    if (mode != 2)
        UseProgramOf(mode);
    CHECK_GL_ERROR();
    return true;
}

void QXGfxDarkenOff()
{
    if (!sDarkening)
        return;
    sDarkening = false;
    QXGfxShaderSelectDarkened(false);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    if (sRenderMode == 2)
        UseProgramOf(2);
}

bool QXGfxDarkenInForce()
{
    return sDarkening;
}

float QXGfxGetWinMinX()
{
    return gQXWinMinX;
}

float QXGfxGetWinMaxX()
{
    return gQXWinMaxX;
}

float QXGfxGetWinMinY()
{
    return gQXWinMinY;
}

float QXGfxGetWinMaxY()
{
    return gQXWinMaxY;
}
