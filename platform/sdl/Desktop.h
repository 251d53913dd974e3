#pragma once
// The SDL2 desktop backend: a window of any shape covered by the canvas,
// mouse and touch input, keys, SDL_mixer sound, settings in the per-user data
// folder, and a run without a display that writes one frame as a picture.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/FileSettings.h"
#include "platform/Keys.h"
#include "platform/Scene.h"
#include "platform/sdl/DesktopServices.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/PointerInput.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace slidecoop::platform::sdl {

class Renderer;

// What the backend drives: the scene on screen now and one frame of it. A
// host may replace its scene during a step (a scene reload).
class SceneHost {
public:
    virtual ~SceneHost() = default;
    virtual Scene& scene() = 0;
    virtual void Step(float dt) = 0;
};

// How far a screen's notch, rounded corners and system bars reach in from
// each edge, in the drawing's pixels.
struct Insets {
    float top = 0, right = 0, bottom = 0, left = 0;
};

struct DesktopOptions {
    std::filesystem::path dataDir;
    // Where settings.json and events.jsonl live; empty: the per-user data folder.
    std::filesystem::path saveDir;
    // The window (or, offscreen, the picture) in pixels.
    int width = 540, height = 960;
    // No display: SDL's offscreen video driver, the software renderer and a
    // fixed 1/60 s clock, so the same run gives the same picture.
    bool offscreen = false;
};

class Desktop {
public:
    explicit Desktop(DesktopOptions options);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Why the backend cannot run, or "" when it can.
    const std::string& problem() const { return m_problem; }
    // The problem is that a window run has no display to show its window on.
    bool noDisplay() const { return m_noDisplay; }
    Services services();

    // Builds a scene; the desktop builds it again from scratch, after the
    // frame, when the game asks for a scene reload.
    using Builder = std::function<void(Scene&)>;
    // Builds a fresh scene in place of the current one and drives it.
    void Load(const Builder& build);
    // Drives a scene someone else owns (and reloads); it must outlive the run.
    void Attach(SceneHost& host);

    // Opens the window and plays the loaded or attached scene until the
    // window is closed, the process is asked to stop or the game quits.
    // Returns the exit status: 1 when the settings could not be saved.
    int Run();
    // Steps fixed frames until ready() holds (when given; at most
    // maxReadyFrames), then for `seconds` more, and writes the last frame as
    // PNG. It ends the way a quit does: the scene hears it and the settings
    // are saved. Returns the exit status: 1 when the picture or the settings
    // could not be written.
    int Screenshot(const std::function<bool(Scene&)>& ready, float seconds, const std::filesystem::path& png,
                   int maxReadyFrames = 60 * 120);

    // Keys the game reacts to.
    KeyHandler onKey;
    // When set, Screenshot hands it the scene and the renderer that drew
    // the picture (which then also measures where labels' glyphs are), for
    // what the frame shows.
    std::function<void(Scene&, const Renderer&)> onScreenshot;

    // The scene being driven, or nullptr.
    Scene* scene() { return m_host ? &m_host->scene() : nullptr; }

    // Feeds one SDL event to input, keys and the window state. Run calls it
    // for every event; tests call it with made-up events.
    void HandleEvent(const SDL_Event& event);
    // Turns the pointer events since the last frame into this frame's touches
    // and presses the buttons that were tapped.
    void BeginFrame();
    // A press and release at a pixel of the drawing (y down), as a mouse
    // click there: the next frame sees the touch begin and its press, the
    // one after the touch end.
    void Tap(float x, float y);
    // The drawing size and the window size in the units pointer events use.
    void SetPointerSpace(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);

    bool quitRequested() const { return m_quit || app.quitRequested; }
    bool paused() const { return m_paused; }

    // The safe area the canvas is laid out in: a page sets it as the phone
    // reports it (it changes when the phone turns), a screenshot may take a
    // phone's notch and home bar.
    Insets safeArea;

    StderrLog log;
    DesktopResources resources;
    PointerInput input;
    std::unique_ptr<FileSettings> settings;
    std::unique_ptr<MixerAudio> audio;
    DesktopHaptics haptics;
    DesktopApp app;
    std::unique_ptr<IAnalytics> analytics;
    DesktopReview review;
    ClipboardShare share{app};

private:
    class BuiltHost;
    void Step(float dt);
    // The frame's drawing: painted only when it would look different from the
    // last one presented (or the window lost its pixels).
    void Draw(Scene& scene);
    // Shows the painted frame: with the software renderer only the box that
    // was painted goes to the window (all of it after the window lost its
    // pixels).
    void Present();
    // Tells the scene it quits and saves the settings; false when the save failed.
    bool EndScene();
    void Pause(bool paused);
    Vec2 PointerPosition(float windowX, float windowY) const;

    DesktopOptions m_options;
    std::string m_problem;
    bool m_sdl = false;
    bool m_noDisplay = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<Renderer> m_drawer;
    std::unique_ptr<SceneHost> m_ownHost;
    SceneHost* m_host = nullptr;
    bool m_quit = false;
    bool m_paused = false;
    bool m_minimized = false;
    bool m_painted = false;  // the last step painted a frame to present
    bool m_exposed = false;  // the window system lost the window's pixels
    bool m_showAll = false;  // the next present shows the whole window
    int m_pixelWidth = 0, m_pixelHeight = 0;
    float m_pointerScaleX = 1, m_pointerScaleY = 1;
};

// Where the per-user data of the game lives (SDL's preference folder), or
// empty when there is none, and *problem says why.
std::filesystem::path DefaultSaveDir(std::string* problem = nullptr);
// The installed data folder (beside the program, or share/slidecoop/data
// above it) when there is one, else fallback.
std::filesystem::path FindDataDir(const std::filesystem::path& fallback);

}  // namespace slidecoop::platform::sdl
