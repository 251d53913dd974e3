#pragma once
// Making pictures from sprite files for the renderer: SDL_image's
// rasterising (bitmaps, and vector pictures the game's own reader does not
// take, see SvgPicture), what a picture turns out to be, and the threads
// that do the work.
#include <SDL.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/Widgets.h"
#include "platform/sdl/AddonLibraries.h"

namespace slidecoop::platform::sdl {

// Starts a thread, when the platform has threads and the system gives one.
template <class F>
bool StartThread(std::thread& thread, F&& f) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    try {
        thread = std::thread(std::forward<F>(f));
        return true;
    } catch (const std::system_error&) {
    }
#else
    (void)thread;
    (void)f;
#endif
    return false;
}

// Start the threads errands run on, and those pictures are made on, unless
// they are running. A thread cannot start while a library is being loaded
// (the loader holds a lock every new thread needs), so a program starts them
// before its libraries load: the errand threads first thing in main, the
// picture threads first thing on the loading thread.
void StartErrandThreads();
void StartPictureThreads();

// Runs f(0) ... f(n - 1) on the rasterising threads and the calling one;
// returns when all are done.
void ParallelFor(int n, const std::function<void(int)>& f);

// One piece of work on a thread kept for such errands (the next frame's
// pictures made ahead, a new surface's pixels touched for the first time).
class Errand {
public:
    Errand() = default;
    ~Errand() { Wait(); }
    Errand(const Errand&) = delete;
    Errand& operator=(const Errand&) = delete;

    // Hands the work to a thread and returns at once; false, with nothing
    // done, when the platform or the system has no thread for it. One piece
    // of work at a time: waits for the last one first.
    bool Run(std::function<void()> work);
    // Returns once the work handed over is done (at once when there is none).
    void Wait();
    bool running() const { return m_state != nullptr; }

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// A picture from its file's bytes: an SVG rasterised to fit width x height, a bitmap as it is.
SDL_Surface* RasteriseBytes(const ImageApi& image, const std::string& bytes, bool svg, int width, int height);

// True when no pixel of the picture lets anything below show through.
bool Opaque(SDL_Surface* surface);
// True when every row of the picture is of one colour (a vertical gradient).
bool PlainRows(SDL_Surface* surface);
// The one colour of a picture whose pixels are all the same (a veil), if so.
std::optional<Color> FlatColor(SDL_Surface* surface);

}  // namespace slidecoop::platform::sdl
