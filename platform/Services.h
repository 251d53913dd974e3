#pragma once
// The services a backend (headless, SDL) gives the game. Game code sees only
// these interfaces.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace slidecoop::platform {

// An operation that completes later; routines wait on `done`.
struct AsyncOperation {
    bool done = false;
    std::string error;  // empty on success, otherwise the error's name
};

class ILog {
public:
    virtual ~ILog() = default;
    virtual void Info(const std::string& line) = 0;
    virtual void Error(const std::string& line) = 0;
    // What happens often (every pop of the phone's motor): worth a line while
    // developing, noise in a player's log. A backend may drop it.
    virtual void Debug(const std::string& line) { Info(line); }
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // screen pixels
};

class IInput {
public:
    virtual ~IInput() = default;
    virtual int TouchCount() const = 0;
    virtual Touch GetTouch(int index) const = 0;
    // Touch positions are screen pixels; this many of them make one point of
    // the screen's own size (a CSS pixel in a browser, a window unit on the
    // desktop), so that distances a finger travels mean the same on any screen.
    virtual float PixelsPerPoint() const { return 1; }
};

// Read-only game data by resource path ("_Levels/Level 1", "_Translations/en").
class IResources {
public:
    virtual ~IResources() = default;
    // The text of a resource, or nothing when it does not exist or the path
    // leaves the data folder.
    virtual std::optional<std::string> LoadText(const std::string& path) = 0;
    // Resource names directly inside a folder, sorted, without extensions.
    virtual std::vector<std::string> List(const std::string& folder) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // Starts loading an audio clip; the operation's error is set when the clip
    // cannot be had.
    virtual std::shared_ptr<AsyncOperation> LoadClipAsync(const std::string& path) = 0;
    // Length in seconds of an audio clip, 0 when it cannot be told.
    virtual float ClipLength(const std::string& path) {
        (void)path;
        return 0;
    }
};

// Persistent named strings (the save text lives in one of them).
class ISettings {
public:
    virtual ~ISettings() = default;
    virtual std::string GetString(const std::string& key, const std::string& fallback) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Writes pending changes to durable storage.
    virtual void Save() = 0;
    // Whether progress reaches lasting storage; false while it cannot be kept
    // (no folder to save in, the last save failed, the browser's storage
    // refused it), so the game can say so.
    virtual bool Durable() { return true; }
};

// Sound output. Players are numbered; groups are mixer groups by name.
class IAudio {
public:
    virtual ~IAudio() = default;
    virtual int CreatePlayer() = 0;
    virtual void DestroyPlayer(int player) = 0;
    virtual void SetClip(int player, const std::string& clip) = 0;
    virtual void SetGroup(int player, const std::string& group) = 0;
    virtual void SetLoop(int player, bool loop) = 0;
    virtual void SetMute(int player, bool mute) = 0;
    virtual void SetVolume(int player, float volume) = 0;
    virtual void Play(int player) = 0;
    virtual void Stop(int player) = 0;
    virtual bool IsPlaying(int player) = 0;
    virtual void SetGroupVolume(const std::string& group, float volume) = 0;
};

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Init() = 0;
    virtual void Pop() = 0;
    virtual void Peek() = 0;
};

class IApp {
public:
    virtual ~IApp() = default;
    virtual std::string SystemLanguage() = 0;  // lower-case code, "en"
    virtual std::string Version() = 0;
    virtual std::string ProductName() = 0;
    virtual std::string Identifier() = 0;
    // A value supplied with the game ("support-mail", "store-page"), or "".
    virtual std::string Setting(const std::string& name) = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    // A keyboard is at hand (a desktop, not a phone's browser).
    virtual bool HasKeyboard() { return true; }
    // The player asked the system for less motion on the screen.
    virtual bool PrefersReducedMotion() { return false; }
    // Rebuilds the scene from scratch after the current frame.
    virtual void ReloadScene() = 0;
    // Opens a mailto:, http: or https: address; anything else is refused.
    virtual bool OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
};

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // Checks that the service can run; the operation's error names what is missing.
    virtual std::shared_ptr<AsyncOperation> CheckDependencies() = 0;
    virtual void SetEnabled(bool on) = 0;
    virtual void LogEvent(const std::string& name) = 0;
};

// The store's in-app review: request a flow, then launch it.
class IReview {
public:
    virtual ~IReview() = default;
    virtual std::shared_ptr<AsyncOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<AsyncOperation> LaunchReviewFlow() = 0;
    // There is a store to rate the game in (not on the desktop, nor in a browser).
    virtual bool HasStore() const { return true; }
};

// Hands a text with a link to the system for the player to send on: a
// phone's share sheet where there is one, else the clipboard.
class IShare {
public:
    virtual ~IShare() = default;
    enum class Outcome { Copied, ShareSheet, Failed };
    virtual Outcome Share(const std::string& text, const std::string& link) = 0;
    // The address a link to a board starts with ("https://slidecoop.org/"):
    // the page's own address in a browser.
    virtual std::string PageAddress() = 0;
};

struct Services {
    ILog* log = nullptr;
    IInput* input = nullptr;
    IResources* resources = nullptr;
    ISettings* settings = nullptr;
    IAudio* audio = nullptr;
    IHaptics* haptics = nullptr;
    IApp* app = nullptr;
    IAnalytics* analytics = nullptr;
    IReview* review = nullptr;
    // Whether the scene keeps its records of what widgets and tweens did; tests
    // and tools read them, a long desktop session has no use for them.
    bool keepRecords = true;
    IShare* share = nullptr;
};

// Only these address schemes may leave the game.
bool IsAllowedUrl(const std::string& url);
// Standard link escaping: UTF-8 percent-encoding in form style (space -> '+').
std::string EscapeURL(const std::string& text);

}  // namespace slidecoop::platform
