// Quorvix graphics core: the OpenGL context on the window, the two shader programs through which
// everything is drawn (colour and texture), the render state the rest of the layer reads (render mode,
// blend mode, the transparency, blend-colour and tint uniforms), the frame bracket and the layer's two
// fatal stops, CHECK_GL_ERROR and QX_HALT. Depends on GLEW/OpenGL, the system layer's window
// (gQXWindowHandle) and its GL context helpers; the camera and world window live in camera.h.
//
// Render modes: 0 none (program 0, uniform writes and draws show nothing), 1 colour program, 2 texture
// program. Uniforms are per program: every setter writes only into the program of the current mode, and
// leaves out a write that would not change the value the layer last wrote there (shader.h). While a
// darkness mask is in force (QXGfxDarkenByMask),
// mode 2 stands for the texture program's darkened form, a program with uniforms of its own.
// Single-threaded, on the thread that holds the context.
#pragma once

struct QXGfxTexture;

/// Source file named by the fatal blocks of this layer.
#define QX_GFX_SOURCE_FILE "..\\..\\src\\QXGraphics"

/// Prints every pending GL error as a "CHECK_GL_ERROR:" block naming this line and function; when at
/// least one was printed, FatalStop (exit status 1).
#define CHECK_GL_ERROR() QXGfxCheckGLError(__LINE__, __PRETTY_FUNCTION__, QX_GFX_SOURCE_FILE)

/// Prints the "HALT:" block naming this line and function, then "Mesg: " mesg, then FatalStop.
#define QX_HALT(mesg) QXGfxHalt(__LINE__, __PRETTY_FUNCTION__, QX_GFX_SOURCE_FILE, mesg)

/// Reads glGetError until it returns 0, printing one block per error; FatalStop if any was printed.
/// function may be a full signature ("void Shader::Destroy()"): only its qualified name is printed.
void QXGfxCheckGLError(int line, const char* function, const char* file);

/// Prints the HALT block with the message line "Mesg: <mesg>", then FatalStop. Never returns.
[[noreturn]] void QXGfxHalt(int line, const char* function, const char* file, const char* mesg);

/// Waits for one key press (no echo, unbuffered) only when stdin is a terminal, then exits with status 1.
[[noreturn]] void FatalStop();

/// Start-up: context on gQXWindowHandle, GLEW, OpenGL 2.0 check, world window, shader programs, render
/// mode 1 with tint (1, 1, 1, 1) and transparency 1, clear colour white. Width and height in client
/// pixels. Returns 1, or 0 when there is no window or no context (GLEW or GL 2.0 failures halt).
int QXGfxInit(int width, int height);

/// Empties the mesh staging buffer (staged count 0); defined with the meshes.
void QXGfxReset();

/// Shut-down: Shader::Destroy, then deletes the context. Safe to call when start-up failed.
void QXGfxExit();

/// Frame start: viewport (0, 0) by the stored width and height, and the clear of colour and depth made
/// pending: the frame's first draw clears first (QXGfxClearPending), unless a picture that covers the
/// whole window opaquely drops it (QXGfxDropPendingClear); a frame that draws nothing is cleared at its end.
/// The vertex arrays enabled and the program in use are set anew by the frame's first draw
/// (QXGfxMeshForgetArrays, mesh.h; QXGfxShaderForgetUse, shader.h).
void QXGfxStart();

/// Clears colour and depth now when the frame's clear is still pending. Every draw of the layer calls it;
/// code that draws with GL calls of its own, or reads the frame back, calls it first.
void QXGfxClearPending();

/// Leaves out the frame's pending clear: for a caller about to draw, without blending and at full opacity,
/// a picture that covers every pixel of the window, under which the clear could never show.
void QXGfxDropPendingClear();

/// Frame end: the clear if still pending, error check, render mode 0 (program 0), error check, glFinish,
/// the before-swap test hook, buffer swap.
void QXGfxEnd();

/// Window width given to QXGfxInit, client pixels (the design size, not the full-screen size).
int QXGetWindowWidth();
/// Window height given to QXGfxInit, client pixels.
int QXGetWindowHeight();

/// glClearColor(red, green, blue, 1); channels 0..1.
void QXGfxSetBackgroundColor(float red, float green, float blue);

/// 0 none, 1 colour, 2 texture; switching to 1 or 2 uploads projection and view into that program
/// (whatever it last held).
/// The mode already current, or any other value, changes nothing.
void QXGfxSetRenderMode(unsigned int mode);

/// The current render mode, 0..2.
unsigned int QXGfxGetRenderMode();

/// 0 no blending, 1 alpha blending, 2 additive; any other value changes nothing.
void QXGfxSetBlendMode(unsigned int mode);

/// uTransparencyValue of the current program: multiplies alpha only.
void QXGfxSetTransparency(float alpha);

/// uBlendColor of the current program (alpha = weight replacing the source RGB), then CHECK_GL_ERROR.
void QXGfxSetBlendColor(float red, float green, float blue, float alpha);

/// uTintColor of the current program: multiplies all four channels.
void QXGfxSetTintColor(float red, float green, float blue, float alpha);

/// Uniform writes by name into the program of the current render mode; a write of the value the layer
/// last wrote into that uniform is left out. Nothing is written in render mode 0 or for a name the
/// program lacks (location -1).
void QXGfxSetUniform1i(const char* name, int value);
void QXGfxSetUniform1f(const char* name, float value);
void QXGfxSetUniform2f(const char* name, float x, float y);
void QXGfxSetUniform3f(const char* name, float x, float y, float z);
void QXGfxSetUniform4f(const char* name, float x, float y, float z, float w);

/// Limits the following draws of both programs to a rectangle of world space (four GL clip planes on the
/// programs' gl_ClipVertex, which is the world position): x0 to x1 along the unit axis (ax, ay) and y0 to
/// y1 along (-ay, ax), measured from the world point (ox, oy); world units. A rectangle with x0 >= x1 or
/// y0 >= y1 lets nothing through. edges (edgeCount of them, may be null) cut it further: half-planes
/// a * x + b * y + c >= 0 in the same measures; those beyond the clip planes GL has are left out, which
/// only lets more through. Stays in force, across frames too, until QXGfxClipOff.
void QXGfxClipToBox(float ox, float oy, float ax, float ay, float x0, float y0, float x1, float y1,
                    const float (*edges)[3] = nullptr, int edgeCount = 0);

/// Ends the limit of QXGfxClipToBox; nothing to do when none is in force.
void QXGfxClipOff();

/// Whether a limit of QXGfxClipToBox is in force.
bool QXGfxClipInForce();

/// Whether the world-space rectangle x0..x1 by y0..y1 lies wholly, by more than a world unit, on the cut
/// side of one of the clip planes in force, so that a draw inside it could not show a pixel. False while
/// no limit is in force.
bool QXGfxClipExcludes(float x0, float y0, float x1, float y1);

/// Darkens the following draws of the texture program (render mode 2), until QXGfxDarkenOff, as a black
/// mask drawn over them afterwards with alpha blending would: each fragment's colour is multiplied by 1
/// minus the mask's alpha at that world point, its alpha kept. As the blend is linear, over the black clear
/// the picture is the one the mask's own pass would leave, up to rounding, without that pass. The mask is
/// sampled on texture unit 1 at u = uRow[0] * x + uRow[1] * y + uRow[2], v = vRow[0] * x + vRow[1] * y +
/// vRow[2] of the world point (x, y), plus the offsets brought to 1.0 or below as QXGfxTextureSet's are;
/// a coordinate past 1.0 is wrapped by the mask texture's repeat. The render mode stays as it was. Returns
/// false and changes nothing when the mask cannot darken so: null, without an image, or with a texel that
/// is not black (it would lighten too).
bool QXGfxDarkenByMask(const QXGfxTexture* mask, float offsetU, float offsetV, const float uRow[3],
                       const float vRow[3]);

/// Ends the darkening of QXGfxDarkenByMask; nothing to do when none is in force.
void QXGfxDarkenOff();

/// Whether the darkening of QXGfxDarkenByMask is in force.
bool QXGfxDarkenInForce();

/// World-window bounds (world units), as in gQXWinMinX etc. of camera.h.
float QXGfxGetWinMinX();
float QXGfxGetWinMaxX();
float QXGfxGetWinMinY();
float QXGfxGetWinMaxY();

/// The two shader programs, indexed by render mode (slot 0 is no program).
class Shader
{
  public:
    /// Builds the colour program (slot 1), then the texture program (slot 2). Start-up only.
    static void Create();
    /// Deletes both programs and their shaders (CHECK_GL_ERROR per program); render mode 0.
    static void Destroy();
    /// Location of a uniform in the program of the current render mode (found once per program for the
    /// layer's own uniforms); -1 in render mode 0.
    static int GetUniformLocation(const char* name);
    /// Location of a vertex attribute in the program of the current render mode; -1 in render mode 0.
    static int GetAttribLocation(const char* name);
    /// GL name of the program of the current render mode; 0 in render mode 0.
    static unsigned int GetCurrentProgram();
};
