/*
 * Backs the game's logging, clip loading, application facts, link opening, store review and
 * sharing with SDL and the data folder. A clip request yields an operation that is either done on
 * return or finished later by MixerAudio, when it takes in the background decoding. The
 * application facts are read once, in the constructor, and answered from memory afterwards.
 * Failures reach the caller as false, an Outcome or an error text on the operation.
 */
#include "platform/sdl/DesktopServices.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/sdl/MixerAudio.h"

namespace slidecoop::platform::sdl {

void StderrLog::Info(const std::string& line) {
    if (!quiet) std::fprintf(stderr, "%s\n", line.c_str());
}
void StderrLog::Error(const std::string& line) { std::fprintf(stderr, "error: %s\n", line.c_str()); }
void StderrLog::Debug([[maybe_unused]] const std::string& line) {
#ifndef NDEBUG
    Info(line);
#endif
}

std::shared_ptr<AsyncOperation> DesktopResources::LoadClipAsync(const std::string& path) {
    auto op = std::make_shared<AsyncOperation>();
    // MixerAudio keeps a share of op and marks it done later. It declines clips that are short,
    // already decoded, free to stream or asked for before the device is open; those fall through
    // and are done on return.
    if (Resolve(path) && audio && audio->PreloadInBackground(path, op)) return op;
    op->done = true;
    if (audio && audio->Coming(path)) return op;  // heard once it has arrived (music) or not at all (an effect)
    if (!Resolve(path))
        op->error = "NotFound";
    else if (audio && !audio->Preload(path))
        op->error = "CannotDecode";
    return op;
}

DesktopApp::DesktopApp(IResources& resources, ILog& log) : m_log(log) {
    // Set before the file is read, so links still open when the early returns below leave the
    // facts empty.
    opener = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    auto text = resources.LoadText("app");
    if (!text) {
        m_log.Error("app.json is missing from the data folder; product name, version and links are empty");
        return;
    }
    // With exceptions turned off, malformed text gives a discarded value, which fails the
    // is_object test below.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        m_log.Error("app.json is not a JSON object; product name, version and links are empty");
        return;
    }
    for (auto& [key, value] : j.items()) {
        if (!value.is_string()) {
            m_log.Error("app.json: \"" + key + "\" is not a string; ignored");
            continue;
        }
        auto v = value.get<std::string>();
        if (key == "productName")
            m_productName = v;
        else if (key == "version")
            m_version = v;
        else if (key == "identifier")
            m_identifier = v;
        else
            m_settings[key] = v;
    }
}

std::string DesktopApp::Setting(const std::string& name) {
    auto it = m_settings.find(name);
    return it == m_settings.end() ? "" : it->second;
}

// Letters are taken up to the first other character, so "en-US" gives "en", while "fil_PH" gives
// "" because three letters are not cut down to two.
std::string LanguageCode(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code.size() == 2 ? code : "";
}

std::string DesktopApp::SystemLanguage() {
    if (!languageOverride.empty()) return languageOverride;
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // The list ends with an entry whose language is null; the first entry that yields a
        // two-letter code wins.
        for (SDL_Locale* l = locales; l->language && code.empty(); ++l) code = LanguageCode(l->language);
        SDL_free(locales);
    }
    return code.empty() ? "en" : code;
}

bool DesktopApp::OpenURL(const std::string& url) {
    // Only mail and web addresses leave the game, and never through a shell.
    if (!IsAllowedUrl(url)) {
        m_log.Error("refused to open an address that is not mailto:, http: or https:");
        return false;
    }
    if (!opener) {
        m_log.Info("not opening " + url + " (no display)");
        return false;
    }
    if (!opener(url)) {
        m_log.Error("could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

namespace {
// Already done when returned, so a caller waiting on it goes straight to its error branch.
std::shared_ptr<AsyncOperation> NoStore() {
    auto op = std::make_shared<AsyncOperation>();
    op->done = true;
    op->error = DesktopReview::kError;
    return op;
}
}  // namespace

std::shared_ptr<AsyncOperation> DesktopReview::RequestReviewFlow() { return NoStore(); }
std::shared_ptr<AsyncOperation> DesktopReview::LaunchReviewFlow() { return NoStore(); }

IShare::Outcome ClipboardShare::Share(const std::string& text, const std::string& link) {
    // Without a link no trailing line break is added.
    const std::string all = link.empty() ? text : text + "\n" + link;
    if (offscreen) {
        kept.push_back(all);
        return Outcome::Copied;
    }
    return SDL_SetClipboardText(all.c_str()) == 0 ? Outcome::Copied : Outcome::Failed;
}

}  // namespace slidecoop::platform::sdl
