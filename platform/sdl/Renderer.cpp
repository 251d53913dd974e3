#include "platform/sdl/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "platform/sdl/AddonLibraries.h"
#include "platform/sdl/Pictures.h"
#include "platform/sdl/SvgPicture.h"

namespace slidecoop::platform::sdl {

namespace {

// Textures nobody drew for this many frames are let go.
constexpr long long kSpriteKeepFrames = 600;
constexpr long long kTextKeepFrames = 120;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

// The whole file, read straight into its string (fonts are some 700 KB).
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return {};
    return bytes;
}

// Cheap, repeatable scatter for particle bursts.
float Hash01(unsigned a, unsigned b) {
    unsigned h = a * 747796405u + b * 2891336453u + 12345u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return (h & 0xffffff) / float(0x1000000);
}

// Pixels a band of rows holds at the least: each band goes over all of the
// picture's outlines again, which costs about as much as this many pixels.
constexpr int kBandPixels = 32 * 1024;
// What a picture costs to make, roughly: per pixel, and per byte SDL_image reads.
constexpr long long kNanosPerPixel = 18, kNanosPerByte = 75;
// How far a rasterisation is stretched once to the drawn size, at the most.
constexpr float kMostStretch = 2;

}  // namespace

// One rasterisation this frame asked for; large pictures are split into
// bands of rows, rasterised side by side.
struct Renderer::Job {
    std::string sprite;
    SpriteSource* src = nullptr;
    std::pair<int, int> key;
    bool ownSize = false;
    Cached* into = nullptr;
    SDL_Surface* surface = nullptr;  // the result, until it becomes a texture
    std::optional<Color> flat;       // or the picture's one colour
    bool opaque = false;
    bool plainRows = false;
    std::string error;
    bool installed = false;  // its texture made (or its failure taken in)
};

Renderer::Renderer(SDL_Renderer* renderer, FolderResources& resources, ILog& log)
    : m_renderer(renderer), m_resources(resources), m_log(log) {
    // SDL's software renderer paints into a surface that keeps its pixels
    // after presenting; a graphics card's back buffer is undefined then.
    SDL_RendererInfo info;
    m_keepsPixels = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() {
    InstallJobs();
    Forget();
    for (auto& [key, font] : m_fonts) m_fontLibrary->CloseFont(font);
    if (m_ttf == Fonts::Ready) m_fontLibrary->Quit();
}

void Renderer::Forget() {
    for (auto& [name, src] : m_sprites)
        for (auto& [size, c] : src.sizes)
            if (c.texture) SDL_DestroyTexture(c.texture);
    m_sprites.clear();
    for (auto& [key, c] : m_texts) SDL_DestroyTexture(c.texture);
    m_texts.clear();
    m_items.clear();
    m_previous.clear();
}

int Renderer::SizeStep(float pixels) {
    if (pixels <= 8) return 8;
    // Quarter-octave steps: a scale tween re-rasterises a few times, not every frame.
    float step = std::ceil(std::log2(pixels) * 4 - 1e-4f) / 4;
    return static_cast<int>(std::ceil(std::exp2(step) - 1e-3f));
}

int Renderer::cachedSpriteTextures() const {
    int n = 0;
    for (auto& [name, src] : m_sprites) n += static_cast<int>(src.sizes.size());
    return n;
}

// True when the item paints every pixel of the region with opaque colour: an
// opaque copy or fill (one that replaces what lies below) reaching a pixel
// past the region on every side.
bool Renderer::Covers(const Item& item, const SDL_Rect& region) {
    return !item.blend && item.dst.x <= region.x - 1 && item.dst.y <= region.y - 1 &&
           item.dst.x + item.dst.w >= region.x + region.w + 1 && item.dst.y + item.dst.h >= region.y + region.h + 1;
}

void Renderer::Item::Tint(Color c) {
    r = Channel(c.r);
    g = Channel(c.g);
    b = Channel(c.b);
    a = Channel(c.a);
}

bool Renderer::Item::SameLook(const Item& o) const {
    return textureId == o.textureId && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h &&
           r == o.r && g == o.g && b == o.b && a == o.a && blend == o.blend && flip == o.flip;
}

void Renderer::Prepare(Scene& scene, int pixelWidth, int pixelHeight) {
    InstallJobs();
    m_viewport = Viewport::Fit(pixelWidth, pixelHeight);
    std::vector<Item> kept;
    std::swap(kept, m_items);
    CollectObject(scene, scene.root(), 1);
    m_items = std::move(kept);
    if (m_jobs.empty() && m_textJobs.empty()) return;
    {
        std::lock_guard lock(m_madeMutex);
        m_making = true;
    }
    auto run = [this] {
        RunJobs();
        {
            std::lock_guard lock(m_madeMutex);
            m_making = false;
        }
        m_madeReady.notify_all();
    };
    if (!m_preparing.Run(run)) run();
}

void Renderer::Draw(Scene& scene, int pixelWidth, int pixelHeight) {
    InstallJobs();  // what Prepare started
    ++m_frame;
    m_viewport = Viewport::Fit(pixelWidth, pixelHeight);
    std::swap(m_items, m_previous);
    m_items.clear();
    CollectObject(scene, scene.root(), 1);
    RunJobs();
    InstallJobs();
    ResolveItems();

    SDL_Rect canvas{static_cast<int>(std::lround(m_viewport.left)), static_cast<int>(std::lround(m_viewport.top)),
                    static_cast<int>(std::lround(m_viewport.width)), static_cast<int>(std::lround(m_viewport.height))};
    const bool sameOutput = pixelWidth == m_drawnWidth && pixelHeight == m_drawnHeight;
    m_drawnWidth = pixelWidth;
    m_drawnHeight = pixelHeight;
    std::vector<SDL_Rect> regions;
    if (m_keepsPixels && sameOutput) {
        regions = Damage(canvas);
        long long area = 0;
        for (const SDL_Rect& r : regions) area += 1LL * r.w * r.h;
        // Mostly changed (a window springing open): one pass over everything is cheaper.
        if (area * 10 > 1LL * canvas.w * canvas.h * 6) regions = {canvas};
    } else {
        // Bars only where the canvas leaves some: each full pass over a large
        // output costs the software renderer a good part of a millisecond.
        SDL_RenderSetClipRect(m_renderer, nullptr);
        if (canvas.x > 0 || canvas.y > 0 || canvas.w < pixelWidth || canvas.h < pixelHeight) {
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m_renderer, Channel(letterboxColor.r), Channel(letterboxColor.g),
                                   Channel(letterboxColor.b), 255);
            SDL_RenderClear(m_renderer);
        }
        regions = {canvas};
    }

    m_repainted = 0;
    for (const SDL_Rect& region : regions) {
        m_repainted += 1LL * region.w * region.h;
        // Nothing spills into the bars, nor out of the region painted again.
        SDL_RenderSetClipRect(m_renderer, &region);
        // What an opaque item covering the whole region hides (the canvas
        // under the sky, for one) is not painted.
        std::size_t first = m_items.size();
        while (first > 0 && !Covers(m_items[first - 1], region)) --first;
        if (first == 0) {
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m_renderer, Channel(canvasColor.r), Channel(canvasColor.g), Channel(canvasColor.b),
                                   255);
            SDL_RenderFillRect(m_renderer, &region);
        } else {
            --first;
        }
        for (std::size_t i = first; i < m_items.size(); ++i)
            if (SDL_HasIntersection(&m_items[i].bounds, &region)) Paint(m_items[i]);
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);

    for (auto& [name, src] : m_sprites) {
        for (auto it = src.sizes.begin(); it != src.sizes.end();) {
            if (m_frame - it->second.lastUsed > kSpriteKeepFrames) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = src.sizes.erase(it);
            } else {
                ++it;
            }
        }
        std::erase_if(src.asked, [&](const auto& a) { return m_frame - a.second > kSpriteKeepFrames; });
    }
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        if (m_frame - it->second.lastUsed > kTextKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = m_texts.erase(it);
        } else {
            ++it;
        }
    }
}

// The regions of the output whose pixels may differ from the last frame's.
// A pixel keeps its colour when the same things cover it, looking the same
// and in the same order; so what changed, appeared, went, or moved past
// something in the drawing order is painted again, over the area it covers
// now and the area it covered before.
std::vector<SDL_Rect> Renderer::Damage(const SDL_Rect& canvas) const {
    std::vector<SDL_Rect> damaged;
    auto add = [&](const SDL_Rect& r) {
        SDL_Rect clipped;
        if (SDL_IntersectRect(&r, &canvas, &clipped)) damaged.push_back(clipped);
    };
    struct OwnerHash {
        std::size_t operator()(const std::pair<const void*, int>& k) const {
            return std::hash<const void*>()(k.first) ^ (std::size_t(k.second) * 0x9e3779b97f4a7c15ull);
        }
    };
    std::unordered_map<std::pair<const void*, int>, int, OwnerHash> before;
    before.reserve(m_previous.size());
    for (int i = 0; i < static_cast<int>(m_previous.size()); ++i)
        before.emplace(std::pair{m_previous[i].owner, m_previous[i].part}, i);
    std::vector<char> taken(m_previous.size(), 0);
    std::vector<std::pair<int, int>> kept;  // (index before, index now), in today's order
    for (int j = 0; j < static_cast<int>(m_items.size()); ++j) {
        const Item& now = m_items[j];
        auto it = before.find({now.owner, now.part});
        if (it == before.end() || taken[it->second]) {
            add(now.bounds);
            continue;
        }
        taken[it->second] = 1;
        const Item& old = m_previous[it->second];
        if (old.SameLook(now)) {
            kept.emplace_back(it->second, j);
        } else {
            add(old.bounds);
            add(now.bounds);
        }
    }
    for (int i = 0; i < static_cast<int>(m_previous.size()); ++i)
        if (!taken[i]) add(m_previous[i].bounds);
    // Of the unchanged items, the longest run that kept its order stays;
    // the others moved past something.
    std::vector<int> tails, tailAt, parent(kept.size(), -1);
    for (int k = 0; k < static_cast<int>(kept.size()); ++k) {
        auto pos = std::lower_bound(tails.begin(), tails.end(), kept[k].first) - tails.begin();
        if (pos == static_cast<long>(tails.size())) {
            tails.push_back(kept[k].first);
            tailAt.push_back(k);
        } else {
            tails[pos] = kept[k].first;
            tailAt[pos] = k;
        }
        parent[k] = pos > 0 ? tailAt[pos - 1] : -1;
    }
    std::vector<char> inOrder(kept.size(), 0);
    for (int k = tailAt.empty() ? -1 : tailAt.back(); k >= 0; k = parent[k]) inOrder[k] = 1;
    for (int k = 0; k < static_cast<int>(kept.size()); ++k)
        if (!inOrder[k]) add(m_items[kept[k].second].bounds);

    // Overlapping or nearly touching regions become one; a handful at most.
    auto area = [](const SDL_Rect& r) { return 1LL * r.w * r.h; };
    auto unite = [](const SDL_Rect& a, const SDL_Rect& b) {
        SDL_Rect u;
        SDL_UnionRect(&a, &b, &u);
        return u;
    };
    // Many changes at once (a new board, a screen springing open) are
    // painted as one box around them all: merging them pair by pair costs
    // the cube of their number, some 40 ms for a board's few hundred.
    constexpr std::size_t kMostRegions = 8, kMostToMerge = 32;
    if (damaged.size() > kMostToMerge) {
        SDL_Rect all = damaged.front();
        for (const SDL_Rect& r : damaged) all = unite(all, r);
        return {all};
    }
    for (bool merged = true; merged && damaged.size() > 1;) {
        merged = false;
        std::size_t bestA = 0, bestB = 0;
        long long bestWaste = LLONG_MAX;
        for (std::size_t a = 0; a < damaged.size(); ++a)
            for (std::size_t b = a + 1; b < damaged.size(); ++b) {
                const long long waste = area(unite(damaged[a], damaged[b])) - area(damaged[a]) - area(damaged[b]);
                if (waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        if (bestWaste <= 0 || damaged.size() > kMostRegions) {
            damaged[bestA] = unite(damaged[bestA], damaged[bestB]);
            damaged.erase(damaged.begin() + static_cast<long>(bestB));
            merged = true;
        }
    }
    return damaged;
}

void Renderer::Paint(const Item& item) {
    SDL_SetRenderDrawBlendMode(m_renderer, item.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (!item.texture) {
        SDL_SetRenderDrawColor(m_renderer, item.r, item.g, item.b, item.a);
        SDL_RenderFillRectF(m_renderer, &item.dst);
        return;
    }
    SDL_SetTextureColorMod(item.texture, item.r, item.g, item.b);
    SDL_SetTextureAlphaMod(item.texture, item.a);
    SDL_SetTextureBlendMode(item.texture, item.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopyExF(m_renderer, item.texture, nullptr, &item.dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(item.flip));
}

void Renderer::CollectObject(Scene& scene, GameObject& object, float alpha) {
    if (!object.activeSelf() || object.isDestroyed()) return;
    if (auto g = object.GetComponent<CanvasGroup>(); g && g->enabled()) alpha *= std::clamp(g->alphaValue, 0.f, 1.f);
    if (alpha <= 0) return;
    if (auto img = object.GetComponent<Image>(); img && img->enabled()) CollectImage(object, *img, alpha);
    if (auto txt = object.GetComponent<Text>(); txt && txt->enabled()) CollectText(object, *txt, alpha);
    // Iterate by index: the list does not change while drawing, but stay safe
    // against a child that reads as gone.
    for (int i = 0; i < object.childCount(); ++i)
        if (auto* child = object.GetChild(i).get()) CollectObject(scene, *child, alpha);
    if (auto fx = object.GetComponent<ParticleEffect>(); fx && fx->enabled())
        CollectParticles(scene, object, *fx, alpha);
}

namespace {
constexpr int kImagePart = 0, kTextPart = 1, kFirstParticlePart = 2;

// Every output pixel a rectangle may touch, rounding and filtering included.
SDL_Rect Bounds(const SDL_FRect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)) - 2, y0 = static_cast<int>(std::floor(r.y)) - 2;
    const int x1 = static_cast<int>(std::ceil(r.x + r.w)) + 2, y1 = static_cast<int>(std::ceil(r.y + r.h)) + 2;
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

void Renderer::CollectFill(const void* owner, int part, SDL_FRect rect, Color color) {
    Item item;
    item.owner = owner;
    item.part = part;
    item.dst = rect;
    item.Tint(color);
    item.blend = item.a != 255;
    item.bounds = Bounds(rect);
    m_items.push_back(item);
}

void Renderer::CollectImage(GameObject& object, const Image& image, float alpha) {
    Vec3 p = object.worldPosition();
    Vec3 s = object.worldScale();
    Vec2 c = m_viewport.ToScreen(p.x, p.y);
    float w = image.size.x * std::fabs(s.x) * m_viewport.scale;
    float h = image.size.y * std::fabs(s.y) * m_viewport.scale;
    Color color = image.color;
    color.a *= alpha;
    if (color.a <= 0 || w < 0.5f || h < 0.5f) return;
    if (image.sprite.empty()) {
        // An image without a sprite is a plain coloured panel (backdrops, dimmers).
        CollectFill(&object, kImagePart, {c.x - w / 2, c.y - h / 2, w, h}, color);
        return;
    }
    CollectSprite(&object, kImagePart, image.sprite, c.x, c.y, w, h, s.x < 0, s.y < 0, color);
}

void Renderer::CollectSprite(const void* owner, int part, const std::string& sprite, float cx, float cy, float w,
                             float h, bool flipX, bool flipY, Color color) {
    Cached* tex = SpriteTexture(sprite, w, h);
    if (!tex) return;
    Item item;
    item.owner = owner;
    item.part = part;
    item.sprite = tex;
    item.cx = cx;
    item.cy = cy;
    item.w = w;
    item.h = h;
    item.color = color;
    item.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    m_items.push_back(item);
}

void Renderer::ResolveItems() {
    std::erase_if(m_items, [](const Item& i) {
        return i.sprite && (i.sprite->pending || (!i.sprite->texture && !i.sprite->flat));
    });
    for (Item& item : m_items) {
        if (!item.sprite) continue;
        const Cached& tex = *item.sprite;
        if (item.label) {
            const float w = tex.width * item.k, h = tex.height * item.k;
            const float x = item.align == static_cast<int>(Text::Align::Left)    ? item.cx
                            : item.align == static_cast<int>(Text::Align::Right) ? item.cx - w
                                                                                 : item.cx - w / 2;
            item.texture = tex.texture;
            item.textureId = tex.id;
            item.dst = {x, item.cy - h / 2, w, h};
            item.Tint(item.color);
            item.blend = true;
            item.bounds = Bounds(item.dst);
            item.sprite = nullptr;
            continue;
        }
        const float cx = item.cx, cy = item.cy, w = item.w, h = item.h;
        const Color color = item.color;
        if (tex.flat) {
            // A picture of one colour is the same as a filled rectangle of it,
            // which the software renderer draws in a fraction of the time of a
            // full-screen copy.
            const Color f = tex.flatColor;
            item.dst = {cx - w / 2, cy - h / 2, w, h};
            item.Tint({color.r * f.r, color.g * f.g, color.b * f.b, color.a * f.a});
            item.blend = item.a != 255;
        } else {
            item.texture = tex.texture;
            item.textureId = tex.id;
            item.Tint(color);
            // An opaque picture drawn at full opacity replaces what lies below,
            // which is a plain copy rather than a blend.
            item.blend = !(tex.opaque && item.a == 255);
            item.dst = {cx - w / 2, cy - h / 2, w, h};
            // A rasterisation of the drawn size is copied at its own size,
            // unscaled, about the same centre. (The rasteriser keeps the
            // picture's proportions, so it may come out a pixel short of the
            // size asked for.)
            if (std::fabs(tex.width - w) < 1.5f && std::fabs(tex.height - h) < 1.5f)
                item.dst = {cx - tex.width / 2.f, cy - tex.height / 2.f, static_cast<float>(tex.width),
                            static_cast<float>(tex.height)};
        }
        item.bounds = Bounds(item.dst);
        item.sprite = nullptr;
    }
}

Renderer::Cached* Renderer::SpriteTexture(const std::string& sprite, float w, float h) {
    auto& src = m_sprites[sprite];
    if (src.missing) return nullptr;
    if (src.bytes.empty()) {
        auto file = m_resources.Resolve(sprite);
        if (file) src.bytes = ReadFile(*file);
        if (!file || src.bytes.empty()) {
            src.missing = true;
            m_log.Error("sprite not found: " + sprite);
            return nullptr;
        }
        src.svg = file->extension() == ".svg";
    }
    // Bitmaps are used at their own size. Vector sprites are rasterised so
    // they stay sharp: at the drawn size the first time they are seen and once
    // a size holds from one frame to the next, because the software renderer
    // copies a texture of the drawn size as it is, while scaling one costs it
    // temporary surfaces and about twice the time on every draw; at the size
    // step of the drawn size while that size keeps changing, so that a scale
    // tween re-rasterises only a few times.
    std::pair<int, int> key{0, 0};
    bool ownSize = false;
    if (src.svg) {
        const std::pair<int, int> exact{std::max(1, static_cast<int>(std::lround(w))),
                                        std::max(1, static_cast<int>(std::lround(h)))};
        long long& asked = src.asked[exact];
        const bool steady = asked > 0 && asked >= m_frame - 1;
        asked = m_frame;
        ownSize = steady || src.sizes.empty() || src.sizes.count(exact);
        key = ownSize ? exact : std::pair{SizeStep(w), SizeStep(h)};
    }
    auto it = src.sizes.find(key);
    if (it == src.sizes.end()) {
        Cached c;
        c.created = m_frame;
        c.width = key.first;
        c.height = key.second;
        if (src.flat) {
            // A picture of one colour is drawn as a filled rectangle: no need
            // to rasterise it again, at any size.
            c.flat = true;
            c.flatColor = *src.flat;
        } else {
            c.pending = true;
        }
        it = src.sizes.emplace(key, c).first;
        if (c.pending)
            m_jobs.push_back(Job{sprite, &src, key, ownSize, &it->second, nullptr, std::nullopt, false, false, {}});
        // The size-step rasterisation a sprite got on its first frame at this
        // size is not wanted once it has one of its own size.
        for (auto other = src.sizes.begin(); other != src.sizes.end();) {
            const Cached& o = other->second;
            if (ownSize && other != it && o.created == m_frame - 1 && o.lastUsed == m_frame - 1) {
                if (o.texture) SDL_DestroyTexture(o.texture);
                other = src.sizes.erase(other);
            } else {
                ++other;
            }
        }
    }
    it->second.lastUsed = m_frame;
    return &it->second;
}

void Renderer::RunJobs() {
    // The labels on a thread of their own (fonts are not shared between
    // threads), next to the pictures. A thread that ends with the batch: on
    // a kept one (an errand, or a picture thread) a play session keeps some
    // 8 MB more, as the heap a thread leaves is what the next new thread
    // (the music's decoder) takes up. It is started from among the
    // pictures' work: while a library loads, starting a thread waits for
    // it, and the pictures need not wait with it.
    std::thread labels;
    bool started = false;
    auto renderLabels = [this] {
        // The font library is started by the first labels, so that a renderer
        // made early does not wait for it.
        if (m_ttf == Fonts::Untried) {
            m_fontLibrary = TtfLibrary();
            m_ttf = m_fontLibrary && m_fontLibrary->Init() == 0 ? Fonts::Ready : Fonts::Failed;
            if (m_ttf == Fonts::Failed)
                m_fontProblem =
                    "labels cannot be drawn: " +
                    (m_fontLibrary ? std::string(SDL_GetError()) : AddonLibraries::Shared().problem(Addon::Ttf));
        }
        for (TextJob& job : m_textJobs) {
            if (m_ttf == Fonts::Failed) {
                job.error = m_fontProblem;
                continue;
            }
            const auto& [text, bold, px, wrap, align] = job.key;
            TTF_Font* font = Font(bold, px, job.error);
            if (!font) continue;
            m_fontLibrary->SetFontWrappedAlign(
                font, align == static_cast<int>(Text::Align::Left)    ? TTF_WRAPPED_ALIGN_LEFT
                      : align == static_cast<int>(Text::Align::Right) ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_CENTER);
            job.surface =
                m_fontLibrary->RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
            if (!job.surface) job.error = "label cannot be drawn: \"" + text + "\" (" + SDL_GetError() + ")";
        }
    };
    if (m_jobs.empty()) {
        if (!m_textJobs.empty()) renderLabels();
        return;
    }
    if (m_textJobs.empty()) {
        RasteriseJobs({});
        return;
    }
    RasteriseJobs([&] { started = StartThread(labels, renderLabels); });
    if (started)
        labels.join();
    else
        renderLabels();
}

void Renderer::RasteriseJobs(const std::function<void()>& first) {
    // Vector pictures are read once, by the game's own reader, and drawn
    // straight into their surface, large ones in bands of rows side by side.
    // Bitmaps, and vector pictures using something that reader does not draw
    // (none of the shipped art), go through SDL_image whole.
    std::vector<SpriteSource*> unread;
    for (Job& job : m_jobs)
        if (job.src->svg && !job.src->read) {
            job.src->read = true;
            unread.push_back(job.src);
        }
    const int firsts = first ? 1 : 0;
    ParallelFor(static_cast<int>(unread.size()) + firsts, [&](int i) {
        if (i < firsts) {
            first();
            return;
        }
        i -= firsts;
        if (auto picture = SvgPicture::Read(unread[i]->bytes))
            unread[i]->picture = std::make_shared<const SvgPicture>(std::move(*picture));
    });

    struct Piece {
        int job = 0;
        int top = 0, rows = 0;  // rows of the picture; 0 rows: the whole picture, by SDL_image
        SDL_Surface* surface = nullptr;
    };
    // A picture of the game's own reader: its scale, its size and the
    // surface its bands are drawn into, made by the first of them.
    struct Canvas {
        float scale = 0;
        int w = 0, h = 0;
        SDL_Surface* surface = nullptr;
        std::once_flag made;
    };
    std::vector<Piece> pieces;
    std::vector<Canvas> canvases(m_jobs.size());
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int j = 0; j < static_cast<int>(m_jobs.size()); ++j) {
        const Job& job = m_jobs[j];
        const SvgPicture* picture = job.src->picture.get();
        if (!picture) {
            pieces.push_back({j, 0, 0, nullptr});
            continue;
        }
        Canvas& c = canvases[j];
        c.scale = picture->FitScale(job.key.first, job.key.second);
        c.w = picture->PixelWidth(c.scale);
        c.h = picture->PixelHeight(c.scale);
        const int bands = threads > 1 ? std::clamp(static_cast<int>(1LL * c.w * c.h / kBandPixels), 1, threads) : 1;
        const int rows = (c.h + bands - 1) / bands;
        for (int top = 0; top < c.h; top += rows) pieces.push_back({j, top, std::min(rows, c.h - top), nullptr});
    }
    // The longest first, so that none is left to run on after the others.
    auto cost = [&](const Piece& p) {
        const Job& job = m_jobs[p.job];
        const long long pixels = 1LL * job.key.first * (p.rows ? p.rows : job.key.second);
        // SDL_image reads the text as it rasterises; the game's reader has read it.
        const long long reading = canvases[p.job].scale > 0 ? 0 : static_cast<long long>(job.src->bytes.size());
        return pixels * kNanosPerPixel + reading * kNanosPerByte;
    };
    std::stable_sort(pieces.begin(), pieces.end(), [&](const Piece& a, const Piece& b) { return cost(a) > cost(b); });
    std::vector<std::atomic<int>> unmade(m_jobs.size());
    for (const Piece& p : pieces) unmade[p.job].fetch_add(1, std::memory_order_relaxed);

    // A picture whose pieces are all made: a sprite drawn stretched is
    // stretched once, and what it is found to be (of one colour, fully
    // opaque) is noted. Then it is handed over to become a texture.
    auto finish = [&](int j) {
        Job& job = m_jobs[j];
        SDL_Surface* surface = nullptr;
        if (canvases[j].scale > 0) {
            surface = canvases[j].surface;
            if (!surface) {
                job.error = "no memory for a " + std::to_string(canvases[j].w) + " x " + std::to_string(canvases[j].h) +
                            " picture";
                return;
            }
        } else if (!ImageLibrary()) {
            job.error = AddonLibraries::Shared().problem(Addon::Image);
            return;
        } else {
            for (Piece& p : pieces)
                if (p.job == j) std::swap(surface, p.surface);
        }
        if (!surface) {
            job.error = SDL_GetError();
            return;
        }
        if ((job.flat = FlatColor(surface))) {
            SDL_FreeSurface(surface);
            return;
        }
        // The rasteriser keeps the picture's proportions. A sprite drawn
        // stretched is stretched here, once, rather than by the renderer on
        // every frame; but a strip made to be stretched far (a sky's
        // gradient) stays small and is scaled where it is painted.
        const float stretch = std::max(job.key.first / float(surface->w), job.key.second / float(surface->h));
        if (job.ownSize && stretch <= kMostStretch &&
            (std::abs(surface->w - job.key.first) > 1 || std::abs(surface->h - job.key.second) > 1)) {
            SDL_Surface* stretched =
                SDL_CreateRGBSurfaceWithFormat(0, job.key.first, job.key.second, 32, surface->format->format);
            if (stretched && SDL_SoftStretchLinear(surface, nullptr, stretched, nullptr) == 0)
                std::swap(surface, stretched);
            if (stretched) SDL_FreeSurface(stretched);
        }
        job.opaque = Opaque(surface);
        // A strip of rows of one colour each, as tall as drawn, looks the same
        // stretched sideways by picking pixels as by blending them, which the
        // software renderer does in a third of the time.
        job.plainRows = stretch > kMostStretch && std::abs(surface->h - job.key.second) <= 1 && PlainRows(surface);
        job.surface = surface;
    };
    ParallelFor(static_cast<int>(pieces.size()), [&](int i) {
        Piece& p = pieces[i];
        const Job& job = m_jobs[p.job];
        if (Canvas& c = canvases[p.job]; c.scale > 0) {
            std::call_once(
                c.made, [&] { c.surface = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32); });
            if (c.surface)
                job.src->picture->Rasterise(c.scale, p.top, p.rows, c.w,
                                            static_cast<Uint8*>(c.surface->pixels) + 1LL * p.top * c.surface->pitch,
                                            c.surface->pitch);
        } else if (const ImageApi* image = ImageLibrary()) {
            p.surface = RasteriseBytes(*image, job.src->bytes, job.src->svg, job.key.first, job.key.second);
        }
        if (unmade[p.job].fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        finish(p.job);
        {
            std::lock_guard lock(m_madeMutex);
            m_made.push_back(p.job);
        }
        m_madeReady.notify_all();
    });
}

void Renderer::InstallSprite(Job& job) {
    job.installed = true;
    Cached& c = *job.into;
    c.pending = false;
    if (job.flat) {
        job.src->flat = *job.flat;
        c.flat = true;
        c.flatColor = *job.flat;
        return;
    }
    if (!job.surface) return;
    c.texture = SDL_CreateTextureFromSurface(m_renderer, job.surface);
    if (c.texture) {
        c.id = m_nextTextureId++;
        c.width = job.surface->w;
        c.height = job.surface->h;
        c.opaque = job.opaque;
        SDL_SetTextureScaleMode(c.texture, job.plainRows ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    } else {
        job.error = SDL_GetError();
    }
    SDL_FreeSurface(job.surface);
    job.surface = nullptr;
}

void Renderer::InstallJobs() {
    // Textures belong to the renderer's thread. Pictures made ahead become
    // textures as they come in, while the others are still being made.
    for (;;) {
        std::vector<int> made;
        {
            std::unique_lock lock(m_madeMutex);
            m_madeReady.wait(lock, [&] { return !m_made.empty() || !m_making; });
            if (m_made.empty()) break;
            made.swap(m_made);
        }
        for (int j : made) InstallSprite(m_jobs[j]);
    }
    m_preparing.Wait();
    for (Job& job : m_jobs) {
        if (!job.installed) InstallSprite(job);
        // Nothing reads the sprite's file any more: a failed one is let go.
        if (!job.into->texture && !job.into->flat && !job.src->missing) {
            job.src->missing = true;
            job.src->bytes.clear();
            m_log.Error("sprite cannot be read: " + job.sprite + " (" + job.error + ")");
        }
    }
    m_jobs.clear();
    for (TextJob& job : m_textJobs) {
        Cached& c = *job.into;
        c.pending = false;
        if (job.surface) {
            c.texture = SDL_CreateTextureFromSurface(m_renderer, job.surface);
            c.width = job.surface->w;
            c.height = job.surface->h;
            SDL_FreeSurface(job.surface);
            job.surface = nullptr;
            if (c.texture) {
                SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
                c.id = m_nextTextureId++;
            } else {
                job.error =
                    std::string("label cannot be drawn: \"") + std::get<0>(job.key) + "\" (" + SDL_GetError() + ")";
            }
        }
        // A label that cannot be drawn stays blank; said once per text, and
        // once for a font that is missing.
        if (!job.error.empty() && m_reported.insert(job.error).second) m_log.Error(job.error);
    }
    // Labels that did not render are not kept: they are tried again when next drawn.
    std::erase_if(m_texts, [](const auto& entry) { return !entry.second.texture && !entry.second.pending; });
    m_textJobs.clear();
}

// Runs with the rasterising, off the main thread: nothing else touches the
// fonts meanwhile. A problem is handed back to be logged.
TTF_Font* Renderer::Font(bool bold, int px, std::string& problem) {
    auto key = std::pair{bold, px};
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    int i = bold ? 1 : 0;
    if (m_fontMissing[i]) return nullptr;
    if (m_fontBytes[i].empty()) {
        const char* name = bold ? "_Fonts/DejaVuSans-Bold" : "_Fonts/DejaVuSans";
        auto file = m_resources.Resolve(name);
        if (file) m_fontBytes[i] = ReadFile(*file);
        if (m_fontBytes[i].empty()) {
            m_fontMissing[i] = true;
            problem = std::string("font not found: ") + name + "; its labels are not drawn";
            return nullptr;
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(m_fontBytes[i].data(), static_cast<int>(m_fontBytes[i].size()));
    TTF_Font* font = m_fontLibrary->OpenFontRW(rw, 1, px);
    if (!font) {
        m_fontMissing[i] = true;
        problem = std::string("font cannot be read: ") + SDL_GetError();
        return nullptr;
    }
    m_fonts[key] = font;
    return font;
}

void Renderer::CollectText(GameObject& object, const Text& text, float alpha) {
    if (text.text.empty()) return;
    Vec3 p = object.worldPosition();
    Vec3 s = object.worldScale();
    Color color = text.color;
    color.a *= alpha;
    float exactPx = text.fontSize * std::fabs(s.y) * m_viewport.scale;
    if (color.a <= 0 || exactPx < 1) return;
    // Glyphs are rendered at a size step and scaled the last bit, so a label
    // that pops does not render a new texture every frame.
    int px = SizeStep(exactPx);
    float k = exactPx / px;
    float boxW = text.size.x * std::fabs(s.x) * m_viewport.scale;
    int wrap = std::max(1, static_cast<int>(boxW / k));
    TextKey key{text.text, text.bold, px, wrap, static_cast<int>(text.align)};
    auto it = m_texts.find(key);
    if (it == m_texts.end()) {
        if (m_fontMissing[text.bold ? 1 : 0] || m_ttf == Fonts::Failed) return;
        Cached c;
        c.pending = true;
        it = m_texts.emplace(key, c).first;
        m_textJobs.push_back(TextJob{key, &it->second, nullptr, {}});
    }
    Cached& c = it->second;
    c.lastUsed = m_frame;
    Vec2 centre = m_viewport.ToScreen(p.x, p.y);
    // Labels are centred vertically in their box and may overflow it.
    Item item;
    item.owner = &object;
    item.part = kTextPart;
    item.sprite = &c;
    item.label = true;
    item.k = k;
    item.cx = text.align == Text::Align::Left    ? centre.x - boxW / 2
              : text.align == Text::Align::Right ? centre.x + boxW / 2
                                                 : centre.x;
    item.cy = centre.y;
    item.align = static_cast<int>(text.align);
    item.color = color;
    m_items.push_back(item);
}

void Renderer::CollectParticles(Scene& scene, GameObject& object, const ParticleEffect& effect, float alpha) {
    if (effect.playCount() == 0 || effect.lifetime <= 0) return;
    float t = static_cast<float>(scene.time() - effect.lastPlayTime());
    if (t < 0 || t >= effect.lifetime) return;
    float u = t / effect.lifetime;
    Vec3 p = object.worldPosition();
    Vec3 s = object.worldScale();
    float scale = std::max(std::fabs(s.x), std::fabs(s.y));
    // Decelerating spray: each particle stops where its lifetime ends.
    float travel = effect.speed * (t - t * u / 2) * scale;
    float size = particleSize * scale * (1 - 0.5f * u) * m_viewport.scale;
    Color color = effect.color;
    color.a *= alpha * (1 - u);
    unsigned seed = static_cast<unsigned>(effect.playCount());
    for (int i = 0; i < effect.count; ++i) {
        float angle = (i + Hash01(seed, i)) * 6.2831853f / std::max(1, effect.count);
        float reach = travel * (0.6f + 0.4f * Hash01(seed + 7, i));
        Vec2 c = m_viewport.ToScreen(p.x + std::cos(angle) * reach, p.y + std::sin(angle) * reach);
        CollectSprite(&object, kFirstParticlePart + i, effect.sprite, c.x, c.y, size, size, false, false, color);
    }
}

}  // namespace slidecoop::platform::sdl
