#include "platform/sdl/DisplayLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <utility>

#ifdef SLIDECOOP_X11
#include <X11/Xlib.h>
#endif

namespace slidecoop::platform::sdl {

namespace {

std::function<void()>& LastWords() {
    static std::function<void()> words;
    return words;
}

}  // namespace

void WhenDisplayIsLost(SDL_Window* window, std::function<void()> lastWords) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return;
#ifdef SLIDECOOP_X11
    if (info.subsystem != SDL_SYSWM_X11) return;
    LastWords() = std::move(lastWords);
    XSetIOErrorHandler([](Display*) -> int {
        if (auto words = std::exchange(LastWords(), nullptr)) words();
        // Nothing of the window system can be used any more, nor torn down:
        // the process ends here, without the destructors.
        ::_exit(1);
    });
#else
    (void)lastWords;
#endif
}

}  // namespace slidecoop::platform::sdl
