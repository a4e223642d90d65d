#include "engine/system/gl_context.h"

#include <SDL.h>

// No depth or stencil buffer: nothing is depth-tested or stencilled, and llvmpipe would clear and carry
// both for every frame.
void QXSysGLContextPrepare()
{
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}

void* QXSysGLContextCreate(SDL_Window* window)
{
    if (!window)
        return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        return nullptr;
    SDL_GL_MakeCurrent(window, context);
    // The frame-rate controller alone paces frames; a driver that insists on vsync is not an error.
    SDL_GL_SetSwapInterval(0);
    return context;
}

void QXSysGLContextDelete(void* context)
{
    if (context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void QXSysGLSwap(SDL_Window* window)
{
    if (window)
        SDL_GL_SwapWindow(window);
}
