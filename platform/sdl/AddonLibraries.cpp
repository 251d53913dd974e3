/*
 * Gives the rest of the program tables of function pointers for the three SDL add-on libraries,
 * either linked in or looked up by name at run time. At run time, Start makes one thread that runs
 * the caller's hook, loads fonts and pictures, then sleeps until the mixer is wanted or the object
 * closes. Each load fills its table first and settles the slot's atomic state last, which is what
 * lets other threads read the table without a lock. Callers that need a table block until that
 * state is settled, and a library that cannot be had gives them nullptr.
 */
#include "platform/sdl/AddonLibraries.h"

#if defined(__EMSCRIPTEN__) || defined(SLIDECOOP_LINK_SDL_ADDONS)
#define SLIDECOOP_ADDONS_LINKED 1
#else
#define SLIDECOOP_ADDONS_LINKED 0
#endif

// The build names the files it found; these are the Linux ones of SDL 2.
#ifndef SLIDECOOP_SDL_TTF_LIBRARY
#define SLIDECOOP_SDL_TTF_LIBRARY "libSDL2_ttf-2.0.so.0"
#endif
#ifndef SLIDECOOP_SDL_IMAGE_LIBRARY
#define SLIDECOOP_SDL_IMAGE_LIBRARY "libSDL2_image-2.0.so.0"
#endif
#ifndef SLIDECOOP_SDL_MIXER_LIBRARY
#define SLIDECOOP_SDL_MIXER_LIBRARY "libSDL2_mixer-2.0.so.0"
#endif

namespace slidecoop::platform::sdl {

namespace {

// The two end states: once a slot reaches either, its state, problem and table are not written
// again.
bool Settled(AddonLibraries::State state) {
    return state == AddonLibraries::State::Loaded || state == AddonLibraries::State::Missing;
}

#if !SLIDECOOP_ADDONS_LINKED
// One function of a loaded library into its slot of a table; false (and the
// name in `missing`) when the library has no such function.
template <typename F>
bool Take(void* library, const char* name, F& slot, std::string& missing) {
    slot = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    // Keeps the first name that failed, so the message names one function however many are absent.
    if (!slot && missing.empty()) missing = name;
    return slot != nullptr;
}
#endif

}  // namespace

// Every entry of a table, once: the function's own address when linked,
// looked up by its name when loaded.
#if SLIDECOOP_ADDONS_LINKED
#define SLIDECOOP_ENTRY(table, prefix, member) (table.member = &::prefix##member, true)
#else
// Adjacent string literals join: prefix TTF_ and member Init give "TTF_" "Init", looked up as
// "TTF_Init".
#define SLIDECOOP_ENTRY(table, prefix, member) Take(library, #prefix #member, table.member, missing)
#endif

// Uses &= and not &&, so a missing function does not stop the rest from being looked up. A table
// that fails is left partly null, which is why the accessors return it only in the Loaded state.
bool AddonLibraries::Fill(Addon which, [[maybe_unused]] void* library, [[maybe_unused]] std::string& missing) {
    bool ok = true;
    switch (which) {
        case Addon::Ttf:
            ok &= SLIDECOOP_ENTRY(m_ttf, TTF_, Init);
            ok &= SLIDECOOP_ENTRY(m_ttf, TTF_, Quit);
            ok &= SLIDECOOP_ENTRY(m_ttf, TTF_, OpenFontRW);
            ok &= SLIDECOOP_ENTRY(m_ttf, TTF_, CloseFont);
            ok &= SLIDECOOP_ENTRY(m_ttf, TTF_, SetFontWrappedAlign);
            ok &= SLIDECOOP_ENTRY(m_ttf, TTF_, RenderUTF8_Blended_Wrapped);
            break;
        case Addon::Image:
            ok &= SLIDECOOP_ENTRY(m_image, IMG_, Load_RW);
            ok &= SLIDECOOP_ENTRY(m_image, IMG_, LoadSizedSVG_RW);
            ok &= SLIDECOOP_ENTRY(m_image, IMG_, SavePNG);
            break;
        case Addon::Mixer:
            ok &= SLIDECOOP_ENTRY(m_mixer, Mix_, Init);
            ok &= SLIDECOOP_ENTRY(m_mixer, Mix_, Quit);
            ok &= SLIDECOOP_ENTRY(m_mixer, Mix_, OpenAudio);
            ok &= SLIDECOOP_ENTRY(m_mixer, Mix_, CloseAudio);
            ok &= SLIDECOOP_ENTRY(m_mixer, Mix_, AllocateChannels);
            ok &= SLIDECOOP_ENTRY(m_mixer, Mix_, Volume);
            ok &= SLIDECOOP_ENTRY(m_mixer, Mix_, LoadWAV);
            ok &= SLIDECOOP_ENTRY(m_mixer, Mix_, FreeChunk);
            ok &= SLIDECOOP_ENTRY(m_mixer, Mix_, PlayChannel);
            ok &= SLIDECOOP_ENTRY(m_mixer, Mix_, HaltChannel);
            ok &= SLIDECOOP_ENTRY(m_mixer, Mix_, Playing);
            break;
    }
    return ok;
}

#undef SLIDECOOP_ENTRY

const bool AddonLibraries::kLoadedAtRunTime = !SLIDECOOP_ADDONS_LINKED;

AddonLibraries::Names AddonLibraries::DefaultNames() {
    // Filled by position, so the order must stay that of the fields in Names.
    return {SLIDECOOP_SDL_TTF_LIBRARY, SLIDECOOP_SDL_IMAGE_LIBRARY, SLIDECOOP_SDL_MIXER_LIBRARY};
}

AddonLibraries& AddonLibraries::Shared() {
    // Never destroyed: the loading thread may still be at work when the
    // program ends, and the state it writes must outlive it.
    static AddonLibraries* shared = new AddonLibraries();
    return *shared;
}

AddonLibraries::AddonLibraries(Names names) {
    slot(Addon::Ttf).name = std::move(names.ttf);
    slot(Addon::Image).name = std::move(names.image);
    slot(Addon::Mixer).name = std::move(names.mixer);
#if SLIDECOOP_ADDONS_LINKED
    std::string unused;
    for (Addon which : {Addon::Ttf, Addon::Image, Addon::Mixer}) {
        Fill(which, nullptr, unused);
        slot(which).state = State::Loaded;
    }
    // With both flags set, Start returns at once and makes no thread; its hook is not run either.
    m_started = m_mixerWanted = true;
#endif
}

AddonLibraries::~AddonLibraries() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that the loading thread cannot miss it between testing its
        // condition and going to sleep.
        m_closing = true;
    }
    m_wanted.notify_all();
    // A load in progress is finished first; the members must outlive the thread that uses them.
    if (m_thread) SDL_WaitThread(m_thread, nullptr);
}

// The hook must not wait for a library: it runs on the very thread that would load it, before any
// load, so the wait would not end.
void AddonLibraries::Start(const std::function<void()>& first) {
    {
        std::lock_guard lock(m_mutex);
        if (m_started) return;
        m_started = true;
        slot(Addon::Ttf).state = State::Loading;
        slot(Addon::Image).state = State::Loading;
        // Stored before the thread exists, so Run can read it without the lock.
        m_first = first;
        m_thread = SDL_CreateThread(&AddonLibraries::Run, "library loading", this);
    }
    if (m_thread) return;
    if (first) first();
    // The labels need the fonts library at once; pictures need theirs only
    // for bitmaps (the game reads its vector art itself) and the PNG written.
    Load(slot(Addon::Ttf), Addon::Ttf);
    Load(slot(Addon::Image), Addon::Image);
}

void AddonLibraries::WantMixer() {
    if (state(Addon::Mixer) != State::Unasked) return;
    // Called before the lock is taken, because Start locks the same mutex. When it returns,
    // m_thread has its final value.
    Start();
    bool loadHere = false;
    {
        std::lock_guard lock(m_mutex);
        // Two callers can both pass the unlocked check above; this one lets a single caller go on,
        // so the mixer is loaded once.
        if (m_mixerWanted) return;
        m_mixerWanted = true;
        slot(Addon::Mixer).state = State::Loading;
        loadHere = !m_thread;
    }
    if (loadHere)
        Load(slot(Addon::Mixer), Addon::Mixer);
    else
        m_wanted.notify_all();
}

int AddonLibraries::Run(void* self) {
    auto& libraries = *static_cast<AddonLibraries*>(self);
    if (libraries.m_first) libraries.m_first();
    libraries.Load(libraries.slot(Addon::Ttf), Addon::Ttf);
    libraries.Load(libraries.slot(Addon::Image), Addon::Image);
    {
        std::unique_lock lock(libraries.m_mutex);
        // The condition is tested before sleeping, so a request made while fonts or pictures were
        // still loading is not lost.
        libraries.m_wanted.wait(lock, [&] { return libraries.m_mixerWanted || libraries.m_closing; });
        // When both flags are set the mixer is still loaded, so whoever waits for it is woken.
        if (!libraries.m_mixerWanted) return 0;
    }
    libraries.Load(libraries.slot(Addon::Mixer), Addon::Mixer);
    return 0;
}

void AddonLibraries::Load(Slot& s, Addon which) {
    State state = State::Missing;
    std::string problem;
    if (void* library = SDL_LoadObject(s.name.c_str())) {
        std::string missing;
        if (Fill(which, library, missing))
            state = State::Loaded;
        else
            problem = s.name + " has no " + missing;
        // Kept loaded even when incomplete: nothing of it is used then, and
        // unloading a library that may have started threads is not safe.
    } else {
        // SDL keeps its error text per thread, so it is read here, on the thread where the load
        // failed.
        problem = SDL_GetError();
        if (problem.empty()) problem = s.name + " cannot be loaded";
    }
    {
        // The state is atomic, but without the lock a waiter could see it unsettled, miss the
        // notification and sleep on.
        std::lock_guard lock(m_mutex);
        s.problem = std::move(problem);
        // Must come after the table and the problem text: the release store publishes both to any
        // thread that reads the state with acquire.
        s.state.store(state, std::memory_order_release);
    }
    m_settled.notify_all();
}

void AddonLibraries::Wait(const Slot& s) {
    if (Settled(s.state.load(std::memory_order_acquire))) return;
    // Starts fonts and pictures but not the mixer, so a wait for the mixer needs WantMixer called
    // first.
    Start();
    std::unique_lock lock(m_mutex);
    m_settled.wait(lock, [&] { return Settled(s.state.load(std::memory_order_acquire)); });
}

const TtfApi* AddonLibraries::Ttf() {
    Wait(slot(Addon::Ttf));
    return state(Addon::Ttf) == State::Loaded ? &m_ttf : nullptr;
}

const ImageApi* AddonLibraries::Image() {
    Wait(slot(Addon::Image));
    return state(Addon::Image) == State::Loaded ? &m_image : nullptr;
}

const MixerApi* AddonLibraries::Mixer() {
    WantMixer();
    Wait(slot(Addon::Mixer));
    return state(Addon::Mixer) == State::Loaded ? &m_mixer : nullptr;
}

AddonLibraries::State AddonLibraries::state(Addon which) const {
    return slot(which).state.load(std::memory_order_acquire);
}

std::string AddonLibraries::problem(Addon which) const {
    const Slot& s = slot(which);
    // Until the state is settled the loading thread may be writing the text, so it is not touched.
    if (!Settled(s.state.load(std::memory_order_acquire))) return {};
    return s.problem;  // not written again once settled
}

// Whichever of these four functions is called first creates the shared object; asking for a table
// without an earlier start begins the loading with no hook.
void StartLoadingLibraries(const std::function<void()>& first) { AddonLibraries::Shared().Start(first); }
const TtfApi* TtfLibrary() { return AddonLibraries::Shared().Ttf(); }
const ImageApi* ImageLibrary() { return AddonLibraries::Shared().Image(); }
const MixerApi* MixerLibrary() { return AddonLibraries::Shared().Mixer(); }

}  // namespace slidecoop::platform::sdl
