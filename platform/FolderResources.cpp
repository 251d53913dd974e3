#include "platform/FolderResources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace slidecoop::platform {

namespace fs = std::filesystem;

bool IsSafeResourcePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    for (char c : path)
        if (c == '\\' || c == '\0' || c == ':') return false;
    std::stringstream ss(path);
    std::string piece;
    while (std::getline(ss, piece, '/'))
        if (piece.empty() || piece == "." || piece == "..") return false;
    return true;
}

FolderResources::FolderResources(fs::path root) : m_root(std::move(root)) {}

std::optional<fs::path> FolderResources::Resolve(const std::string& path) const {
    if (!IsSafeResourcePath(path)) return std::nullopt;
    fs::path base = m_root / path;
    std::error_code ec;
    if (fs::is_regular_file(base, ec)) return base;
    static const char* exts[] = {".json", ".txt", ".svg", ".png", ".ogg", ".wav", ".ttf"};
    for (const char* e : exts) {
        fs::path p = base;
        p += e;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> FolderResources::LoadText(const std::string& path) {
    auto file = Resolve(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> FolderResources::List(const std::string& folder) {
    std::vector<std::string> out;
    if (!IsSafeResourcePath(folder)) return out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(m_root / folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(it->path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool FolderResources::Exists(const std::string& path) { return Resolve(path).has_value(); }

std::shared_ptr<AsyncOperation> FolderResources::LoadClipAsync(const std::string& path) {
    auto op = std::make_shared<AsyncOperation>();
    op->done = true;
    if (!Resolve(path)) op->error = "NotFound";
    return op;
}

}  // namespace slidecoop::platform
