// The add-on libraries loaded at run time: every function the game calls is
// found on this machine, a library that cannot be had is reported and leaves
// the others working, and sound that was asked for before the mixer library
// was there starts once it is, or stays silent with one line of log.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/FolderResources.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/AddonLibraries.h"
#include "platform/sdl/MixerAudio.h"

using namespace slidecoop::platform;
using sdl::Addon;
using sdl::AddonLibraries;

namespace {

// True when every entry of a table of function pointers is filled in.
template <typename Table>
bool AllFilled(const Table* table) {
    using Function = void (*)();
    static_assert(sizeof(Table) % sizeof(Function) == 0, "a table holds function pointers only");
    for (std::size_t at = 0; at < sizeof(Table); at += sizeof(Function)) {
        Function f;
        std::memcpy(&f, reinterpret_cast<const char*>(table) + at, sizeof f);
        if (!f) return false;
    }
    return true;
}

TEST(AddonLibraries, EveryFunctionTheGameCallsIsFoundOnThisMachine) {
    AddonLibraries libraries;
    if (AddonLibraries::kLoadedAtRunTime) {
        EXPECT_EQ(libraries.state(Addon::Ttf), AddonLibraries::State::Unasked) << "nothing loads before it is asked";
    }
    // The accessors start the loading themselves.
    const sdl::TtfApi* ttf = libraries.Ttf();
    const sdl::ImageApi* image = libraries.Image();
    const sdl::MixerApi* mixer = libraries.Mixer();
    ASSERT_TRUE(ttf) << libraries.problem(Addon::Ttf);
    ASSERT_TRUE(image) << libraries.problem(Addon::Image);
    ASSERT_TRUE(mixer) << libraries.problem(Addon::Mixer);
    EXPECT_TRUE(AllFilled(ttf));
    EXPECT_TRUE(AllFilled(image));
    EXPECT_TRUE(AllFilled(mixer));
    for (Addon which : {Addon::Ttf, Addon::Image, Addon::Mixer}) {
        EXPECT_EQ(libraries.state(which), AddonLibraries::State::Loaded);
        EXPECT_EQ(libraries.problem(which), "");
    }

    // The functions are the libraries' own: a picture written through the
    // table reads back through it.
    SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(dot);
    SDL_FillRect(dot, nullptr, SDL_MapRGBA(dot->format, 10, 200, 30, 255));
    const std::string png = (std::filesystem::temp_directory_path() / "slidecoop-addon-dot.png").string();
    ASSERT_EQ(image->SavePNG(dot, png.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(dot);
    SDL_Surface* back = image->Load_RW(SDL_RWFromFile(png.c_str(), "rb"), 1);
    ASSERT_TRUE(back) << SDL_GetError();
    EXPECT_EQ(back->w, 3);
    EXPECT_EQ(back->h, 2);
    SDL_FreeSurface(back);
    std::filesystem::remove(png);
    EXPECT_EQ(ttf->Init(), 0) << SDL_GetError();
    ttf->Quit();
}

struct Unavailable {
    const char* label;
    Addon which;
    std::string name;   // loaded in its place
    std::string cause;  // what the problem says
};

class UnavailableLibrary : public ::testing::TestWithParam<Unavailable> {};

TEST_P(UnavailableLibrary, IsReportedAndLeavesTheOthersWorking) {
    if (!AddonLibraries::kLoadedAtRunTime) GTEST_SKIP() << "the libraries are linked in";
    const Unavailable& c = GetParam();
    AddonLibraries::Names names = AddonLibraries::DefaultNames();
    (c.which == Addon::Ttf ? names.ttf : c.which == Addon::Image ? names.image : names.mixer) = c.name;
    AddonLibraries libraries(names);
    libraries.Start();
    libraries.Start();  // a second start is nothing
    EXPECT_EQ(libraries.Ttf() == nullptr, c.which == Addon::Ttf);
    EXPECT_EQ(libraries.Image() == nullptr, c.which == Addon::Image);
    EXPECT_EQ(libraries.Mixer() == nullptr, c.which == Addon::Mixer);
    EXPECT_EQ(libraries.state(c.which), AddonLibraries::State::Missing);
    EXPECT_NE(libraries.problem(c.which).find(c.cause), std::string::npos) << libraries.problem(c.which);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnavailableLibrary,
                         ::testing::Values(Unavailable{"NoSuchMixerFile", Addon::Mixer,
                                                       "libslidecoop-no-such-mixer.so.0", "libslidecoop-no-such-mixer"},
                                           Unavailable{"NoSuchFontFile", Addon::Ttf, "libslidecoop-no-such-ttf.so.0",
                                                       "libslidecoop-no-such-ttf"},
                                           // A library that loads but is not the one asked for.
                                           Unavailable{"MixerFileWithoutTheMixer", Addon::Mixer,
                                                       AddonLibraries::DefaultNames().ttf, "has no Mix_Init"},
                                           Unavailable{"PictureFileWithoutPictures", Addon::Image,
                                                       AddonLibraries::DefaultNames().mixer, "has no IMG_Load_RW"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AddonLibraries, WhatRunsFirstRunsOnceBeforeAnyLibraryIsIn) {
    if (!AddonLibraries::kLoadedAtRunTime) GTEST_SKIP() << "the libraries are linked in";
    AddonLibraries libraries;
    int runs = 0;
    AddonLibraries::State image{}, ttf{};
    libraries.Start([&] {
        ++runs;
        image = libraries.state(Addon::Image);
        ttf = libraries.state(Addon::Ttf);
    });
    ASSERT_TRUE(libraries.Ttf());  // both in now
    libraries.Start([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(image, AddonLibraries::State::Loading);
    EXPECT_EQ(ttf, AddonLibraries::State::Loading);
}

// ---- sound before the mixer library is there ----

class SoundBeforeTheMixer : public ::testing::Test {
protected:
    FolderResources shipped{SLIDECOOP_DATA_DIR};
    headless::Log log;
};

TEST_F(SoundBeforeTheMixer, MusicAskedForEarlyStartsOnceTheDeviceOpensAndEarlyEffectsAreNotHeard) {
    AddonLibraries libraries;
    sdl::MixerAudio audio(shipped, log, libraries);
    // Before any frame the device is not open, whether or not the library
    // has arrived yet: the players only keep what they are asked.
    int music = audio.CreatePlayer();
    audio.SetClip(music, "_Audio/Music/Soundtrack");
    audio.SetLoop(music, true);
    audio.SetVolume(music, 0.5f);
    audio.Play(music);
    int effect = audio.CreatePlayer();
    audio.SetClip(effect, "_Audio/Sfx/Win");  // 1.4 s: still playing had it started late
    audio.Play(effect);
    EXPECT_TRUE(audio.silent());
    EXPECT_TRUE(audio.IsPlaying(music)) << "music counts as playing while it waits";
    EXPECT_FALSE(audio.IsPlaying(effect));

    ASSERT_TRUE(libraries.Image()) << "the first frame's libraries are in";
    audio.Poll();
    if (AddonLibraries::kLoadedAtRunTime) {
        EXPECT_EQ(libraries.state(Addon::Mixer), AddonLibraries::State::Unasked)
            << "the first frame does not ask for the mixer";
    }
    // The frames go on: the mixer loads, the device opens, the music decodes
    // in the background and starts.
    for (int i = 0; i < 10000 && audio.silent(); ++i) {
        audio.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(audio.silent()) << "the dummy sound driver opens";
    const sdl::MixerApi* mix = libraries.Mixer();
    ASSERT_TRUE(mix);
    for (int i = 0; i < 10000 && mix->Playing(-1) == 0; ++i) {
        audio.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(mix->Playing(-1), 1) << "the music plays and the early effect does not";
    EXPECT_TRUE(audio.IsPlaying(music));
    EXPECT_FALSE(audio.IsPlaying(effect));
    EXPECT_EQ(mix->AllocateChannels(-1), 2) << "each early player got its channel";
    EXPECT_EQ(audio.ChannelVolume(music), 64);
    int volumes = mix->Volume(0, -1) + mix->Volume(1, -1);
    EXPECT_EQ(volumes, 64 + 128) << "the mixer has the music's volume it was given before";
    audio.Stop(music);
    EXPECT_EQ(mix->Playing(-1), 0);
    audio.Play(effect);
    EXPECT_TRUE(audio.IsPlaying(effect)) << "effects play once the device is open";
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SoundBeforeTheMixer, WithoutTheLibraryTheGameRunsSilentAndSaysSoOnce) {
    if (!AddonLibraries::kLoadedAtRunTime) GTEST_SKIP() << "the libraries are linked in";
    AddonLibraries::Names names = AddonLibraries::DefaultNames();
    names.mixer = "libslidecoop-no-such-mixer.so.0";
    AddonLibraries libraries(names);
    sdl::MixerAudio audio(shipped, log, libraries);
    int p = audio.CreatePlayer();
    audio.SetClip(p, "_Audio/Music/Soundtrack");
    audio.SetLoop(p, true);
    audio.Play(p);
    EXPECT_EQ(libraries.Mixer(), nullptr);
    for (int i = 0; i < 3; ++i) audio.Poll();
    audio.OpenNow();
    EXPECT_TRUE(audio.silent());
    EXPECT_TRUE(audio.IsPlaying(p)) << "music keeps counting as playing";
    EXPECT_TRUE(audio.Preload("_Audio/Sfx/Win")) << "the clip exists, it is just not heard";
    EXPECT_FALSE(audio.Preload("_Audio/Sfx/Nothing"));
    int effect = audio.CreatePlayer();
    audio.SetClip(effect, "_Audio/Sfx/Win");
    audio.Play(effect);
    EXPECT_FALSE(audio.IsPlaying(effect));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("no sound library", 0), 0u) << log.lines[0];
    EXPECT_NE(log.lines[0].find("libslidecoop-no-such-mixer"), std::string::npos) << log.lines[0];
}

}  // namespace
