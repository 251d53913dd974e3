#include <cstdlib>

// The desktop tests run without a window or a sound card, however they are
// started (ctest, the program alone, a debugger).
static const bool kHeadlessDrivers = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
