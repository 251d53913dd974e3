#include "platform/sdl/Pictures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace slidecoop::platform::sdl {

namespace {

// SDL works out what the processor can do (and so how it aligns pixels and
// which of its blitters it takes) the first time it is asked, and not safely
// from two threads at once: a thread asking while another is half-way
// through gets a partial answer, and the pictures it makes are then blended
// a shade differently. It is asked once here, before any thread of ours runs.
void LearnTheProcessor() {
    static const bool learnt = (SDL_SIMDGetAlignment(), true);
    (void)learnt;
}

// Starts a thread that is kept until the process ends; false when there is
// none to be had.
template <class F>
bool StartKept(F&& f) {
    std::thread t;
    if (!StartThread(t, std::forward<F>(f))) return false;
    t.detach();
    return true;
}

// Threads that rasterise for the renderers, made at start (StartPictureThreads)
// or the first time there is work, and kept: a dozen threads started for every batch of new pictures
// would cost as much as some of the work.
class Workers {
public:
    static Workers& Shared() {
        // Never destroyed: its threads wait on it until the process ends.
        LearnTheProcessor();
        static Workers* shared = new Workers();
        return *shared;
    }

    // Runs f(0) ... f(n - 1) on the workers and the calling thread; returns
    // when all are done. One batch at a time.
    void Run(int n, const std::function<void(int)>& f) {
        std::lock_guard batch(m_batch);
        Grow(std::min(n, Wanted()) - 1);
        {
            std::lock_guard lock(m_mutex);
            m_work = &f;
            m_count = n;
            m_next = 0;
            m_done = 0;
            m_generation.fetch_add(1, std::memory_order_release);
        }
        m_wake.notify_all();
        Take();
        // The others may still be at their last item.
        while (m_done.load(std::memory_order_acquire) < n) std::this_thread::yield();
        {
            std::lock_guard lock(m_mutex);
            m_work = nullptr;  // nobody takes this batch up any more...
        }
        // ...and nobody is still in it when the next one resets the count.
        while (m_active.load(std::memory_order_acquire) > 0) std::this_thread::yield();
    }

    // Every thread a batch may use, started now.
    void Start() {
        std::lock_guard batch(m_batch);
        Grow(Wanted() - 1);
    }

private:
    static int Wanted() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
        // One core is left to the game's own thread, one to the labels.
        return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 3u, 34u)) - 2;
#else
        return 1;
#endif
    }
    void Grow(int helpers) {
        // Fewer threads than hoped: the others take the work.
        while (m_helpers < helpers && StartKept([this] { Serve(); })) ++m_helpers;
    }
    // Items of the current batch until there are none left.
    void Take() {
        const std::function<void(int)>* work;
        int count;
        {
            std::lock_guard lock(m_mutex);
            if (!m_work) return;
            work = m_work;
            count = m_count;
            m_active.fetch_add(1, std::memory_order_acq_rel);
        }
        for (int i; (i = m_next.fetch_add(1)) < count;) {
            (*work)(i);
            m_done.fetch_add(1, std::memory_order_release);
        }
        m_active.fetch_sub(1, std::memory_order_acq_rel);
    }
    void Serve() {
        unsigned long long seen = 0;
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_generation.load(std::memory_order_acquire) != seen; });
                seen = m_generation.load(std::memory_order_acquire);
            }
            Take();
        }
    }

    std::mutex m_batch;  // one batch at a time
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<unsigned long long> m_generation{0};
    const std::function<void(int)>* m_work = nullptr;
    int m_count = 0;
    std::atomic<int> m_next{0}, m_done{0};
    std::atomic<int> m_active{0};  // threads inside the current batch
    int m_helpers = 0;             // threads started (detached), under m_batch
};

}  // namespace

struct Errand::State {
    std::function<void()> work;
    bool done = false;
};

namespace {

// The threads errands run on: as many as have been wanted at once.
class ErrandThreads {
public:
    static ErrandThreads& Shared() {
        // Never destroyed: its threads wait on it until the process ends.
        LearnTheProcessor();
        static ErrandThreads* shared = new ErrandThreads();
        return *shared;
    }
    bool Run(const std::shared_ptr<Errand::State>& errand) {
        std::lock_guard lock(m_mutex);
        if (m_idle == 0 && !Grow(m_threads + 1)) return false;
        --m_idle;
        m_queue.push_back(errand);
        m_wake.notify_one();
        return true;
    }
    void Wait(const Errand::State& errand) {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [&] { return errand.done; });
    }
    void Start(int threads) {
        std::lock_guard lock(m_mutex);
        Grow(threads);
    }

private:
    // Under m_mutex.
    bool Grow(int threads) {
        for (; m_threads < threads; ++m_threads, ++m_idle)
            if (!StartKept([this] { Serve(); })) return false;
        return true;
    }
    void Serve() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return !m_queue.empty(); });
            auto errand = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            errand->work();
            errand->work = nullptr;
            lock.lock();
            errand->done = true;
            ++m_idle;
            m_finished.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    std::deque<std::shared_ptr<Errand::State>> m_queue;
    int m_threads = 0, m_idle = 0;
};

}  // namespace

void StartErrandThreads() {
    // The renderer's pictures made ahead, the picture surface cleared, one to spare.
    ErrandThreads::Shared().Start(3);
}

void StartPictureThreads() { Workers::Shared().Start(); }

void ParallelFor(int n, const std::function<void(int)>& f) {
    if (n > 0) Workers::Shared().Run(n, f);
}

bool Errand::Run(std::function<void()> work) {
    Wait();
    auto state = std::make_shared<State>();
    state->work = std::move(work);
    if (!ErrandThreads::Shared().Run(state)) return false;
    m_state = std::move(state);
    return true;
}

void Errand::Wait() {
    if (!m_state) return;
    ErrandThreads::Shared().Wait(*m_state);
    m_state.reset();
}

SDL_Surface* RasteriseBytes(const ImageApi& image, const std::string& bytes, bool svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = svg ? image.LoadSizedSVG_RW(rw, width, height) : image.Load_RW(rw, 0);
    SDL_RWclose(rw);
    return surface;
}

bool Opaque(SDL_Surface* surface) {
    const SDL_PixelFormat& f = *surface->format;
    if (!f.Amask) return true;
    // Rasterised sprites are 32-bit; anything else is simply blended.
    if (f.BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    for (int y = 0; opaque && y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; opaque && x < surface->w; ++x) opaque = (row[x] & f.Amask) == f.Amask;
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

bool PlainRows(SDL_Surface* surface) {
    if (surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return false;
    bool plain = true;
    for (int y = 0; plain && y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 1; plain && x < surface->w; ++x) plain = row[x] == row[0];
    }
    SDL_UnlockSurface(surface);
    return plain;
}

std::optional<Color> FlatColor(SDL_Surface* surface) {
    if (surface->format->BytesPerPixel != 4 || surface->w <= 0 || surface->h <= 0 || SDL_LockSurface(surface) != 0)
        return std::nullopt;
    const auto* pixels = static_cast<const Uint8*>(surface->pixels);
    const Uint32 first = *reinterpret_cast<const Uint32*>(pixels);
    bool same = true;
    for (int y = 0; same && y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(pixels + y * surface->pitch);
        for (int x = 0; same && x < surface->w; ++x) same = row[x] == first;
    }
    SDL_UnlockSurface(surface);
    if (!same) return std::nullopt;
    Uint8 r, g, b, a;
    SDL_GetRGBA(first, surface->format, &r, &g, &b, &a);
    return Color{r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

}  // namespace slidecoop::platform::sdl
