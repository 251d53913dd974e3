#pragma once
// The end of the display connection (the X server gone): Xlib ends the
// process from inside whatever call noticed it. Before it does, the game's
// last words run: the scene hears the quit and the settings are saved.
#include <functional>

struct SDL_Window;

namespace slidecoop::platform::sdl {

// For a window on X11, `lastWords` runs once when the connection is lost,
// and the process then ends with status 1. Elsewhere nothing changes.
void WhenDisplayIsLost(SDL_Window* window, std::function<void()> lastWords);

}  // namespace slidecoop::platform::sdl
