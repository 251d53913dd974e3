/*
 * Exercises the desktop platform layer by building it on temporary data and save folders, driving
 * it through its public calls, and reading back what reached the disk, the screen picture or the
 * log. Small components attached to a scene act as probes: one writes a setting on pause and quit,
 * the other asks for a reload and counts destructions. Where files are checked after a run, the
 * object that wrote them is usually destroyed first, by a block or a reset. The sound tests share
 * a fixture holding the shipped data and a log, so that the lines a failure produces can be
 * counted.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Widgets.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/Desktop.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace slidecoop::platform;
using namespace sdltest;

namespace {

// Writes a setting when the game is paused or quits, as the save store does.
struct SavesOnExit : ComponentOf<SavesOnExit> {
    // Resuming writes nothing, so the stored value tells a pause from a quit.
    void OnApplicationPause(bool paused) override {
        if (paused) scene().services().settings->SetString("application", "paused");
    }
    void OnApplicationQuit() override { scene().services().settings->SetString("application", "quit"); }
};

// Bad or absent JSON gives a discarded value here instead of an exception. Calling value() on it
// then throws, so a test that reads a damaged file still fails.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(DesktopTest, ScreenshotDrawsTheFrameAndEndsLikeAQuitThatSavesSettings) {
    DataDir data;
    TempDir save;
    fs::path png = save.path / "shot.png";
    {
        // The block destroys this desktop before its files are read and before a second one opens
        // on the same save folder.
        sdl::Desktop desktop({data.path, save.path, 270, 480, true});
        ASSERT_EQ(desktop.problem(), "");
        int frames = 0;
        desktop.Load([&](Scene& s) {
            auto o = s.CreateObject("backdrop");
            auto img = o->AddComponent<Image>();
            img->size = {1080, 1920};
            img->color = {1, 0, 0, 1};
            o->AddComponent<SavesOnExit>();
            s.tweens().Move(o, {540, 0, 0}, 0.5f, {}, Ease::Linear);
        });
        // The condition turns true on its fourth call, when frames reaches 4.
        int status = desktop.Screenshot([&](Scene&) { return ++frames > 3; }, 1.0f, png);
        EXPECT_EQ(status, 0);
    }
    SDL_Surface* shot = IMG_Load(png.string().c_str());
    ASSERT_TRUE(shot) << IMG_GetError();
    EXPECT_EQ(shot->w, 270);
    EXPECT_EQ(shot->h, 480);
    // The picture is a quarter of the backdrop's 1080 by 1920, so the move of 540 becomes 135
    // pixels. The red then starts at x = 135, which lies between the two probes at 60 and 200.
    EXPECT_TRUE(Close(PixelAt(shot, 200, 240), 255, 0, 0)) << "the tween has moved the backdrop right";
    EXPECT_FALSE(Close(PixelAt(shot, 60, 240), 255, 0, 0));
    SDL_FreeSurface(shot);
    EXPECT_EQ(ReadJson(save.path / "settings.json").value("application", ""), "quit");

    // The next start reads what the last one saved.
    sdl::Desktop again({data.path, save.path, 270, 480, true});
    EXPECT_EQ(again.settings->GetString("application", ""), "quit");
}

TEST(DesktopTest, AnUnreadableSettingsFileIsKeptAsideNotOverwritten) {
    DataDir data;
    TempDir save;
    save.Write("settings.json", "{\"application\": \"level-12^Tr");  // cut off mid-write by another program
    {
        sdl::Desktop desktop({data.path, save.path, 270, 480, true});
        // Getting the default back shows that nothing is salvaged from the truncated text.
        EXPECT_EQ(desktop.settings->GetString("application", "none"), "none");
        desktop.settings->SetString("application", "fresh");
        desktop.settings->Save();
    }
    EXPECT_EQ(ReadJson(save.path / "settings.json").value("application", ""), "fresh");
    // The damaged text must survive unchanged under the new name even after a fresh settings file
    // has been saved.
    std::ifstream kept(save.path / "settings.json.unreadable");
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{\"application\": \"level-12^Tr");
}

TEST(DesktopTest, LosingTheFocusPausesTheSceneAndSavesTheSettings) {
    DataDir data;
    TempDir save;
    sdl::Desktop desktop({data.path, save.path, 270, 480, true});
    desktop.Load([](Scene& s) { s.CreateObject("store")->AddComponent<SavesOnExit>(); });
    // The event is handed straight to the handler, so no real window focus is needed.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    desktop.HandleEvent(e);
    EXPECT_TRUE(desktop.paused());
    // Nothing here calls Save, so finding the value on disk shows that the pause reached the
    // components first and the settings were written afterwards.
    EXPECT_EQ(ReadJson(save.path / "settings.json").value("application", ""), "paused");
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    desktop.HandleEvent(e);
    EXPECT_FALSE(desktop.paused());
}

// Sets environment variables for a scope, and puts back what was there.
class Environment {
public:
    // The old value is copied before the change, because the pointer from SDL_getenv may not
    // survive it. A null value unsets the variable, which is kept distinct from setting it to
    // empty.
    void Set(const char* name, const char* value) {
        const char* was = SDL_getenv(name);
        m_saved.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
        if (value)
            SDL_setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Undoing in reverse matters when a name was set twice: going from A to B to C stores A, then
    // B, and restoring B first and A last ends at A.
    ~Environment() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            if (it->second)
                SDL_setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Unset and empty are the same to SDL: neither names a display or a driver.
TEST(DesktopTest, AWindowRunWithoutADisplayStopsAtOnceAndSaysSo) {
    // The cast gives both list entries the type const char*; a bare nullptr beside a string
    // literal would not let the list's type be deduced.
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(value ? "empty values" : "unset");
        DataDir data;
        TempDir save;
        Environment env;
        // SDL_VIDEODRIVER has to go as well, since the test program presets it to the offscreen
        // driver, which needs no display.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) env.Set(name, value);
        sdl::Desktop desktop({data.path, save.path, 270, 480, false});
        EXPECT_TRUE(desktop.noDisplay());
        EXPECT_EQ(desktop.problem(), "there is no display to open the window on");
        desktop.Load([](Scene&) {});
        // Run must return a failure status even though a scene was loaded.
        EXPECT_EQ(desktop.Run(), 1);
    }
}

TEST(DesktopTest, ApplicationFactsComeFromAppJson) {
    headless::Log log;
    FolderResources shipped{SLIDECOOP_DATA_DIR};
    sdl::DesktopApp app(shipped, log);
    EXPECT_EQ(app.ProductName(), "Slide Coop");
    EXPECT_EQ(app.Version(), "1.0.0");
    EXPECT_EQ(app.Identifier(), "org.slidecoop.game");
    EXPECT_EQ(app.Setting("support-mail"), "support@slidecoop.org");
    EXPECT_EQ(app.Setting("store-page"), "https://play.google.com/store/apps/details?id=");
    // An unknown setting reads as empty and, as the log check below confirms, is not reported.
    EXPECT_EQ(app.Setting("nothing"), "");
    EXPECT_TRUE(log.lines.empty());
    // The language depends on the machine, so only its length can be checked.
    EXPECT_EQ(app.SystemLanguage().size(), 2u);

    TempDir empty;
    // The text is cut off after a version that is a number. The version must come back empty, with
    // a single log line naming the file.
    empty.Write("app.json", "{\"version\": 2, ");
    FolderResources broken{empty.path};
    sdl::DesktopApp fallback(broken, log);
    EXPECT_EQ(fallback.Version(), "");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("app.json"), std::string::npos);
}

TEST(DesktopTest, LanguageCodeIsTheLowerCaseTwoLetterLanguage) {
    EXPECT_EQ(sdl::LanguageCode("pt_BR"), "pt");
    EXPECT_EQ(sdl::LanguageCode("DE"), "de");
    // A three-letter code must not be shortened: "fil" cut to "fi" would turn Filipino into
    // Finnish.
    EXPECT_EQ(sdl::LanguageCode("fil"), "");
    EXPECT_EQ(sdl::LanguageCode(""), "");
}

TEST(DesktopTest, OnlyMailAndWebAddressesAreHandedToTheSystem) {
    headless::Log log;
    FolderResources shipped{SLIDECOOP_DATA_DIR};
    sdl::DesktopApp app(shipped, log);
    std::vector<std::string> opened;
    // Replacing the opener records the addresses instead of launching anything.
    app.opener = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    // An allowed scheme is not enough by itself: it must stand at the very start, and a line break
    // later in the address rejects it.
    for (auto url : {"file:///etc/passwd", "javascript:alert(1)", "xdg-open https://x", "https://a.b/\nrm -rf",
                     "ftp://host/x", ""})
        EXPECT_FALSE(app.OpenURL(url)) << url;
    EXPECT_TRUE(app.OpenURL("mailto:support@slidecoop.org?subject=Hi"));
    EXPECT_TRUE(app.OpenURL("HTTPS://play.google.com/store/apps/details?id=org.slidecoop.game"));
    // The count also proves that the refused addresses never reached the opener.
    EXPECT_EQ(opened.size(), 2u);
    app.opener = nullptr;  // no display: nothing leaves
    EXPECT_FALSE(app.OpenURL("https://example.org"));
    EXPECT_EQ(opened.size(), 2u);
}

TEST(DesktopTest, TheDesktopHasNoStoreToReviewIn) {
    sdl::DesktopReview review;
    auto request = review.RequestReviewFlow();
    auto launch = review.LaunchReviewFlow();
    // Both operations are finished on return, so a caller waiting on them is not held up.
    EXPECT_TRUE(request->done && launch->done);
    EXPECT_EQ(request->error, "NoStoreOnDesktop");
    EXPECT_EQ(launch->error, "NoStoreOnDesktop");
}

TEST(DesktopTest, AnalyticsEventsGoToTheSaveFolder) {
    DataDir data;
    TempDir save;
    sdl::Desktop desktop({data.path, save.path, 270, 480, true});
    desktop.analytics->LogEvent("LevelCompleted1");
    desktop.analytics->SetEnabled(false);
    desktop.analytics->LogEvent("Dropped");
    // Destroying the log closes off its writing before the file is read.
    desktop.analytics.reset();
    std::ifstream in(save.path / "events.jsonl");
    std::string line, all;
    while (std::getline(in, line)) all += line + "\n";
    EXPECT_NE(all.find("LevelCompleted1"), std::string::npos);
    EXPECT_EQ(all.find("Dropped"), std::string::npos);
}

// Asks for a reload once, as a replay during the tutorial does.
struct Reloader : ComponentOf<Reloader> {
    int* destroyed = nullptr;
    bool ask = false;
    void Start() override {
        if (ask) scene().services().app->ReloadScene();
    }
    void OnDestroy() override { ++*destroyed; }
};

TEST(DesktopTest, ReloadRebuildsTheSceneFromScratchAfterTheFrame) {
    DataDir data;
    TempDir save;
    sdl::Desktop desktop({data.path, save.path, 270, 480, true});
    int builds = 0, destroyed = 0;
    desktop.Load([&](Scene& s) {
        auto r = s.CreateObject("reloader")->AddComponent<Reloader>();
        r->destroyed = &destroyed;
        // Only the first build asks for a reload; asking on each build would rebuild the scene
        // endlessly.
        r->ask = builds++ == 0;
    });
    EXPECT_EQ(desktop.Screenshot(nullptr, 0.1f, save.path / "shot.png"), 0);
    EXPECT_EQ(builds, 2);
    // The second scene is still alive here, so the single count belongs to the first.
    EXPECT_EQ(destroyed, 1) << "the old scene's components heard OnDestroy";
}

// ---- sound ----

class AudioTest : public ::testing::Test {
protected:
    FolderResources shipped{SLIDECOOP_DATA_DIR};
    headless::Log log;
};

TEST_F(AudioTest, PlayersAreChannelsWithGroupVolumeAndMute) {
    sdl::MixerAudio audio(shipped, log);
    audio.OpenNow();
    ASSERT_FALSE(audio.silent()) << "the dummy sound driver opens";
    EXPECT_TRUE(audio.Preload("_Audio/Music/Soundtrack"));
    EXPECT_FALSE(audio.Preload("_Audio/Sfx/Nothing"));
    int a = audio.CreatePlayer(), b = audio.CreatePlayer();
    for (int p : {a, b}) {
        audio.SetClip(p, "_Audio/Music/Soundtrack");
        audio.SetGroup(p, "Music");
        audio.SetLoop(p, true);
        audio.Play(p);
    }
    EXPECT_TRUE(audio.IsPlaying(a) && audio.IsPlaying(b)) << "two music players play at once (cross-fade)";
    audio.SetVolume(a, 0.5f);
    audio.SetGroupVolume("Music", 0.5f);
    // Full volume in the mixer is 128, and player and group volumes multiply: 128 × 0.5 × 0.5 = 32
    // for a, and 128 × 0.5 = 64 for b, whose own volume was left alone.
    EXPECT_EQ(audio.ChannelVolume(a), 32);
    EXPECT_EQ(audio.ChannelVolume(b), 64);
    audio.SetMute(b, true);
    EXPECT_EQ(audio.ChannelVolume(b), 0);
    audio.Stop(a);
    EXPECT_FALSE(audio.IsPlaying(a));
    audio.DestroyPlayer(b);
    // A destroyed player's number may still be asked about and answers false.
    EXPECT_FALSE(audio.IsPlaying(b));
}

TEST_F(AudioTest, WithoutASoundDeviceTheGameRunsSilentAndSaysSoOnce) {
    {
        Environment env;
        // This overrides the dummy driver the test program presets, and the old value returns when
        // the block ends.
        env.Set("SDL_AUDIODRIVER", "no-such-driver");
        sdl::MixerAudio audio(shipped, log);
        audio.OpenNow();
        EXPECT_TRUE(audio.silent());
        EXPECT_TRUE(audio.Preload("_Audio/Sfx/Win")) << "the clip exists, it is just not heard";
        int p = audio.CreatePlayer();
        audio.SetClip(p, "_Audio/Sfx/Win");
        audio.Play(p);
        audio.Play(p);
        EXPECT_FALSE(audio.IsPlaying(p));
        // Looping alone changes the answer: a silent one-shot clip counts as over at once, while a
        // looping one counts as playing.
        audio.SetLoop(p, true);
        audio.Play(p);
        EXPECT_TRUE(audio.IsPlaying(p)) << "music keeps counting as playing";
    }
    // One line covers the failed opening and all three Play calls.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("no sound device", 0), 0u);
}

}  // namespace
