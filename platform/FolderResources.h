#pragma once
#include <filesystem>
#include <functional>
#include <map>

#include "platform/Services.h"

namespace slidecoop::platform {

// Game data read from a folder on disk. A resource path names a file below the
// folder without its extension; paths that would leave the folder, by their
// text or through links, are refused, and texts are read up to kMaxTextBytes.
class FolderResources : public IResources {
public:
    // `report` is told why a text that exists was not read (too large, not a
    // regular file, outside the folder); missing texts are not reported.
    explicit FolderResources(std::filesystem::path root, std::function<void(const std::string&)> report = {});
    std::optional<std::string> LoadText(const std::string& path) override;
    std::vector<std::string> List(const std::string& folder) override;
    bool Exists(const std::string& path) override;
    std::shared_ptr<AsyncOperation> LoadClipAsync(const std::string& path) override;
    float ClipLength(const std::string& path) override;
    // The file behind a resource path, links resolved, if it is a regular
    // file inside the folder. `problem` is set when one leads outside.
    std::optional<std::filesystem::path> Resolve(const std::string& path, std::string* problem = nullptr) const;
    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
    std::function<void(const std::string&)> m_report;
    // The clip lengths each top folder's manifest lists, read once per folder.
    std::map<std::string, std::map<std::string, float>> m_clipLengths;
};

// A resource path is relative, uses '/', and has no empty, "." or ".." piece.
bool IsSafeResourcePath(const std::string& path);

}  // namespace slidecoop::platform
