#pragma once
#include "platform/Services.h"

namespace slidecoop::platform {

// Level records ("_Levels", "_Challenges") from one source and every other
// resource from another: a small level set played with the shipped pictures,
// sounds and translations.
class OverlayResources : public IResources {
public:
    OverlayResources(IResources& levels, IResources& rest) : m_levels(levels), m_rest(rest) {}
    std::optional<std::string> LoadText(const std::string& path) override { return Pick(path).LoadText(path); }
    std::vector<std::string> List(const std::string& folder) override { return Pick(folder).List(folder); }
    bool Exists(const std::string& path) override { return Pick(path).Exists(path); }
    std::shared_ptr<AsyncOperation> LoadClipAsync(const std::string& path) override {
        return Pick(path).LoadClipAsync(path);
    }
    float ClipLength(const std::string& path) override { return Pick(path).ClipLength(path); }

private:
    IResources& Pick(const std::string& path) {
        return path.rfind("_Levels", 0) == 0 || path.rfind("_Challenges", 0) == 0 ? m_levels : m_rest;
    }
    IResources& m_levels;
    IResources& m_rest;
};

}  // namespace slidecoop::platform
