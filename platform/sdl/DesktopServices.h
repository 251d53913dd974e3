#pragma once
// The small desktop services: log, resources that decode clips ahead,
// application facts and actions, haptics and the store review.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/FolderResources.h"

namespace slidecoop::platform::sdl {

class MixerAudio;

// Lines to standard error.
class StderrLog : public ILog {
public:
    void Info(const std::string& line) override;
    void Error(const std::string& line) override;
    // Only in builds for developing (without NDEBUG): a release build says
    // nothing per pop or per frame.
    void Debug(const std::string& line) override;
    bool quiet = false;  // keep the info lines to oneself
};

// Game data from a folder; audio clips are decoded when they are asked for,
// so the operation is complete when it is returned.
class DesktopResources : public FolderResources {
public:
    using FolderResources::FolderResources;
    std::shared_ptr<AsyncOperation> LoadClipAsync(const std::string& path) override;
    MixerAudio* audio = nullptr;
};

// Facts about the application come from one file shipped with the data,
// "app.json": productName, version, identifier and the supplied settings
// (every other string field, e.g. "support-mail", "store-page").
class DesktopApp : public IApp {
public:
    DesktopApp(IResources& resources, ILog& log);

    std::string SystemLanguage() override;
    std::string Version() override { return m_version; }
    std::string ProductName() override { return m_productName; }
    std::string Identifier() override { return m_identifier; }
    std::string Setting(const std::string& name) override;
    void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
    bool HasKeyboard() override { return keyboard; }
    bool PrefersReducedMotion() override { return reducedMotion; }
    void ReloadScene() override { reloadRequested = true; }
    bool OpenURL(const std::string& url) override;
    void Quit() override { quitRequested = true; }

    int targetFrameRate = 60;
    bool keyboard = true;        // the page of a touch device says otherwise
    bool reducedMotion = false;  // a page takes it from the browser
    bool reloadRequested = false;
    bool quitRequested = false;
    // The system language when set (the command line may choose one).
    std::string languageOverride;
    // What hands an allowed address to the system; SDL_OpenURL by default.
    // Empty: addresses are logged and not opened (runs without a display).
    std::function<bool(const std::string&)> opener;

private:
    ILog& m_log;
    std::string m_productName, m_version, m_identifier;
    std::map<std::string, std::string> m_settings;
};

// Sharing on the desktop copies the text and its link to the clipboard. In
// an offscreen run (no display, no clipboard) the text is kept instead.
class ClipboardShare : public IShare {
public:
    explicit ClipboardShare(IApp& app) : m_app(app) {}
    Outcome Share(const std::string& text, const std::string& link) override;
    // The "share-page" setting of app.json.
    std::string PageAddress() override { return m_app.Setting("share-page"); }
    bool offscreen = false;
    std::vector<std::string> kept;

private:
    IApp& m_app;
};

// The desktop has no vibration motor; the calls are counted.
class DesktopHaptics : public IHaptics {
public:
    void Init() override { ++inits; }
    void Pop() override { ++pops; }
    void Peek() override { ++peeks; }
    int inits = 0, pops = 0, peeks = 0;
};

// No store on the desktop: both calls end with this error.
class DesktopReview : public IReview {
public:
    static constexpr const char* kError = "NoStoreOnDesktop";
    std::shared_ptr<AsyncOperation> RequestReviewFlow() override;
    std::shared_ptr<AsyncOperation> LaunchReviewFlow() override;
    bool HasStore() const override { return false; }
};

// The lower-case two-letter language of a locale name ("pt_BR" -> "pt"), or "".
std::string LanguageCode(const std::string& locale);

}  // namespace slidecoop::platform::sdl
