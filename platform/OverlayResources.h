#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/Services.h"

namespace slidecoop::platform {

// The resources under some folders from one source and every other resource
// from another: a small level set played with the shipped pictures, sounds
// and translations.
class OverlayResources : public IResources {
public:
    OverlayResources(IResources& overlay, std::vector<std::string> folders, IResources& rest)
        : m_overlay(overlay), m_folders(std::move(folders)), m_rest(rest) {}
    std::optional<std::string> LoadText(const std::string& path) override { return Pick(path).LoadText(path); }
    std::vector<std::string> List(const std::string& folder) override { return Pick(folder).List(folder); }
    bool Exists(const std::string& path) override { return Pick(path).Exists(path); }
    std::shared_ptr<AsyncOperation> LoadClipAsync(const std::string& path) override {
        return Pick(path).LoadClipAsync(path);
    }
    float ClipLength(const std::string& path) override { return Pick(path).ClipLength(path); }

private:
    IResources& Pick(const std::string& path) {
        for (const std::string& folder : m_folders)
            if (path.rfind(folder, 0) == 0) return m_overlay;
        return m_rest;
    }
    IResources& m_overlay;
    std::vector<std::string> m_folders;
    IResources& m_rest;
};

}  // namespace slidecoop::platform
