#pragma once
// The browser's side of the SDL backend. A page cannot block in a loop of its
// own, so the frames come from the browser's animation callback, one call of
// Frame() each; the page being hidden or left stands for the pause of a
// phone app, and that is when the progress is stored for good.
#include <functional>
#include <memory>
#include <string>

#include "platform/Services.h"
#include "platform/sdl/Desktop.h"

struct SDL_Window;
struct SDL_Renderer;

namespace slidecoop::platform::web {

// Pops and peeks through the browser's vibration call, where the phone has
// one (desktop browsers and iPhones have none: the call does nothing there).
class BrowserHaptics : public IHaptics {
public:
    void Init() override {}
    void Pop() override;
    void Peek() override;
};

// Shares through the browser's share sheet where it has one (phones), else
// copies to the clipboard. The page keeps the last text in Module.lastShared.
class BrowserShare : public IShare {
public:
    Outcome Share(const std::string& text, const std::string& link) override;
    // The page's own address without its fragment.
    std::string PageAddress() override;
};

class WebLoop {
public:
    // The desktop backend supplies the services, the input and the event
    // handling; the host is the scene it drives (it must outlive the loop).
    WebLoop(sdl::Desktop& desktop, sdl::SceneHost& host);
    ~WebLoop();
    WebLoop(const WebLoop&) = delete;
    WebLoop& operator=(const WebLoop&) = delete;

    // Opens the window on the page's canvas (sized by the page) and a
    // renderer for it. Returns "" or why the game cannot be drawn.
    std::string Open(const std::string& title);
    // Hands itself to the browser's animation callback and returns; the
    // page keeps the loop alive from then on.
    void Start();

    // One animation frame: events, input, the scene's step, drawing.
    void Frame();
    // The page was hidden (or shown again).
    void Hidden(bool hidden);
    // Something outside the frames (a call from the page) gave the scene
    // work: the next animation frame steps it.
    void Wake() { m_resting = false; }
    // The page is being left: the game pauses as when hidden, and the
    // progress is stored at once.
    void Leaving();

    // The page's storage took the save folder (an empty reason) or refused
    // it: the board says so while it refuses.
    void Stored(const std::string& refusal);

    int frames() const { return m_frames; }

    // Called with the renderer after each frame it painted (before it is
    // presented), and the drawing of the last one, with its pixel size.
    std::function<void(const sdl::Renderer&, int pixelWidth, int pixelHeight)> painted;
    const sdl::Renderer* drawer() const { return m_drawer.get(); }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }

    // More of the data folder comes after the first board (set before
    // Open); FilesArrived says it is there: the pictures not found are
    // looked for again and the hidden screens prepared again.
    bool filesComing = false;
    void FilesArrived();

private:
    // The page's safe area, when it changed, for the layout.
    void TakeSafeArea(int windowWidth);
    void PauseGame();
    void Store(bool atOnce);
    void Stop();

    sdl::Desktop& m_desktop;
    sdl::SceneHost& m_host;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<sdl::Renderer> m_drawer;
    int m_pixelWidth = 0, m_pixelHeight = 0;
    unsigned long long m_last = 0;
    int m_frames = 0;
    bool m_shown = false;  // the first whole picture was shown
    bool m_stopped = false;
    bool m_hiding = false;   // the page is being hidden: what is saved is synchronised in full
    bool m_painted = false;  // the last step painted a frame to present
    // The last frame left nothing to do at once: no frame runs before m_wake
    // (a performance counter value) unless input comes.
    bool m_resting = false;
    unsigned long long m_wake = 0;
    // A frame waiting for its sprites is not painted, up to a number of
    // frames: a screen appears whole rather than piece by piece.
    int m_held = 0;
    // The pictures of the hidden screens are made in the frames' spare time
    // (Renderer::Prepare) and looked over again now and then.
    bool m_prepared = false;
    int m_sincePrepared = 0;
    void PrepareSome();
    int m_safeAreaVersion = 0;
};

}  // namespace slidecoop::platform::web
