#include "platform/FolderResources.h"

#include <algorithm>
#include <cstdint>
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

}  // namespace slidecoop::platform

namespace slidecoop::platform {

namespace {

std::uint64_t LittleEndian(const std::string& bytes, size_t at, int size) {
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Samples come from the granule position of the last page, the rate from the
// identification header at the start.
float OggVorbisLength(std::ifstream& in, std::uintmax_t size) {
    std::string head(static_cast<size_t>(std::min<std::uintmax_t>(size, 4096)), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    size_t id = head.find("\x01vorbis");
    if (id == std::string::npos || id + 16 > head.size()) return 0;
    std::uint64_t rate = LittleEndian(head, id + 12, 4);
    // A page is at most 65307 bytes, so the last one starts within this tail.
    std::uintmax_t tailSize = std::min<std::uintmax_t>(size, 70000);
    std::string tail(static_cast<size_t>(tailSize), '\0');
    in.seekg(static_cast<std::streamoff>(size - tailSize));
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    size_t page = tail.rfind("OggS");
    if (rate == 0 || page == std::string::npos || page + 14 > tail.size()) return 0;
    auto granule = static_cast<std::int64_t>(LittleEndian(tail, page + 6, 8));
    if (granule <= 0) return 0;
    return static_cast<float>(static_cast<double>(granule) / static_cast<double>(rate));
}

float WavLength(std::ifstream& in, std::uintmax_t size) {
    std::string bytes(static_cast<size_t>(std::min<std::uintmax_t>(size, 1 << 16)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::uint64_t byteRate = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        std::uint64_t chunk = LittleEndian(bytes, at + 4, 4);
        if (id == "fmt " && at + 20 <= bytes.size()) byteRate = LittleEndian(bytes, at + 16, 4);
        if (id == "data") {
            if (byteRate == 0) return 0;
            // The data chunk may claim more than the file holds; trust the file.
            std::uint64_t available = size > at + 8 ? size - at - 8 : 0;
            return static_cast<float>(static_cast<double>(std::min(chunk, available)) / static_cast<double>(byteRate));
        }
        at += 8 + chunk + (chunk & 1);
    }
    return 0;
}

}  // namespace

float AudioFileLength(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec || size < 12) return 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    char magic[4] = {};
    in.read(magic, 4);
    in.seekg(0);
    if (std::string(magic, 4) == "OggS") return OggVorbisLength(in, size);
    if (std::string(magic, 4) == "RIFF") return WavLength(in, size);
    return 0;
}

float FolderResources::ClipLength(const std::string& path) {
    auto it = m_clipLengths.find(path);
    if (it != m_clipLengths.end()) return it->second;
    auto file = Resolve(path);
    float length = file ? AudioFileLength(*file) : 0;
    m_clipLengths[path] = length;
    return length;
}

}  // namespace slidecoop::platform
