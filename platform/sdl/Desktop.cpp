#include "platform/sdl/Desktop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/FileAnalytics.h"
#include "platform/HitTest.h"
#include "platform/sdl/DisplayLoss.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/RendererChoice.h"

namespace slidecoop::platform::sdl {

namespace {

constexpr float kFixedFrame = 1.f / 60.f;
// A long stall (a dragged window, a debugger) must not turn into one huge step.
constexpr float kMaxFrame = 0.1f;
constexpr long long kMousePointer = LLONG_MIN;

std::optional<Key> KeyFor(SDL_Keycode code) {
    switch (code) {
        case SDLK_UP:
            return Key::Up;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_BACKSPACE:
        case SDLK_z:
            return Key::Undo;
        case SDLK_r:
            return Key::Replay;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        default:
            return std::nullopt;
    }
}

// Renames a file to a free "<name>.unreadable[-n]" beside it; the new path, or
// empty when it could not be moved.
std::filesystem::path KeepAside(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    for (int n = 0; n < 100; ++n) {
        auto target = file;
        target += n == 0 ? ".unreadable" : ".unreadable-" + std::to_string(n);
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(file, target, ec);
        return ec ? std::filesystem::path() : target;
    }
    return {};
}

// An environment variable that is set to something: an empty value counts as
// unset, as SDL itself takes it.
bool IsSet(const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value;
}

// Whether a window could be shown at all. On Linux and the BSDs a window
// needs an X or Wayland display, named by the environment, unless a video
// driver is chosen by name (SDL_VIDEODRIVER=KMSDRM on a bare console).
bool HasDisplay() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER");
#else
    return true;
#endif
}

// A closed terminal (SIGHUP) ends the game as SIGTERM does: SDL turns that
// into a quit, and the quit saves. A hang-up ignored from the start (nohup)
// stays ignored.
void EndOnHangUp() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    struct sigaction old {};
    if (::sigaction(SIGHUP, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
    struct sigaction hangUp {};
    hangUp.sa_handler = [](int) { ::raise(SIGTERM); };
    sigemptyset(&hangUp.sa_mask);
    ::sigaction(SIGHUP, &hangUp, nullptr);
#endif
}

}  // namespace

std::filesystem::path DefaultSaveDir(std::string* problem) {
    char* path = SDL_GetPrefPath("SlideCoop", "SlideCoop");
    if (!path) {
        if (problem) *problem = SDL_GetError();
        return {};
    }
    std::filesystem::path out(path);
    SDL_free(path);
    return out;
}

std::filesystem::path FindDataDir(const std::filesystem::path& fallback) {
    char* base = SDL_GetBasePath();
    if (!base) return fallback;
    std::filesystem::path dir(base);
    SDL_free(base);
    std::error_code ec;
    for (auto candidate : {dir / "data", dir / ".." / "share" / "slidecoop" / "data"})
        if (std::filesystem::is_regular_file(candidate / "app.json", ec)) return candidate.lexically_normal();
    return fallback;
}

Desktop::Desktop(DesktopOptions options)
    : resources(options.dataDir, [this](const std::string& line) { log.Error(line); }),
      app(resources, log),
      m_options(std::move(options)) {
    if (m_options.offscreen) {
        // Set before SDL starts: the run needs no display and no sound card.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        app.opener = nullptr;
        share.offscreen = true;
    }
    // The click that brings the window to the front also presses what it lands on.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // An offscreen run draws into a surface of its own and needs no video
    // system until it opens a window (SDL starts it then); a window run
    // checks at once that there is a display.
    if (!m_options.offscreen) {
        m_noDisplay = !HasDisplay();
        if (!m_noDisplay) {
            m_sdl = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
            if (!m_sdl) m_problem = std::string("SDL cannot start: ") + SDL_GetError();
        }
        // Without a display SDL falls back on its offscreen driver, whose
        // window nobody would see: unless that driver was asked for by name.
        const char* driver = m_sdl ? SDL_GetCurrentVideoDriver() : nullptr;
        if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
            !IsSet("SDL_VIDEODRIVER"))
            m_noDisplay = true;
        if (m_noDisplay) m_problem = "there is no display to open the window on";
    }

    std::string noFolder;
    std::filesystem::path saveDir = m_options.saveDir.empty() ? DefaultSaveDir(&noFolder) : m_options.saveDir;
    if (saveDir.empty())
        // No home (HOME and XDG_DATA_HOME unset, or not folders): the game
        // plays, but keeps nothing; it never guesses a folder of its own.
        log.Error("there is no folder to keep progress in (" + noFolder +
                  "): this game is not saved; --save-dir DIR keeps it in DIR");
    else if (auto problem = MakePrivateFolder(saveDir); !problem.empty())
        log.Error("save " + problem);
    settings = std::make_unique<FileSettings>(saveDir.empty() ? saveDir : saveDir / "settings.json");
    if (!settings->problem().empty()) {
        // The next save would write over the unreadable file: keep it aside
        // so whatever progress it still holds can be recovered by hand.
        log.Error(settings->problem());
        auto kept = KeepAside(settings->file());
        if (!kept.empty()) log.Error("the unreadable settings file is kept as " + kept.string());
    }
    if (!settings->notice().empty()) log.Error(settings->notice());
    analytics = std::make_unique<FileAnalytics>(saveDir.empty() ? saveDir : saveDir / "events.jsonl");
    EndOnHangUp();

    audio = std::make_unique<MixerAudio>(resources, log);
    resources.audio = audio.get();
}

Desktop::~Desktop() {
    m_host = nullptr;
    m_ownHost.reset();
    m_drawer.reset();
    resources.audio = nullptr;
    audio.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdl) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Services Desktop::services() {
    return {&log, &input,          &resources, settings.get(), audio.get(), &haptics,
            &app, analytics.get(), &review,    false,          &share};
}

// A scene the desktop builds itself, rebuilt from scratch when the game asks.
class Desktop::BuiltHost : public SceneHost {
public:
    BuiltHost(Desktop& desktop, Builder build) : m_desktop(desktop), m_build(std::move(build)) { Build(); }
    ~BuiltHost() override {
        if (m_scene) m_scene->Unload();
    }
    Scene& scene() override { return *m_scene; }
    void Step(float dt) override {
        m_scene->Step(dt);
        if (!m_desktop.app.reloadRequested) return;
        m_desktop.app.reloadRequested = false;
        // The old components let go of their singletons before the new ones wake.
        m_scene->Unload();
        m_scene.reset();
        Build();
    }

private:
    void Build() {
        m_scene = std::make_unique<Scene>(m_desktop.services());
        m_build(*m_scene);
        m_scene->Activate();
    }
    Desktop& m_desktop;
    Builder m_build;
    std::unique_ptr<Scene> m_scene;
};

void Desktop::Load(const Builder& build) {
    app.reloadRequested = false;
    m_host = nullptr;
    m_ownHost.reset();
    m_ownHost = std::make_unique<BuiltHost>(*this, build);
    m_host = m_ownHost.get();
}

void Desktop::Attach(SceneHost& host) {
    m_host = nullptr;
    m_ownHost.reset();
    m_host = &host;
}

void Desktop::Step(float dt) {
    Scene& s = m_host->scene();
    if (m_drawer && !s.drawHook) s.drawHook = [this](Scene& drawn) { Draw(drawn); };
    m_painted = false;
    m_host->Step(dt);
}

void Desktop::Draw(Scene& scene) {
    if (!m_drawer->Collect(scene, m_pixelWidth, m_pixelHeight) && !m_exposed) return;
    m_drawer->Paint();
    m_painted = true;
    m_showAll = m_exposed;
    m_exposed = false;
}

void Desktop::Present() {
    if (!m_drawer->paintsChangesOnly()) {
        SDL_RenderPresent(m_renderer);
        return;
    }
    // The window's pixels live in our memory; the window system gets the box.
    SDL_RenderFlush(m_renderer);
    const SDL_Rect all{0, 0, m_pixelWidth, m_pixelHeight};
    const SDL_Rect& box = m_showAll ? all : m_drawer->paintedBox();
    if (box.w > 0 && box.h > 0) SDL_UpdateWindowSurfaceRects(m_window, &box, 1);
}

bool Desktop::EndScene() {
    if (!m_host) return true;
    m_host->scene().BroadcastQuit();
    settings->Save();
    if (settings->problem().empty()) return true;
    log.Error(settings->problem());
    return false;
}

void Desktop::Pause(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    if (paused) input.CancelAll();
    if (!m_host) return;
    m_host->scene().BroadcastPause(paused);
    // The game hands its progress to the settings when it pauses; keep it on disk.
    if (paused) {
        settings->Save();
        if (!settings->problem().empty()) log.Error(settings->problem());
    }
}

void Desktop::SetPointerSpace(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
    m_pixelWidth = pixelWidth;
    m_pixelHeight = pixelHeight;
    m_pointerScaleX = windowWidth > 0 ? float(pixelWidth) / windowWidth : 1;
    m_pointerScaleY = windowHeight > 0 ? float(pixelHeight) / windowHeight : 1;
    input.pixelsPerPoint = m_pointerScaleX;
}

void Desktop::Tap(float x, float y) {
    const Vec2 at{x, m_pixelHeight - y};
    input.Down(kMousePointer, at);
    input.Up(kMousePointer, at);
}

// Touch positions are screen pixels of the drawing (sharp on high-DPI
// screens) with the origin at the bottom left and y pointing up.
Vec2 Desktop::PointerPosition(float windowX, float windowY) const {
    return {windowX * m_pointerScaleX, m_pixelHeight - windowY * m_pointerScaleY};
}

void Desktop::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            m_quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Pause(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    m_minimized = true;
                    Pause(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Pause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    m_minimized = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    m_minimized = false;
                    Pause(false);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    m_exposed = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input.Down(kMousePointer, PointerPosition(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (!(e.motion.state & SDL_BUTTON_LMASK) && input.IsDown(kMousePointer))
                // The button came up outside the window.
                input.Up(kMousePointer, PointerPosition(float(e.motion.x), float(e.motion.y)));
            else
                input.Move(kMousePointer, PointerPosition(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input.Up(kMousePointer, PointerPosition(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            Vec2 p{e.tfinger.x * m_pixelWidth, m_pixelHeight - e.tfinger.y * m_pixelHeight};
            long long id = static_cast<long long>(e.tfinger.fingerId);
            if (id == kMousePointer) ++id;
            if (e.type == SDL_FINGERDOWN)
                input.Down(id, p);
            else if (e.type == SDL_FINGERMOTION)
                input.Move(id, p);
            else
                input.Up(id, p);
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (auto key = KeyFor(e.key.keysym.sym); key && onKey) onKey(*key);
            break;
        default:
            break;
    }
}

void Desktop::BeginFrame() {
    if (audio) audio->Poll();
    input.BeginFrame();
    if (!m_host) return;
    Viewport v = Viewport::Fit(m_pixelWidth, m_pixelHeight);
    v.Inset(safeArea.top, safeArea.right, safeArea.bottom, safeArea.left);
    m_host->scene().SetCanvas(v.canvas);
    auto canvas = [&](Vec2 p) { return v.ToCanvas({p.x, m_pixelHeight - p.y}); };
    Scene& scene = m_host->scene();
    for (auto& press : input.TakePresses()) PressAt(scene, canvas(press.down), canvas(press.up));
    scene.held = nullptr;
    for (Vec2 p : input.HeldPoints())
        if (GameObject* pressable = PressableAt(scene, canvas(p))) {
            scene.held = pressable->self();
            break;
        }
}

int Desktop::Screenshot(const std::function<bool(Scene&)>& ready, float seconds, const std::filesystem::path& png,
                        int maxReadyFrames) {
    if (!m_problem.empty() || !m_host) {
        log.Error(m_problem.empty() ? "nothing to draw: no scene" : m_problem);
        return 1;
    }
    const int width = m_options.width, height = m_options.height;
    SetPointerSpace(width, height, width, height);
    auto step = [&] {
        BeginFrame();
        Step(kFixedFrame);
    };
    int frames = 0;
    if (ready)
        while (!ready(m_host->scene()) && frames < maxReadyFrames && !quitRequested()) {
            step();
            ++frames;
        }
    if (ready && !ready(m_host->scene()))
        log.Error("the scene did not get ready in " + std::to_string(frames) + " frames");
    int more = static_cast<int>(std::ceil(std::max(0.f, seconds) / kFixedFrame - 1e-4f));
    for (int i = 0; i < more && !quitRequested(); ++i) step();
    int status = 0;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* soft = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!soft) {
        log.Error(std::string("the frame cannot be drawn: ") + SDL_GetError());
        status = 1;
    } else {
        Renderer drawer(soft, resources, log);
        drawer.measureInk = static_cast<bool>(onScreenshot);
        drawer.Draw(m_host->scene(), width, height);
        SDL_RenderPresent(soft);
        if (onScreenshot) onScreenshot(m_host->scene(), drawer);
        // Written through a stream whose closing is checked too: the last
        // bytes reach the file only then (a full disk says so there).
        SDL_RWops* out = SDL_RWFromFile(png.string().c_str(), "wb");
        const bool written = out && IMG_SavePNG_RW(surface, out, 0) == 0;
        const bool closed = out && SDL_RWclose(out) == 0;
        if (!written || !closed) {
            log.Error("cannot write " + png.string() + ": " + SDL_GetError());
            status = 1;
        }
        SDL_DestroyRenderer(soft);
    }
    if (surface) SDL_FreeSurface(surface);
    return EndScene() ? status : 1;
}

int Desktop::Run() {
    if (!m_problem.empty() || !m_host) {
        log.Error(m_problem.empty() ? "nothing to play: no scene" : m_problem);
        return 1;
    }
    // Portrait, fitted to the display when the display is smaller.
    int w = m_options.width, h = m_options.height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h * 0.92) {
        float k = usable.h * 0.92f / h;
        w = std::max(90, int(w * k));
        h = std::max(160, int(h * k));
    }
    std::string title = app.ProductName().empty() ? "slidecoop" : app.ProductName();
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        log.Error(std::string("the window cannot be opened: ") + SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(m_window, 180, 320);
    const RendererChoice choice = ChooseRenderer(m_window);
    m_renderer = OpenRenderer(m_window, choice.kind);
    if (!m_renderer) {
        log.Error(std::string("nothing to draw with: ") + SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_renderer, &info) == 0)
        log.Info(std::string("drawing with ") + info.name +
                 ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " (vsync)" : "") + ": " + choice.why);
    m_drawer = std::make_unique<Renderer>(m_renderer, resources, log);
    WhenDisplayIsLost(m_window, [this] {
        log.Error("the display connection is lost: saving, then the game ends");
        EndScene();
    });

    auto updateSpace = [&] {
        int pw = 0, ph = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(m_renderer, &pw, &ph);
        SDL_GetWindowSize(m_window, &ww, &wh);
        SetPointerSpace(pw, ph, ww, wh);
    };
    updateSpace();

    const double frequency = double(SDL_GetPerformanceFrequency());
    auto since = [frequency](Uint64 start) { return double(SDL_GetPerformanceCounter() - start) / frequency; };
    Uint64 last = SDL_GetPerformanceCounter();
    // The last frame left nothing to do at once: the loop sleeps until input
    // or the scene's next due time, and the frame after steps the clock by
    // all the time that passed.
    bool resting = false;
    while (!quitRequested()) {
        SDL_Event e;
        if (m_minimized) {
            // Nothing to see: sleep until something happens.
            if (SDL_WaitEventTimeout(&e, 250)) HandleEvent(e);
            last = SDL_GetPerformanceCounter();
        } else if (resting && !input.Active() && !m_exposed) {
            Scene& scene = m_host->scene();
            const double wait = scene.NextDue() - scene.time() - since(last);
            const int ms = std::isinf(wait) ? -1 : int(std::ceil(std::clamp(wait, 0.0, 3600.0) * 1000));
            if (ms != 0 && SDL_WaitEventTimeout(&e, ms)) HandleEvent(e);
        }
        while (SDL_PollEvent(&e)) HandleEvent(e);
        if (quitRequested()) break;
        if (m_minimized) continue;
        updateSpace();
        BeginFrame();
        const Uint64 start = SDL_GetPerformanceCounter();
        const double elapsed = double(start - last) / frequency;
        last = start;
        Step(float(resting ? elapsed : std::min<double>(kMaxFrame, elapsed)));
        if (m_painted) Present();
        resting = !m_host->scene().Animating();
        // Vsync paces the frames it presents; others wait out the rest of the frame.
        const double budget = 1.0 / (app.targetFrameRate > 0 ? app.targetFrameRate : 60);
        const double spent = since(start);
        if (!resting && spent < budget - 0.002) SDL_Delay(Uint32((budget - spent) * 1000));
    }
    return EndScene() ? 0 : 1;
}

}  // namespace slidecoop::platform::sdl
