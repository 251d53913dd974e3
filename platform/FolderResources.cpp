#include "platform/FolderResources.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Files.h"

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

FolderResources::FolderResources(fs::path root, std::function<void(const std::string&)> report)
    : m_root(std::move(root)), m_report(std::move(report)) {}

namespace {

// Whether `file` is `folder` or lies below it; both are canonical.
bool IsInside(const fs::path& file, const fs::path& folder) {
    auto [f, d] = std::mismatch(file.begin(), file.end(), folder.begin(), folder.end());
    return d == folder.end();
}

}  // namespace

std::optional<fs::path> FolderResources::Resolve(const std::string& path, std::string* problem) const {
    if (!IsSafeResourcePath(path)) return std::nullopt;
    std::error_code ec;
    // Links are followed to where they lead, and what leads out of the
    // folder is refused: the path's text alone cannot tell.
    const fs::path root = fs::canonical(m_root, ec);
    if (ec) return std::nullopt;
    static const char* exts[] = {"", ".json", ".txt", ".svg", ".png", ".ogg", ".wav", ".ttf"};
    for (const char* e : exts) {
        fs::path p = m_root / path;
        p += e;
        if (!fs::is_regular_file(p, ec)) continue;
        fs::path real = fs::canonical(p, ec);
        if (ec) continue;
        if (IsInside(real, root)) return real;
        if (problem) *problem = path + " leads out of the data folder, to " + real.string() + "; not read";
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> FolderResources::LoadText(const std::string& path) {
    std::string problem;
    auto file = Resolve(path, &problem);
    if (!file) {
        if (!problem.empty() && m_report) m_report(problem);
        return std::nullopt;
    }
    auto text = ReadRegularFile(*file, kMaxTextBytes, &problem);
    if (!text && m_report) m_report(path + " " + problem + "; not read");
    return text;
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

namespace {

// A clip manifest: one clip a line, its resource path, a tab and its length
// ("_Audio/Sfx/Win<TAB>1.430 s<TAB>what it is for"); lines starting with '#'
// and lines without a length are skipped.
std::map<std::string, float> ReadClipManifest(const std::string& text) {
    std::map<std::string, float> lengths;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        if (line.empty() || line.front() == '#' || tab == std::string::npos) continue;
        const std::string length = line.substr(tab + 1);
        char* end = nullptr;
        const float seconds = std::strtof(length.c_str(), &end);
        if (end != length.c_str() && seconds >= 0) lengths[line.substr(0, tab)] = seconds;
    }
    return lengths;
}

}  // namespace

// Clips are not decoded to learn their length: each top folder's
// manifest.txt lists the lengths of the clips under it.
float FolderResources::ClipLength(const std::string& path) {
    const auto slash = path.find('/');
    if (!IsSafeResourcePath(path) || slash == std::string::npos) return 0;
    const std::string folder = path.substr(0, slash);
    auto [lengths, fresh] = m_clipLengths.try_emplace(folder);
    if (fresh) lengths->second = ReadClipManifest(LoadText(folder + "/manifest").value_or(""));
    const auto found = lengths->second.find(path);
    return found == lengths->second.end() ? 0 : found->second;
}

}  // namespace slidecoop::platform
