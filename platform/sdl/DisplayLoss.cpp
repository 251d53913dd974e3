#include "platform/sdl/DisplayLoss.h"

#ifdef SLIDECOOP_X11
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <utility>
#endif

namespace slidecoop::platform::sdl {

#ifdef SLIDECOOP_X11
namespace {

std::function<void()>& LastWords() {
    static std::function<void()> words;
    return words;
}

}  // namespace

void WhenDisplayIsLost(SDL_Window* window, std::function<void()> lastWords) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    LastWords() = std::move(lastWords);
    XSetIOErrorHandler([](Display*) -> int {
        if (auto words = std::exchange(LastWords(), nullptr)) words();
        // Nothing of the window system can be used any more, nor torn down:
        // the process ends here, without the destructors.
        ::_exit(1);
    });
}
#else
void WhenDisplayIsLost(SDL_Window*, std::function<void()>) {}
#endif

}  // namespace slidecoop::platform::sdl
