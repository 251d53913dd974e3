#pragma once
// SDL2_ttf, SDL2_image and SDL2_mixer, loaded while the game starts instead
// of being linked. Linked, the dynamic loader maps them and everything they
// pull in (the mixer alone brings a synthesiser, glib, jack, tracker and MP3
// decoders) before main() runs: some 5 ms of a start-up that has about 9 to
// reach its first frame. Loaded on a thread of their own, they arrive while
// the scene is being built: fonts first, then pictures (the first frame needs
// both), then sound, which the first frame does without.
//
// The mixer is loaded only once it is asked for (the sound asks from its
// second frame on). Loading it takes some 5 ms, and while a library loads the
// process can neither load another (SDL's video start loads D-Bus, a window
// X11 and GL) nor start a thread (the renderer's helpers): loaded at once,
// it held the first frame up by 3 ms.
//
// Each library is a table of the functions the game calls, filled once the
// library is in. The web build links the libraries statically: there the
// tables hold the functions themselves and nothing is loaded.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace slidecoop::platform::sdl {

struct TtfApi {
    decltype(&::TTF_Init) Init;
    decltype(&::TTF_Quit) Quit;
    decltype(&::TTF_OpenFontRW) OpenFontRW;
    decltype(&::TTF_CloseFont) CloseFont;
    decltype(&::TTF_SetFontWrappedAlign) SetFontWrappedAlign;
    decltype(&::TTF_RenderUTF8_Blended_Wrapped) RenderUTF8_Blended_Wrapped;
};

struct ImageApi {
    decltype(&::IMG_Load_RW) Load_RW;
    decltype(&::IMG_LoadSizedSVG_RW) LoadSizedSVG_RW;
    decltype(&::IMG_SavePNG) SavePNG;
};

struct MixerApi {
    decltype(&::Mix_Init) Init;
    decltype(&::Mix_Quit) Quit;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_LoadWAV) LoadWAV;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_PlayChannel) PlayChannel;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Playing) Playing;
};

enum class Addon { Ttf, Image, Mixer };

class AddonLibraries {
public:
    // True where the libraries are loaded at run time; false where they are
    // linked in and the tables are there from the start.
    static const bool kLoadedAtRunTime;

    // The file names to load (defaults from the build).
    struct Names {
        std::string ttf, image, mixer;
    };
    static Names DefaultNames();

    // The libraries the game uses; they load from the first Start on and are
    // never unloaded (one whose threads or exit handlers could still run
    // would take the process down with it).
    static AddonLibraries& Shared();

    explicit AddonLibraries(Names names = DefaultNames());
    // Waits for the loading to end.
    ~AddonLibraries();
    AddonLibraries(const AddonLibraries&) = delete;
    AddonLibraries& operator=(const AddonLibraries&) = delete;

    // Starts loading the fonts and pictures libraries on a thread of their
    // own; later calls do nothing. `first` runs on that thread before
    // anything loads: while a library loads, no other thread can start (the
    // loader holds the lock a new thread needs), so threads the program
    // wants soon are best started there. Where no thread can be had, all is
    // done before it returns.
    void Start(const std::function<void()>& first = {});
    // Asks for the mixer library as well, without waiting for it (it loads
    // after the other two); later calls do nothing. Without a thread it is
    // loaded before this returns.
    void WantMixer();

    // Each waits for its library (starting the loading, or asking for the
    // mixer, if nobody has) and returns its table, or nullptr when it cannot
    // be had; problem() then says why.
    const TtfApi* Ttf();
    const ImageApi* Image();
    const MixerApi* Mixer();

    // Unasked: not asked for yet (all before Start, the mixer before
    // WantMixer); Loading: asked for, not in yet.
    enum class State { Unasked, Loading, Loaded, Missing };
    // Without waiting: whether the library is in yet.
    State state(Addon which) const;
    // Why the library could not be had ("" until then or once it has).
    std::string problem(Addon which) const;

private:
    struct Slot {
        std::string name;
        std::atomic<State> state{State::Unasked};
        std::string problem;  // written before the state is settled
    };
    static int Run(void* self);
    void Load(Slot& slot, Addon which);
    bool Fill(Addon which, void* library, std::string& missing);
    void Wait(const Slot& slot);
    Slot& slot(Addon which) { return m_slots[static_cast<int>(which)]; }
    const Slot& slot(Addon which) const { return m_slots[static_cast<int>(which)]; }

    Slot m_slots[3];
    TtfApi m_ttf{};
    ImageApi m_image{};
    MixerApi m_mixer{};
    std::mutex m_mutex;
    std::condition_variable m_settled;  // a library's state was settled
    std::condition_variable m_wanted;   // the mixer was asked for, or closing
    // Under m_mutex:
    bool m_started = false;
    bool m_mixerWanted = false;
    bool m_closing = false;         // the destructor waits for the thread
    std::function<void()> m_first;  // run on the loading thread before it loads
    SDL_Thread* m_thread = nullptr;
};

// The shared libraries' start, made as early as the program can: first thing
// in main, and again by the desktop backend for programs that only make one.
void StartLoadingLibraries(const std::function<void()>& first = {});
// The shared libraries' tables (waiting for them), or nullptr.
const TtfApi* TtfLibrary();
const ImageApi* ImageLibrary();
const MixerApi* MixerLibrary();

}  // namespace slidecoop::platform::sdl
