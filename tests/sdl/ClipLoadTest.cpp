// Loading sound clips on the desktop: the looping music is streamed, not
// decoded ahead; a second long track while it plays decodes in the
// background and is handed over by the frame's poll; short sound effects are
// there at once, and playing a clip still being decoded waits for it. In the
// browser the clips come after the first board: music waits for them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/headless/Headless.h"
#include "platform/sdl/DesktopServices.h"
#include "platform/sdl/MixerAudio.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace slidecoop::platform;

namespace {

class ClipLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio.OpenNow();
        ASSERT_FALSE(audio.silent()) << "the dummy sound driver opens";
    }
    // Polls as the frames would until the operation is done (at most ten seconds).
    bool PollUntilDone(const AsyncOperation& op) {
        for (int i = 0; i < 10000 && !op.done; ++i) {
            audio.Poll();
            if (!op.done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return op.done;
    }

    // A player of the looping music track, playing; the first is streamed.
    int PlayTheMusic() {
        const int p = audio.CreatePlayer();
        audio.SetClip(p, "_Audio/Music/Soundtrack");
        audio.SetLoop(p, true);
        audio.Play(p);
        return p;
    }

    headless::Log log;
    sdl::DesktopResources resources{SLIDECOOP_DATA_DIR};
    sdl::MixerAudio audio{resources, log};
    void TearDown() override { resources.audio = nullptr; }
};

TEST_F(ClipLoadTest, TheMusicIsStreamedAndASecondTrackDecodesInTheBackground) {
    resources.audio = &audio;
    auto music = resources.LoadClipAsync("_Audio/Music/Soundtrack");
    EXPECT_TRUE(music->done && music->error.empty()) << "nothing to decode ahead: it is streamed";
    const int first = PlayTheMusic();
    EXPECT_TRUE(audio.IsPlaying(first));

    // A second track while the stream plays the first (a cross-fade).
    auto second = resources.LoadClipAsync("_Audio/Music/Soundtrack");
    EXPECT_FALSE(second->done) << "the frame that asks is not held up";
    auto again = resources.LoadClipAsync("_Audio/Music/Soundtrack");
    ASSERT_TRUE(PollUntilDone(*second));
    EXPECT_TRUE(second->error.empty()) << second->error;
    EXPECT_TRUE(again->done) << "a second request for the same clip is answered with the first";
    EXPECT_TRUE(resources.LoadClipAsync("_Audio/Music/Soundtrack")->done) << "a decoded clip is there at once";
    const int other = PlayTheMusic();
    EXPECT_TRUE(audio.IsPlaying(other) && audio.IsPlaying(first)) << "both play";
    audio.Stop(first);
    EXPECT_FALSE(audio.IsPlaying(first));
    EXPECT_TRUE(audio.IsPlaying(other));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ClipLoadTest, SoundEffectsAreThereOnTheFrameTheyAreAskedFor) {
    resources.audio = &audio;
    auto effect = resources.LoadClipAsync("_Audio/Sfx/Swipe");
    EXPECT_TRUE(effect->done);
    EXPECT_TRUE(effect->error.empty());
    auto missing = resources.LoadClipAsync("_Audio/Sfx/Nothing");
    EXPECT_TRUE(missing->done);
    EXPECT_EQ(missing->error, "NotFound");
}

TEST_F(ClipLoadTest, PlayingAClipStillBeingDecodedWaitsForIt) {
    resources.audio = &audio;
    PlayTheMusic();  // on the stream
    auto music = resources.LoadClipAsync("_Audio/Music/Soundtrack");
    ASSERT_FALSE(music->done);
    EXPECT_TRUE(audio.IsPlaying(PlayTheMusic()));
    EXPECT_TRUE(music->done) << "the wait hands the decoded clip over";
    EXPECT_TRUE(music->error.empty());
}

TEST_F(ClipLoadTest, AnEffectDecodedWhileTheMusicDecodesWaitsForTheMusicFirst) {
    // The mixer's decoders must not run on two threads at once.
    resources.audio = &audio;
    PlayTheMusic();  // on the stream
    auto music = resources.LoadClipAsync("_Audio/Music/Soundtrack");
    ASSERT_FALSE(music->done);
    auto effect = resources.LoadClipAsync("_Audio/Sfx/Click");
    EXPECT_TRUE(effect->done);
    EXPECT_TRUE(effect->error.empty()) << effect->error;
    EXPECT_TRUE(music->done) << "the background decoding ended before the effect was decoded";
    EXPECT_TRUE(music->error.empty()) << music->error;
    EXPECT_TRUE(log.lines.empty());
}

// The page fetches the sounds after the first board: until they are there the
// game plays silently, with nothing to report, and the music it asked for
// starts when they arrive.
TEST(ClipsComingLater, TheMusicWaitsForItsClipAndEffectsAreNotHeard) {
    sdltest::TempDir folder;
    headless::Log log;
    sdl::DesktopResources resources{folder.path};
    sdl::MixerAudio audio{resources, log};
    resources.audio = &audio;
    audio.clipsComing = true;
    audio.OpenNow();
    ASSERT_FALSE(audio.silent()) << "the dummy sound driver opens";

    for (const char* clip : {"_Audio/Music/Soundtrack", "_Audio/Sfx/Swipe"}) {
        auto op = resources.LoadClipAsync(clip);
        EXPECT_TRUE(op->done && op->error.empty()) << clip << ": " << op->error;
    }
    const int music = audio.CreatePlayer(), effect = audio.CreatePlayer();
    audio.SetClip(music, "_Audio/Music/Soundtrack");
    audio.SetLoop(music, true);
    audio.Play(music);
    audio.SetClip(effect, "_Audio/Sfx/Swipe");
    audio.Play(effect);
    EXPECT_TRUE(audio.IsPlaying(music)) << "music that waits counts as playing";
    EXPECT_FALSE(audio.IsPlaying(effect));

    std::filesystem::create_directories(folder.path / "_Audio/Music");
    std::filesystem::copy_file(std::filesystem::path(SLIDECOOP_DATA_DIR) / "_Audio/Music/Soundtrack.ogg",
                               folder.path / "_Audio/Music/Soundtrack.ogg");
    audio.ClipsArrived();
    EXPECT_TRUE(audio.IsPlaying(music)) << "the mixer plays it now";
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    // Once they have come, a clip that is not there is missing.
    EXPECT_EQ(resources.LoadClipAsync("_Audio/Sfx/Swipe")->error, "NotFound");
    resources.audio = nullptr;
}

}  // namespace
