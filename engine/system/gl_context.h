// OpenGL context on the one window: the platform half of the graphics start-up and frame end.
// Depends on SDL2. The window must have been created after QXSysGLContextPrepare.
#pragma once

struct SDL_Window;

/// Sets the context attributes (double-buffered, 8-bit RGBA, no depth or stencil buffer, compatibility profile,
/// version 2.0 or later). Call before the window is created.
void QXSysGLContextPrepare();

/// Creates an OpenGL context on the window and makes it current; swap interval 0 (a refusal is no error).
/// Returns null on failure. The caller releases it with QXSysGLContextDelete.
void* QXSysGLContextCreate(SDL_Window* window);

/// Deletes a context made by QXSysGLContextCreate; null is ignored.
void QXSysGLContextDelete(void* context);

/// Presents the back buffer of the window.
void QXSysGLSwap(SDL_Window* window);
