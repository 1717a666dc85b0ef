/*
 * SDL2, loaded when a host first needs it. The platform links no SDL: a program that only uses
 * files and the registry never maps it, and one that shows windows pays for it once, when its
 * host starts. The hosts call SDL through this table; the header gives the types only.
 */
#ifndef W32_DISPLAY_SDL_SDL_LIBRARY_H
#define W32_DISPLAY_SDL_SDL_LIBRARY_H

#include <SDL2/SDL.h>

#include <string>

#include "w32/host_library.h"

namespace w32::display::sdl {

#define W32_SDL_FUNCTIONS(X)            \
  X(SDL_SetHint)                        \
  X(SDL_InitSubSystem)                  \
  X(SDL_QuitSubSystem)                  \
  X(SDL_GetError)                       \
  X(SDL_GetCurrentVideoDriver)          \
  X(SDL_GetDesktopDisplayMode)          \
  X(SDL_GetDisplayBounds)               \
  X(SDL_CreateWindow)                   \
  X(SDL_DestroyWindow)                  \
  X(SDL_GetWindowID)                    \
  X(SDL_GetWindowFromID)                \
  X(SDL_SetWindowTitle)                 \
  X(SDL_SetWindowIcon)                  \
  X(SDL_SetWindowPosition)              \
  X(SDL_GetWindowPosition)              \
  X(SDL_SetWindowSize)                  \
  X(SDL_ShowWindow)                     \
  X(SDL_HideWindow)                     \
  X(SDL_RaiseWindow)                    \
  X(SDL_SetWindowModalFor)              \
  X(SDL_SetWindowFullscreen)            \
  X(SDL_GetWindowSurface)               \
  X(SDL_UpdateWindowSurface)            \
  X(SDL_UpdateWindowSurfaceRects)       \
  X(SDL_CreateRGBSurfaceWithFormatFrom) \
  X(SDL_CreateRGBSurfaceWithFormat)     \
  X(SDL_FreeSurface)                    \
  X(SDL_UpperBlit)                      \
  X(SDL_UpperBlitScaled)                \
  X(SDL_CreateRenderer)                 \
  X(SDL_DestroyRenderer)                \
  X(SDL_RenderSetLogicalSize)           \
  X(SDL_CreateTexture)                  \
  X(SDL_DestroyTexture)                 \
  X(SDL_UpdateTexture)                  \
  X(SDL_RenderClear)                    \
  X(SDL_RenderCopy)                     \
  X(SDL_RenderPresent)                  \
  X(SDL_PollEvent)                      \
  X(SDL_PushEvent)                      \
  X(SDL_WaitEventTimeout)               \
  X(SDL_Delay)                          \
  X(SDL_GetTicks64)                     \
  X(SDL_StartTextInput)                 \
  X(SDL_StopTextInput)                  \
  X(SDL_GetGlobalMouseState)            \
  X(SDL_CaptureMouse)

struct Library {
  W32_SDL_FUNCTIONS(W32_HOST_FUNCTION)
};

// The loaded library, or null when SDL2 is not installed (why in *error). Loaded once; it stays
// for the life of the process, as SDL's own back-ends do.
const Library* library(std::string* error = nullptr);

// Whether this process has loaded SDL2 (for the tests of the above).
bool loaded();

// Starts SDL's video for a host: our own signal handling stays in place, the last window
// closing is not a quit. False with the reason in *error.
bool init_video(const Library& sdl, std::string* error);

// Wakes a host waiting for SDL's events, from any thread (SDL lets any thread push an event);
// nothing when SDL is not loaded.
void wake_host();

}  // namespace w32::display::sdl

#endif
