#include "platform/web/WebLoop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/sdl/Renderer.h"

namespace slidecoop::platform::web {

namespace {

// A tab that comes back after a while must not turn into one huge step.
constexpr double kMaxFrame = 0.1;
// Seconds of sprite rasterising in one frame: while the loading screen covers
// the first picture, and once the game is shown.
constexpr double kLoadingRasterBudget = 0.04;
constexpr double kRasterBudget = 0.02;
// Seconds of a frame given to the pictures of the screens not shown yet, and
// how many frames later they are looked over again (the prepared ones are
// kept while they are; labels for 120 frames).
constexpr double kPrepareBudget = 0.008;
constexpr int kPrepareAgainFrames = 60;
// The most frames a picture waits for its sprites before it is painted
// without the missing ones.
constexpr int kMostHeldFrames = 30;

SDL_Event AppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The loop the page's storage reports to.
WebLoop* g_running = nullptr;

}  // namespace

}  // namespace slidecoop::platform::web

// Called by the page when its storage took the save folder (0) or refused it (1).
extern "C" EMSCRIPTEN_KEEPALIVE void slidecoop_storage_refused(int refused) {
    using slidecoop::platform::web::g_running;
    if (g_running) g_running->Stored(refused ? "the browser's storage refused the progress" : "");
}

namespace slidecoop::platform::web {

void BrowserHaptics::Pop() {
    EM_ASM({
        if (navigator.vibrate) navigator.vibrate(20);
    });
}

IShare::Outcome BrowserShare::Share(const std::string& text, const std::string& link) {
    // (No comma outside parentheses: the macro would split the script there.)
    const int how = EM_ASM_INT(
        {
            var what = {};
            what.text = UTF8ToString($0);
            var url = UTF8ToString($1);
            if (url) what.url = url;
            Module.lastShared = url ? what.text + '\n' + url : what.text;
            if (navigator.share) {
                navigator.share(what).catch(function(e) { console.warn('share: the share sheet gave up: ' + e); });
                return 1;
            }
            if (navigator.clipboard && navigator.clipboard.writeText) {
                navigator.clipboard.writeText(Module.lastShared).catch(function(e) {
                    console.warn('share: the clipboard refused the line: ' + e);
                });
                return 2;
            }
            return 0;
        },
        text.c_str(), link.c_str());
    return how == 1 ? Outcome::ShareSheet : how == 2 ? Outcome::Copied : Outcome::Failed;
}

std::string BrowserShare::PageAddress() {
    const int bytes = EM_ASM_INT({ return lengthBytesUTF8(location.origin + location.pathname); });
    std::string out(static_cast<std::size_t>(std::max(bytes, 0)) + 1, '\0');
    EM_ASM({ stringToUTF8(location.origin + location.pathname, $0, $1); }, out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(std::max(bytes, 0)));
    return out;
}

void BrowserHaptics::Peek() {
    EM_ASM({
        if (navigator.vibrate) navigator.vibrate(8);
    });
}

WebLoop::WebLoop(sdl::Desktop& desktop, sdl::SceneHost& host) : m_desktop(desktop), m_host(host) {}

WebLoop::~WebLoop() {
    if (g_running == this) g_running = nullptr;
    m_drawer.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
}

std::string WebLoop::Open(const std::string& title) {
    if (!m_desktop.problem().empty()) return m_desktop.problem();
    // The page's style sizes the canvas (the whole screen of a phone); a
    // resizable window follows it, drawn at the screen's own pixel density.
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    int w = std::max(90, int(cssWidth)), h = std::max(160, int(cssHeight));
    // Made for WebGL from the start: a window the renderer has to make again
    // for it sizes the canvas's drawing buffer at the screen's density twice
    // more (some 25 ms on a phone, all of it before the first board).
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) return std::string("the canvas cannot be used: ") + SDL_GetError();
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer) {
        // No WebGL: the canvas still takes pixels drawn without it. Those
        // pixels are the window's own size, so the canvas must not be made the
        // screen's density larger (they would fill only a corner of it); the
        // page's style stretches the picture over the canvas instead.
        m_desktop.log.Info(std::string("drawing without WebGL: ") + SDL_GetError());
        SDL_DestroyWindow(m_window);
        m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                    SDL_WINDOW_RESIZABLE);
        if (!m_window) return std::string("the canvas cannot be used: ") + SDL_GetError();
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_renderer) return std::string("nothing to draw with: ") + SDL_GetError();
    m_drawer = std::make_unique<sdl::Renderer>(m_renderer, m_desktop.resources, m_desktop.log);
    m_drawer->filesComing = filesComing;
    // The page's thread is the game's only one: the first picture's sprites
    // are made over several frames rather than in one long task that holds
    // up the page, and the page shows the game once the picture is whole.
    m_drawer->rasterBudget = kLoadingRasterBudget;
    if (m_desktop.audio) m_desktop.audio->held = true;
    return "";
}

void WebLoop::Start() {
    m_last = SDL_GetPerformanceCounter();
    // Every save of the settings file (a pause, a win, the end) goes on into
    // the browser's storage.
    m_desktop.settings->saved = [this] { Store(!m_hiding); };
    g_running = this;
    // A stored save that could not be read was kept aside beside the new
    // one: into the browser's storage with it at once, as on the desktop.
    if (!m_desktop.settings->problem().empty()) Store(false);
    emscripten_set_visibilitychange_callback(this, false,
                                             [](int, const EmscriptenVisibilityChangeEvent* event, void* self) {
                                                 static_cast<WebLoop*>(self)->Hidden(event->hidden);
                                                 return EM_FALSE;
                                             });
    emscripten_set_beforeunload_callback(this, [](int, const void*, void* self) -> const char* {
        static_cast<WebLoop*>(self)->Leaving();
        return nullptr;  // never ask the player to stay
    });
    // 0 frames per second: the browser's own pace (requestAnimationFrame).
    emscripten_set_main_loop_arg([](void* self) { static_cast<WebLoop*>(self)->Frame(); }, this, 0, false);
}

void WebLoop::Frame() {
    if (m_stopped) return;
    // Asleep: nothing is due before m_wake and no input waits. The browser
    // calls in every animation frame; this check is all it costs.
    const unsigned long long now = SDL_GetPerformanceCounter();
    if (m_resting && now < m_wake && !m_desktop.input.Active() &&
        SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) {
        PrepareSome();
        return;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // SDL says "terminating" when the page is being left; the page may
        // still come back from the browser's history, so leaving is handled
        // as a pause (Leaving) and never as the end of the game.
        if (e.type == SDL_APP_TERMINATING) continue;
        m_desktop.HandleEvent(e);
    }
    if (m_desktop.quitRequested()) {
        Stop();
        return;
    }
    int windowWidth = 0, windowHeight = 0;
    SDL_GetRendererOutputSize(m_renderer, &m_pixelWidth, &m_pixelHeight);
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    m_desktop.SetPointerSpace(m_pixelWidth, m_pixelHeight, windowWidth, windowHeight);
    TakeSafeArea(windowWidth);
    m_desktop.BeginFrame();

    const double frequency = double(SDL_GetPerformanceFrequency());
    const double dt = double(now - m_last) / frequency;
    m_last = now;
    // A scene built again after a reload has no drawing hook yet.
    Scene& scene = m_host.scene();
    // Until the first picture is whole the page's loading screen covers the
    // canvas: its sprites are made, but nothing is painted. Then only a frame
    // that looks different from the last one painted is painted.
    if (!scene.drawHook)
        scene.drawHook = [this](Scene& drawn) {
            const bool changed = m_drawer->Collect(drawn, m_pixelWidth, m_pixelHeight);
            if (!changed) return;
            // Until the first picture is whole nothing is painted; after it, a
            // picture waits for its sprites a few frames at most.
            if (!m_drawer->complete() && (!m_shown || m_held++ < kMostHeldFrames)) return;
            m_held = 0;
            m_drawer->Paint();
            m_painted = true;
            if (painted) painted(*m_drawer, m_pixelWidth, m_pixelHeight);
        };
    m_painted = false;
    // After a sleep the clock steps by all the time that passed.
    m_host.Step(float(m_resting ? dt : std::clamp(dt, 0.0, kMaxFrame)));
    if (m_painted) SDL_RenderPresent(m_renderer);
    ++m_frames;
    if (++m_sincePrepared >= kPrepareAgainFrames) m_prepared = false;
    PrepareSome();
    // Sprites still to be made keep the frames coming, as anything due does.
    Scene& next = m_host.scene();
    m_resting = m_drawer->complete() && !next.Animating();
    if (m_resting) {
        const double wait = std::min(next.NextDue() - next.time(), 3600.0);
        m_wake = now + static_cast<unsigned long long>(std::max(0.0, wait) * frequency);
    }
    if (!m_shown && m_drawer->complete()) {
        m_shown = true;
        m_drawer->rasterBudget = kRasterBudget;
        if (m_desktop.audio) m_desktop.audio->held = false;
        // With the number of its pictures that come later (none, as a rule).
        EM_ASM(
            {
                if (Module.gameStarted) Module.gameStarted($0);
            },
            m_drawer->awaitedSprites());
    }
}

void WebLoop::FilesArrived() {
    filesComing = false;
    if (!m_drawer) return;
    m_drawer->LookAgain();
    m_prepared = false;
    // The next frame draws what was missing.
    m_resting = false;
}

void WebLoop::PrepareSome() {
    if (!m_shown || m_prepared || m_pixelWidth <= 0) return;
    m_prepared = m_drawer->Prepare(m_host.scene(), m_pixelWidth, m_pixelHeight, kPrepareBudget);
    if (m_prepared) m_sincePrepared = 0;
}

void WebLoop::TakeSafeArea(int windowWidth) {
    const int version = EM_ASM_INT({ return Module.safeAreaVersion | 0; });
    if (version == m_safeAreaVersion || windowWidth <= 0) return;
    m_safeAreaVersion = version;
    // The page measures CSS pixels; the canvas is drawn at the screen's density.
    const float k = float(m_pixelWidth) / float(windowWidth);
    auto inset = [k](int side) {
        return k * float(EM_ASM_DOUBLE({ return (Module.safeAreaInsets || [])[$0] || 0; }, side));
    };
    m_desktop.safeArea = {inset(0), inset(1), inset(2), inset(3)};
}

void WebLoop::Hidden(bool hidden) {
    if (m_stopped) return;
    // The game hears the pause or the return: a frame shows what it did.
    m_resting = false;
    if (!hidden) {
        m_desktop.HandleEvent(AppEvent(SDL_APP_DIDENTERFOREGROUND));
        m_last = SDL_GetPerformanceCounter();
        return;
    }
    m_hiding = true;
    PauseGame();
    m_hiding = false;
}

void WebLoop::Leaving() {
    if (m_stopped) return;
    PauseGame();
}

// The game hands its progress to the settings file when it pauses. Already
// paused (the window lost the focus earlier, or the page was hidden before it
// was left): the game may have moved on since, so it hears a fresh pause.
void WebLoop::PauseGame() {
    if (m_desktop.paused()) m_desktop.HandleEvent(AppEvent(SDL_APP_DIDENTERFOREGROUND));
    m_desktop.HandleEvent(AppEvent(SDL_APP_WILLENTERBACKGROUND));
}

// The settings file was written (the game paused, won or ended); the page
// copies the save folder into the browser's storage. Hidden, the page has
// time for its full synchronisation; otherwise (a win, the page being left)
// every file goes out at once in one write, so that leaving the page right
// after a win finds no synchronisation still on its way.
void WebLoop::Store(bool atOnce) {
    int asked = EM_ASM_INT(
        {
            if (!Module.storeSaveFolder) return 0;
            Module.storeSaveFolder($0 != 0);
            return 1;
        },
        atOnce);
    if (!asked) m_desktop.log.Error("the page keeps no save folder: progress is lost when the page is left");
}

void WebLoop::Stored(const std::string& refusal) {
    if (refusal == m_desktop.settings->storeProblem) return;
    if (!refusal.empty()) m_desktop.log.Error(refusal + ": progress will be lost when the page is left");
    m_desktop.settings->storeProblem = refusal;
    // The board shows it (or stops showing it) in the next frame.
    m_resting = false;
}

// The game asked to quit: a page cannot close itself, so the game ends the
// way a quit does and the page says so.
void WebLoop::Stop() {
    m_stopped = true;
    emscripten_cancel_main_loop();
    m_host.scene().BroadcastQuit();
    m_desktop.settings->Save();
    if (!m_desktop.settings->problem().empty()) m_desktop.log.Error(m_desktop.settings->problem());
    EM_ASM({
        if (Module.gameEnded) Module.gameEnded();
    });
}

}  // namespace slidecoop::platform::web
