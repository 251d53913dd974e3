/*
 * Tests the sound manager against the headless platform, whose audio backend records each started
 * clip with its group, volume, loop and mute. The fixture creates a scene with one manager; each
 * test activates the scene, calls the static play and mute functions and steps frames or seconds
 * by hand. Results are read from the recorded plays, the backend's live players and the child
 * objects of the manager. Cross-fade, lifetime and mute behaviour are covered, and one test swaps
 * in slow clip loads to control when playback starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "audio/SoundManager.h"
#include "platform/headless/Headless.h"
#include "save/SaveData.h"

using namespace slidecoop;
using namespace slidecoop::platform;

namespace {

// Clip loads that finish when the test says so, and lengths the test chooses.
class SlowResources : public IResources {
public:
    explicit SlowResources(IResources& inner) : m_inner(inner) {}
    std::optional<std::string> LoadText(const std::string& path) override { return m_inner.LoadText(path); }
    std::vector<std::string> List(const std::string& folder) override { return m_inner.List(folder); }
    bool Exists(const std::string& path) override { return m_inner.Exists(path); }
    // Each load is handed out unfinished and kept in pending, so that a test can complete it by
    // setting done.
    std::shared_ptr<AsyncOperation> LoadClipAsync(const std::string&) override {
        pending.push_back(std::make_shared<AsyncOperation>());
        return pending.back();
    }
    float ClipLength(const std::string&) override { return length; }
    std::vector<std::shared_ptr<AsyncOperation>> pending;
    float length = 0;

private:
    IResources& m_inner;
};

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The mutes are static settings, so they are cleared before each test rather than left as
        // an earlier one set them.
        SoundManager::SetMuteMusic(false);
        SoundManager::SetMuteSounds(false);
        // The backend measures playback by the scene's clock, so stepping the scene also moves the
        // clips along.
        platform.audio.clock = &scene.clock();
        manager = scene.CreateObject("SoundManager")->AddComponent<SoundManager>();
        manager->m_smoothSpeed = 6;  // t = 0.1 per 1/60 s frame
    }
    std::vector<std::string> Children() {
        std::vector<std::string> out;
        auto& obj = manager->gameObject();
        for (int i = 0; i < obj.childCount(); ++i) out.push_back(obj.GetChild(i)->name);
        return out;
    }
    // Finds the backend's player by matching clip, volume and mute. Players alike in all three
    // cannot be told apart and the first one is returned, so tests should ask only where the match
    // is unique.
    const headless::Audio::Player& PlayerOf(const Ref<AudioSource>& source) {
        for (auto& [id, p] : platform.audio.players)
            if (p.clip == source->clip() && p.volume == source->volume() && p.mute == source->mute()) return p;
        throw std::logic_error("no such player");
    }

    // The platform is declared before the scene because the scene is built from its services;
    // destruction runs in reverse, so the scene goes first.
    headless::Platform platform{SLIDECOOP_DATA_DIR};
    Scene scene{platform.services()};
    Ref<SoundManager> manager;
};

TEST_F(SoundManagerTest, FirstTrackStartsAtItsVolumeWithoutFade) {
    scene.Activate();
    SoundManager::PlayMusic("Soundtrack", true, 0.35f);
    ASSERT_EQ(platform.audio.played.size(), 1u);
    auto& played = platform.audio.played[0];
    EXPECT_EQ(played.clip, "_Audio/Music/Soundtrack");
    EXPECT_EQ(played.group, "Music");
    EXPECT_TRUE(played.loop);
    EXPECT_FLOAT_EQ(played.volume, 0.35f);
    // A minute of scene time gives an ended track the chance to be removed; the looping one must
    // still be there.
    headless::RunSeconds(scene, 60);
    EXPECT_EQ(Children(), (std::vector<std::string>{"Soundtrack (Music Track)"})) << "a looping track stays";
    EXPECT_FLOAT_EQ(SoundManager::currentMusicSource()->volume(), 0.35f);
}

// Each frame takes a tenth off the old volume. After 18 frames it is 0.35 * 0.9^18 = 0.0525, still
// at least 0.05; the 19th brings it to 0.0473 and the track is destroyed.
TEST_F(SoundManagerTest, CrossFadeEndsAfterNineteenFramesAtT01) {
    scene.Activate();
    SoundManager::PlayMusic("Soundtrack", true, 0.35f);
    auto first = SoundManager::currentMusicSource();
    SoundManager::PlayMusic("Soundtrack", true, 0.35f);
    auto second = SoundManager::currentMusicSource();
    EXPECT_EQ(SoundManager::lastMusicSource(), first);
    EXPECT_FLOAT_EQ(second->volume(), 0) << "the new track fades in from silence";

    headless::RunFrames(scene, 18);
    ASSERT_TRUE(first);
    EXPECT_GE(first->volume(), 0.05f);
    headless::RunFrames(scene, 1);
    EXPECT_FALSE(first) << "below 0.05 the old track is destroyed";
    EXPECT_EQ(Children().size(), 1u);
    // The new track closes a tenth of the gap to 0.35 each frame and stands at about 0.303 after
    // 19. It stays there, because the fade ends together with the old track.
    float reached = 0.35f * (1 - std::pow(0.9f, 19));
    EXPECT_NEAR(second->volume(), reached, 1e-4);
    headless::RunFrames(scene, 30);
    EXPECT_NEAR(second->volume(), reached, 1e-4) << "the fade stops where it was";
}

TEST_F(SoundManagerTest, AThirdTrackEndsTheOneStillFadingOut) {
    scene.Activate();
    SoundManager::PlayMusic("Soundtrack", true, 0.35f);
    auto first = SoundManager::currentMusicSource();
    SoundManager::PlayMusic("Soundtrack", true, 0.35f);
    // After five frames the first track is still at about 0.35 * 0.9^5 = 0.207, far above the 0.05
    // limit, so its end one frame after the third call comes from that call and not from the fade.
    headless::RunFrames(scene, 5);
    SoundManager::PlayMusic("Soundtrack", true, 0.35f);
    headless::RunFrames(scene, 1);
    EXPECT_FALSE(first);
    // Long enough for the second track to fade out as well, leaving only the third.
    headless::RunFrames(scene, 60);
    EXPECT_EQ(Children().size(), 1u);
}

TEST_F(SoundManagerTest, MutingMusicSilencesTheTrackAtOnceAndLaterTracksStartMuted) {
    scene.Activate();
    SoundManager::PlayMusic("Soundtrack", true, 0.35f);
    auto track = SoundManager::currentMusicSource();
    SoundManager::SetMuteMusic(true);
    EXPECT_TRUE(track->mute());
    EXPECT_TRUE(PlayerOf(track).mute) << "the backend's player is muted too";
    SoundManager::PlayMusic("Soundtrack", true, 0.35f);
    EXPECT_TRUE(SoundManager::currentMusicSource()->mute());
    // The volume can be changed while muted: it reaches the source and is kept apart from the mute
    // flag.
    SoundManager::SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(SoundManager::currentMusicSource()->volume(), 0.5f);
}

// Unlike the music mute, this one is read when an effect starts. The effect already playing keeps
// its sound, and the next one starts silent.
TEST_F(SoundManagerTest, MutingEffectsLeavesPlayingOnesAndMutesTheNext) {
    scene.Activate();
    SoundManager::PlaySound("Death", 0.8f);
    auto playing = manager->gameObject().Find("Death (Sound Effect)")->GetComponent<AudioSource>();
    SoundManager::SetMuteSounds(true);
    EXPECT_FALSE(playing->mute());
    SoundManager::PlaySound("Zombie Death", 0.8f);
    ASSERT_EQ(platform.audio.played.size(), 2u);
    EXPECT_FALSE(platform.audio.played[0].mute);
    EXPECT_TRUE(platform.audio.played[1].mute);
    EXPECT_EQ(platform.audio.played[1].clip, "_Audio/Sfx/Zombie Death");
    EXPECT_EQ(platform.audio.played[1].group, "Sfx");
    EXPECT_FALSE(platform.audio.played[1].loop);
}

TEST_F(SoundManagerTest, AnEffectsObjectGoesAfterItsClipLength) {
    scene.Activate();
    SoundManager::PlaySound("Win", 0.8f);  // 1.43 s
    EXPECT_EQ(Children(), (std::vector<std::string>{"Win (Sound Effect)"}));
    // The two runs bracket the clip length of 1.43 s: at 1.4 s the object is still there, at 1.46
    // s it is gone.
    headless::RunSeconds(scene, 1.4f);
    EXPECT_EQ(Children().size(), 1u);
    headless::RunSeconds(scene, 0.06f);
    EXPECT_TRUE(Children().empty());
    EXPECT_TRUE(platform.audio.players.empty()) << "its player is released";
}

TEST_F(SoundManagerTest, EmptyOrMissingNamesPlayNothing) {
    scene.Activate();
    SoundManager::PlaySound("", 0.5f);
    // The volume passed with an empty name is still stored, although nothing plays.
    EXPECT_FLOAT_EQ(SoundManager::soundsVolume(), 0.5f);
    SoundManager::PlaySound("No Such Sound");
    SoundManager::PlayMusic("No Such Track");
    SoundManager::PlayMusic("");
    // A few frames let any load that was started finish or fail before the lists are checked.
    headless::RunFrames(scene, 3);
    EXPECT_TRUE(platform.audio.played.empty());
    EXPECT_TRUE(Children().empty());
    EXPECT_FALSE(SoundManager::currentMusicSource());
}

TEST_F(SoundManagerTest, AnEffectTakesTheVolumeOfTheMomentItStarts) {
    // Declared before the scene that uses it, so it outlives that scene's pointer to it.
    SlowResources slow{platform.resources};
    auto services = platform.services();
    services.resources = &slow;
    Scene own{services};
    // The fixture's clock stands still here, since only this scene is stepped.
    platform.audio.clock = &own.clock();
    auto sm = own.CreateObject("SoundManager")->AddComponent<SoundManager>();
    own.Activate();
    SoundManager::PlaySound("Pumpkin", 0.9f);
    // This call replaces the shared effect volume while both clips are still loading, which is why
    // the first effect also starts at 0.7 and not at the 0.9 it was asked for.
    SoundManager::PlaySound("Thorns", 0.7f);
    headless::RunFrames(own, 2);
    EXPECT_TRUE(platform.audio.played.empty()) << "the frame never waits for a load";
    // Both loads finish together, and the next frame starts both effects in the order they were
    // requested.
    for (auto& op : slow.pending) op->done = true;
    headless::RunFrames(own, 1);
    ASSERT_EQ(platform.audio.played.size(), 2u);
    EXPECT_FLOAT_EQ(platform.audio.played[0].volume, 0.7f);
    EXPECT_FLOAT_EQ(platform.audio.played[1].volume, 0.7f);

    // With no length known, an effect stays until its player has stopped.
    auto pumpkin = sm->gameObject().Find("Pumpkin (Sound Effect)");
    headless::RunSeconds(own, 5);
    ASSERT_TRUE(pumpkin);
    pumpkin->GetComponent<AudioSource>()->Stop();
    headless::RunFrames(own, 2);
    EXPECT_FALSE(pumpkin);
}

TEST_F(SoundManagerTest, ButtonAndObjectSounds) {
    auto save = scene.CreateObject("SaveData")->AddComponent<SaveData>();
    auto quiet = scene.CreateObject("quiet");
    auto quietButton = quiet->AddComponent<Button>();
    quiet->AddComponent<SoundManagerComponentUI>();
    auto loud = scene.CreateObject("loud");
    auto loudButton = loud->AddComponent<Button>();
    loud->AddComponent<SoundManagerComponentUI>()->m_soundName = "Click";
    auto own = scene.CreateObject("hum")->AddComponent<SoundManagerComponent>();
    own->m_sound = "_Audio/Sfx/Swipe";
    own->m_loop = true;
    own->m_volume = 0.4f;
    // Written in the store's own "key^value" form before the scene is activated, so the setting is
    // already there when the components start.
    platform.settings.values[SaveData::kSettingName] = "mute-sfx^True";
    scene.Activate();
    headless::RunFrames(scene, 1);

    // Only the object with its own sound has played so far; the two buttons wait for a press.
    ASSERT_EQ(platform.audio.played.size(), 1u);
    EXPECT_EQ(platform.audio.played[0].clip, "_Audio/Sfx/Swipe");
    EXPECT_TRUE(platform.audio.played[0].mute) << "an object's own sound follows the stored setting";
    EXPECT_TRUE(platform.audio.played[0].loop);
    save->SetBool("mute-sfx", false);
    // The object takes over the changed setting when UpdateMute is called, not from SetBool
    // itself.
    own->UpdateMute();
    EXPECT_FALSE(own->audioSource()->mute());

    EXPECT_TRUE(quietButton->Press());
    EXPECT_EQ(platform.audio.played.size(), 1u) << "a button without a sound name plays nothing";
    EXPECT_TRUE(loudButton->Press());
    ASSERT_EQ(platform.audio.played.size(), 2u);
    EXPECT_EQ(platform.audio.played[1].clip, "_Audio/Sfx/Click");
    // The test sets no volume on the button's component, so 0.3 is its default.
    EXPECT_FLOAT_EQ(platform.audio.played[1].volume, 0.3f);
}

}  // namespace
