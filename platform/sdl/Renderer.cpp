#include "platform/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string_view>
#include <system_error>

#include "platform/Files.h"

namespace slidecoop::platform::sdl {

namespace {

// How far a label's lines stay in from the sides of its box, canvas units.
constexpr float kLabelInset = 10;
// A label drawn larger than its own size keeps this many pixels free between
// its glyphs and its box's top and bottom.
constexpr float kLabelRoom = 7;

// Textures nobody drew for this many frames are let go.
constexpr long long kSpriteKeepFrames = 600;
constexpr long long kTextKeepFrames = 120;
constexpr long long kLeftSizeKeepFrames = 120;
// How far a rasterisation is stretched once to the drawn size, at the most.
constexpr float kMostStretch = 2;
// New pictures each thread besides the renderer's is worth starting for, and
// the most threads started for one frame's pictures.
constexpr std::size_t kPicturesPerThread = 4, kMostHelpers = 3;
// Within a budget, a picture of more than this many pixels is made in bands
// of about this many, some 10 ms each in the browser (a window's panel at a
// phone's density takes 100-150 ms in one piece there).
constexpr int kBandPixels = 1 << 17;

// The smallest rectangle holding every pixel of a label's surface that is
// not fully transparent (empty when there is none).
SDL_Rect InkBounds(SDL_Surface* surface) {
    if (!surface || surface->format->BytesPerPixel != 4 || !surface->format->Amask) return {};
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return {};
    const Uint32 mask = surface->format->Amask;
    int left = surface->w, right = -1, top = surface->h, bottom = -1;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if (row[x] & mask) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

// Cheap, repeatable scatter for particle bursts.
float Hash01(unsigned a, unsigned b) {
    unsigned h = a * 747796405u + b * 2891336453u + 12345u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return (h & 0xffffff) / float(0x1000000);
}

// The pixels of a 32-bit surface, row by row: f(row, width) for each row until it returns false.
template <class F>
bool EveryRow(SDL_Surface* surface, F&& f) {
    if (surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return false;
    bool all = true;
    for (int y = 0; all && y < surface->h; ++y)
        all = f(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch),
                surface->w);
    SDL_UnlockSurface(surface);
    return all;
}

// True when no pixel of the picture lets anything below show through.
bool Opaque(SDL_Surface* surface) {
    const Uint32 mask = surface->format->Amask;
    if (!mask) return true;
    return EveryRow(surface, [mask](const Uint32* row, int w) {
        return std::all_of(row, row + w, [mask](Uint32 p) { return (p & mask) == mask; });
    });
}

// True when every row of the picture is of one colour (a vertical gradient).
bool PlainRows(SDL_Surface* surface) {
    return EveryRow(surface, [](const Uint32* row, int w) {
        return std::all_of(row, row + w, [first = row[0]](Uint32 p) { return p == first; });
    });
}

// The one colour of a picture whose pixels are all the same (a veil), if so.
std::optional<Color> FlatColor(SDL_Surface* surface) {
    if (surface->w <= 0 || surface->h <= 0 || SDL_LockSurface(surface) != 0) return std::nullopt;
    const Uint32 first = *static_cast<const Uint32*>(surface->pixels);
    SDL_UnlockSurface(surface);
    if (!EveryRow(surface, [first](const Uint32* row, int w) {
            return std::all_of(row, row + w, [first](Uint32 p) { return p == first; });
        }))
        return std::nullopt;
    Uint8 r, g, b, a;
    SDL_GetRGBA(first, surface->format, &r, &g, &b, &a);
    return Color{r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, FolderResources& resources, ILog& log)
    : m_renderer(renderer), m_resources(resources), m_log(log) {
    SDL_RendererInfo info;
    m_keepsPixels = SDL_GetRendererInfo(renderer, &info) == 0 && std::string_view(info.name) == "software";
}

Renderer::~Renderer() {
    Forget();
    for (auto& [key, font] : m_fonts) TTF_CloseFont(font);
    if (m_ttf == Fonts::Ready) TTF_Quit();
}

void Renderer::Forget() {
    for (auto& [name, src] : m_sprites)
        for (auto& [size, c] : src.sizes)
            if (c.texture) SDL_DestroyTexture(c.texture);
    m_sprites.clear();
    for (auto& [key, c] : m_texts) SDL_DestroyTexture(c.texture);
    m_texts.clear();
    for (auto& [key, c] : m_stretched)
        if (c.texture) SDL_DestroyTexture(c.texture);
    m_stretched.clear();
    m_items.clear();
    m_painted.clear();
    m_jobs.clear();
    m_preparing.clear();
    m_labelSizes.clear();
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

bool Renderer::Collect(Scene& scene, int pixelWidth, int pixelHeight) {
    ++m_frame;
    m_width = pixelWidth;
    m_height = pixelHeight;
    m_viewport = Viewport::Fit(pixelWidth, pixelHeight);
    m_textScale = scene.textScale;
    m_items.clear();
    CollectObject(scene, scene.root(), 1);
    MakeSprites(m_jobs, rasterBudget);
    MakeLabels(m_textJobs);
    std::erase_if(m_labelSizes, [this](const auto& entry) { return entry.second.second < m_frame; });
    ResolveItems();
    // Labels that did not render are not kept: they are tried again when next
    // drawn. Only now, when no item of this frame points at them any more.
    std::erase_if(m_texts, [](const auto& entry) { return !entry.second.texture; });

    for (auto& [name, src] : m_sprites) {
        // A sprite drawn at a new size (the next board's scale) lets go of
        // the sizes it has left behind sooner.
        const bool drawnNow = std::any_of(src.sizes.begin(), src.sizes.end(),
                                          [&](const auto& size) { return size.second.lastUsed == m_frame; });
        for (auto it = src.sizes.begin(); it != src.sizes.end();) {
            const long long unused = m_frame - it->second.lastUsed;
            // (One still being made has a job pointing at it.)
            if (!it->second.pending && (unused > kSpriteKeepFrames || (drawnNow && unused > kLeftSizeKeepFrames))) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = src.sizes.erase(it);
            } else {
                ++it;
            }
        }
        std::erase_if(src.asked, [&](const auto& a) { return m_frame - a.second > kSpriteKeepFrames; });
    }
    for (auto it = m_stretched.begin(); it != m_stretched.end();) {
        if (m_frame - it->second.lastUsed > kSpriteKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_stretched.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        if (m_frame - it->second.lastUsed > kTextKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = m_texts.erase(it);
        } else {
            ++it;
        }
    }
    return pixelWidth != m_paintedWidth || pixelHeight != m_paintedHeight ||
           !std::equal(m_items.begin(), m_items.end(), m_painted.begin(), m_painted.end(),
                       [](const Item& a, const Item& b) { return a.SameLook(b); });
}

bool Renderer::Prepare(Scene& scene, int pixelWidth, int pixelHeight, double seconds) {
    m_viewport = Viewport::Fit(pixelWidth, pixelHeight);
    m_textScale = scene.textScale;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double tick = 1.0 / double(SDL_GetPerformanceFrequency());
    auto remaining = [&] { return seconds - double(SDL_GetPerformanceCounter() - start) * tick; };
    // A large picture begun in an earlier call goes on first.
    bool made = !m_preparing.empty(), left = false;
    if (made) MakeSprites(m_preparing, std::max(seconds, 1e-9));
    // Whether there is time for one more picture (there is for the first);
    // once there is none, or a picture is only partly made, what is still
    // missing is left for the next call.
    auto time = [&] {
        left = left || !m_preparing.empty() || (made && remaining() < 0);
        made = true;
        return !left;
    };
    PrepareObject(scene.root(), time, remaining);
    return !left && m_preparing.empty();
}

void Renderer::PrepareObject(GameObject& object, const std::function<bool()>& time,
                             const std::function<double()>& left) {
    if (object.isDestroyed()) return;
    auto img = object.GetComponent<Image>();
    const auto [w, h] = img ? DrawnSize(object, *img) : std::pair{0.f, 0.f};
    SpriteSource* src =
        img && img->enabled() && !img->sprite.empty() && w >= 0.5f && h >= 0.5f ? Source(img->sprite) : nullptr;
    if (src) {
        // Made at the drawn size, the size a shown sprite holds first.
        const std::pair<int, int> key = src->svg ? std::pair{std::max(1, static_cast<int>(std::lround(w))),
                                                             std::max(1, static_cast<int>(std::lround(h)))}
                                                 : std::pair{0, 0};
        if (auto it = src->sizes.find(key); it != src->sizes.end()) {
            if (!it->second.pending) it->second.lastUsed = m_frame;
        } else if (src->flat || time()) {
            Cached c;
            c.created = m_frame;
            c.lastUsed = m_frame;
            c.width = key.first;
            c.height = key.second;
            c.flat = src->flat.has_value();
            c.flatColor = src->flat.value_or(Color{});
            c.pending = !c.flat;
            Cached& made = src->sizes.emplace(key, c).first->second;
            if (made.pending) {
                m_preparing.push_back(Job{img->sprite, src, key, true, &made, nullptr});
                MakeSprites(m_preparing, std::max(left(), 1e-9));
            }
        }
    }
    if (auto txt = object.GetComponent<Text>(); txt && txt->enabled() && !txt->text.empty()) {
        const LabelLayout layout = Layout(object, *txt);
        if (auto it = layout.drawn ? m_texts.find(layout.key) : m_texts.end(); it != m_texts.end()) {
            it->second.lastUsed = m_frame;
        } else if (layout.drawn && time()) {
            std::vector<TextJob> label;
            LabelSlot(layout.key, txt->bold, label);
            MakeLabels(label);
        }
    }
    for (int i = 0; i < object.childCount(); ++i)
        if (auto* child = object.GetChild(i).get()) PrepareObject(*child, time, left);
}

void Renderer::Adopt(const Cached& waiting) {
    auto it = std::find_if(m_preparing.begin(), m_preparing.end(), [&](const Job& j) { return j.into == &waiting; });
    if (it == m_preparing.end()) return;
    m_jobs.push_back(std::move(*it));
    m_preparing.erase(it);
}

void Renderer::Paint() {
    SDL_Rect box{0, 0, m_width, m_height};
    if (m_keepsPixels && m_width == m_paintedWidth && m_height == m_paintedHeight) box = ChangedBox();
    if (box.w > 0 && box.h > 0) {
        // The canvas covers the output; each item is painted where it meets the box.
        SDL_RenderSetClipRect(m_renderer, &box);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, Channel(canvasColor.r), Channel(canvasColor.g), Channel(canvasColor.b), 255);
        SDL_RenderFillRect(m_renderer, &box);
        const SDL_FRect area{float(box.x), float(box.y), float(box.w), float(box.h)};
        for (const Item& item : m_items) {
            SDL_FRect overlap;
            if (SDL_IntersectFRect(&item.dst, &area, &overlap)) PaintItem(item);
        }
        SDL_RenderSetClipRect(m_renderer, nullptr);
    }
    m_paintedBox = box;
    m_painted = m_items;
    m_paintedWidth = m_width;
    m_paintedHeight = m_height;
}

std::vector<Renderer::Shown> Renderer::shown() const {
    std::vector<Shown> out;
    // What is drawn fully transparent (a layer faded out) is not shown.
    for (const Item& item : m_items)
        if (item.object && item.a > 0)
            out.push_back({item.object, item.label, item.dst, item.label ? item.ink : item.dst});
    return out;
}

SDL_Rect Renderer::ChangedBox() const {
    const std::size_t now = m_items.size(), before = m_painted.size();
    std::size_t head = 0, tail = 0;
    while (head < now && head < before && m_items[head].SameLook(m_painted[head])) ++head;
    while (tail < now - head && tail < before - head && m_items[now - 1 - tail].SameLook(m_painted[before - 1 - tail]))
        ++tail;
    float left = float(m_width), top = float(m_height), right = 0, bottom = 0;
    auto grow = [&](const std::vector<Item>& items, std::size_t end) {
        for (std::size_t i = head; i < end; ++i) {
            const SDL_FRect& d = items[i].dst;
            left = std::min(left, d.x);
            top = std::min(top, d.y);
            right = std::max(right, d.x + d.w);
            bottom = std::max(bottom, d.y + d.h);
        }
    };
    grow(m_items, now - tail);
    grow(m_painted, before - tail);
    // Whole pixels around it, inside the output.
    const int x0 = std::max(0, int(std::floor(left)) - 1), y0 = std::max(0, int(std::floor(top)) - 1);
    const int x1 = std::min(m_width, int(std::ceil(right)) + 1), y1 = std::min(m_height, int(std::ceil(bottom)) + 1);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Renderer::Draw(Scene& scene, int pixelWidth, int pixelHeight) {
    Collect(scene, pixelWidth, pixelHeight);
    Paint();
}

void Renderer::PaintItem(const Item& item) {
    SDL_SetRenderDrawBlendMode(m_renderer, item.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (!item.texture) {
        SDL_SetRenderDrawColor(m_renderer, item.r, item.g, item.b, item.a);
        SDL_RenderFillRectF(m_renderer, &item.dst);
        return;
    }
    SDL_SetTextureColorMod(item.texture, item.r, item.g, item.b);
    SDL_SetTextureAlphaMod(item.texture, item.a);
    SDL_SetTextureBlendMode(item.texture, item.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    int tw = 0, th = 0;
    SDL_QueryTexture(item.texture, nullptr, nullptr, &tw, &th);
    const SDL_FRect& d = item.dst;
    const bool stretched = std::fabs(d.w - float(tw)) > 0.5f || std::fabs(d.h - float(th)) > 0.5f;
    const bool pastTheEdge = d.x < 0 || d.y < 0 || d.x + d.w > float(m_width) || d.y + d.h > float(m_height);
    if (m_keepsPixels && stretched && pastTheEdge) {
        // SDL's software renderer stretches a copy reaching past the output
        // into a whole new picture first, every time (a sky strip: a
        // screenful a frame, whatever the clip box). Stretched once and kept,
        // it is a plain copy that touches only the box.
        if (SDL_Texture* copy = StretchedCopy(item)) {
            SDL_SetTextureColorMod(copy, item.r, item.g, item.b);
            SDL_SetTextureAlphaMod(copy, item.a);
            SDL_SetTextureBlendMode(copy, item.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            int cw = 0, ch = 0;
            SDL_QueryTexture(copy, nullptr, nullptr, &cw, &ch);
            const SDL_FRect at{std::round(d.x), std::round(d.y), float(cw), float(ch)};
            SDL_RenderCopyF(m_renderer, copy, nullptr, &at);
            return;
        }
    }
    SDL_RenderCopyExF(m_renderer, item.texture, nullptr, &item.dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(item.flip));
}

SDL_Texture* Renderer::StretchedCopy(const Item& item) {
    const int w = int(std::lround(item.dst.w)), h = int(std::lround(item.dst.h));
    auto& kept = m_stretched[{item.textureId, w, h, item.flip}];
    kept.lastUsed = m_frame;
    if (kept.texture) return kept.texture;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(item.texture, &format, nullptr, nullptr, nullptr);
    kept.texture = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!kept.texture) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(m_renderer);
    SDL_Rect clip;
    SDL_RenderGetClipRect(m_renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(m_renderer);
    SDL_SetRenderTarget(m_renderer, kept.texture);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_renderer);
    // The picture's own pixels, alpha and all: colour and opacity come when it is painted.
    SDL_SetTextureColorMod(item.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(item.texture, 255);
    SDL_SetTextureBlendMode(item.texture, SDL_BLENDMODE_NONE);
    const SDL_FRect all{0, 0, float(w), float(h)};
    SDL_RenderCopyExF(m_renderer, item.texture, nullptr, &all, 0, nullptr, static_cast<SDL_RendererFlip>(item.flip));
    SDL_SetRenderTarget(m_renderer, target);
    SDL_RenderSetClipRect(m_renderer, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(kept.texture, SDL_BLENDMODE_BLEND);
    return kept.texture;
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

void Renderer::CollectFill(SDL_FRect rect, Color color) {
    Item item;
    item.dst = rect;
    item.Tint(color);
    item.blend = item.a != 255;
    m_items.push_back(item);
}

void Renderer::CollectImage(GameObject& object, const Image& image, float alpha) {
    Vec3 p = object.worldPosition();
    Vec3 s = object.worldScale();
    Vec2 c = m_viewport.ToScreen(p.x, p.y);
    const auto [w, h] = DrawnSize(object, image);
    Color color = image.color;
    color.a *= alpha;
    if (color.a <= 0 || w < 0.5f || h < 0.5f) return;
    const std::size_t before = m_items.size();
    if (image.sprite.empty())
        // An image without a sprite is a plain coloured panel (backdrops, dimmers).
        CollectFill({c.x - w / 2, c.y - h / 2, w, h}, color);
    else
        CollectSprite(image.sprite, c.x, c.y, w, h, s.x < 0, s.y < 0, color);
    if (m_items.size() > before) m_items.back().object = &object;
}

void Renderer::CollectSprite(const std::string& sprite, float cx, float cy, float w, float h, bool flipX, bool flipY,
                             Color color) {
    Cached* tex = SpriteTexture(sprite, w, h);
    if (!tex) return;
    Item item;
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
    m_whole = std::none_of(m_items.begin(), m_items.end(), [](const Item& i) { return i.sprite && i.sprite->pending; });
    std::erase_if(m_items, [](const Item& i) {
        return i.sprite && (i.sprite->pending || (!i.sprite->texture && !i.sprite->flat));
    });
    for (Item& item : m_items) {
        if (!item.sprite) continue;
        const Cached& tex = *item.sprite;
        item.sprite = nullptr;
        if (item.label) {
            const float w = tex.width * item.k, h = tex.height * item.k;
            const float x = item.align == static_cast<int>(Text::Align::Left)    ? item.cx
                            : item.align == static_cast<int>(Text::Align::Right) ? item.cx - w
                                                                                 : item.cx - w / 2;
            item.texture = tex.texture;
            item.textureId = tex.id;
            item.dst = {x, item.cy - h / 2, w, h};
            item.ink = tex.ink.w > 0 ? SDL_FRect{x + tex.ink.x * item.k, item.dst.y + tex.ink.y * item.k,
                                                 tex.ink.w * item.k, tex.ink.h * item.k}
                                     : item.dst;
            item.Tint(item.color);
            item.blend = true;
            continue;
        }
        const float cx = item.cx, cy = item.cy, w = item.w, h = item.h;
        const Color color = item.color;
        item.dst = {cx - w / 2, cy - h / 2, w, h};
        if (tex.flat) {
            // A picture of one colour is the same as a filled rectangle of it,
            // which the software renderer draws in a fraction of the time of a
            // full-screen copy.
            const Color f = tex.flatColor;
            item.Tint({color.r * f.r, color.g * f.g, color.b * f.b, color.a * f.a});
            item.blend = item.a != 255;
            continue;
        }
        item.texture = tex.texture;
        item.textureId = tex.id;
        item.Tint(color);
        // An opaque picture drawn at full opacity replaces what lies below,
        // which is a plain copy rather than a blend.
        item.blend = !(tex.opaque && item.a == 255);
        // A rasterisation of the drawn size is copied at its own size,
        // unscaled, about the same centre. (The rasteriser keeps the
        // picture's proportions, so it may come out a pixel short of the
        // size asked for.)
        if (std::fabs(tex.width - w) < 1.5f && std::fabs(tex.height - h) < 1.5f)
            item.dst = {cx - tex.width / 2.f, cy - tex.height / 2.f, static_cast<float>(tex.width),
                        static_cast<float>(tex.height)};
    }
}

std::pair<float, float> Renderer::DrawnSize(const GameObject& object, const Image& image) const {
    const Vec3 s = object.worldScale();
    return {image.size.x * std::fabs(s.x) * m_viewport.scale, image.size.y * std::fabs(s.y) * m_viewport.scale};
}

Renderer::SpriteSource* Renderer::Source(const std::string& sprite) {
    auto& src = m_sprites[sprite];
    if (src.missing) return nullptr;
    if (src.file.empty()) {
        auto file = m_resources.Resolve(sprite);
        if (!file) {
            src.missing = true;
            if (filesComing)
                ++m_awaited;
            else
                m_log.Error("sprite not found: " + sprite);
            return nullptr;
        }
        src.file = file->string();
        src.svg = file->extension() == ".svg";
    }
    return &src;
}

void Renderer::LookAgain() {
    filesComing = false;
    // A sprite that was never found has nothing made yet: it starts afresh.
    std::erase_if(m_sprites, [](const auto& entry) { return entry.second.missing && entry.second.file.empty(); });
}

Renderer::Cached* Renderer::SpriteTexture(const std::string& sprite, float w, float h) {
    SpriteSource* found = Source(sprite);
    if (!found) return nullptr;
    SpriteSource& src = *found;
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
        // Within a budget (the browser, whose GPU scales a texture for
        // nothing) a sprite whose size keeps changing (a window popping in)
        // is drawn from a size already made, the nearest, rather than made
        // again at every size step on the page's only thread.
        if (!ownSize && rasterBudget > 0 && !src.sizes.count(key)) {
            Cached* nearest = nullptr;
            float off = 0;
            for (auto& [size, c] : src.sizes) {
                if (c.pending || (!c.texture && !c.flat)) continue;
                const float o = std::fabs(std::log(std::max(1.f, float(c.width)) / std::max(1.f, w)));
                if (!nearest || o < off) nearest = &c, off = o;
            }
            if (nearest) {
                nearest->lastUsed = m_frame;
                return nearest;
            }
        }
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
        if (c.pending) m_jobs.push_back(Job{sprite, &src, key, ownSize, &it->second, nullptr});
        // The size-step rasterisation a sprite got on its first frame at this
        // size is not wanted once it has one of its own size.
        for (auto other = src.sizes.begin(); other != src.sizes.end();) {
            const Cached& o = other->second;
            if (ownSize && other != it && o.created == m_frame - 1 && o.lastUsed == m_frame - 1) {
                if (o.texture) SDL_DestroyTexture(o.texture);
                std::erase_if(m_jobs, [&](const Job& job) { return job.into == &o; });
                std::erase_if(m_preparing, [&](const Job& job) { return job.into == &o; });
                other = src.sizes.erase(other);
            } else {
                ++other;
            }
        }
    }
    if (it->second.pending) Adopt(it->second);
    it->second.lastUsed = m_frame;
    return &it->second;
}

namespace {

// A sprite's rasterisation and what it turned out to be.
struct Made {
    SDL_Surface* surface = nullptr;  // none when it failed, or when it is of one colour
    std::optional<Color> flat;
    bool opaque = false;
    bool plainRows = false;
    std::string error;
};

// The root element of an SVG file as the game's pictures have it: a width and
// a height in pixels, and a viewBox of the same size (one unit a pixel).
struct SvgRoot {
    float x = 0, y = 0, w = 0, h = 0;
    std::size_t begin = 0, end = 0;  // where the tag stands in the text, '>' included
};

std::optional<SvgRoot> ReadRoot(const std::string& text) {
    SvgRoot root;
    root.begin = text.find("<svg");
    if (root.begin == std::string::npos) return std::nullopt;
    const std::size_t close = text.find('>', root.begin);
    if (close == std::string::npos) return std::nullopt;
    root.end = close + 1;
    const std::string tag = text.substr(root.begin, root.end - root.begin);
    // The numbers of an attribute, all of it read (a unit other than px is not).
    auto numbers = [&](const char* name, float* out, int count) {
        const std::string key = std::string(" ") + name + "=\"";
        const std::size_t at = tag.find(key);
        if (at == std::string::npos) return false;
        std::size_t end = tag.find('"', at + key.size());
        if (end == std::string::npos) return false;
        std::string value = tag.substr(at + key.size(), end - at - key.size());
        if (count == 1 && value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0)
            value.resize(value.size() - 2);
        const char* p = value.c_str();
        for (int i = 0; i < count; ++i) {
            char* next = nullptr;
            out[i] = std::strtof(p, &next);
            if (next == p) return false;
            p = next;
            while (*p == ' ' || *p == ',') ++p;
        }
        return *p == '\0';
    };
    float view[4];
    if (!numbers("width", &root.w, 1) || !numbers("height", &root.h, 1) || !numbers("viewBox", view, 4))
        return std::nullopt;
    if (!(root.w > 0 && root.h > 0) || view[2] != root.w || view[3] != root.h) return std::nullopt;
    root.x = view[0];
    root.y = view[1];
    return root;
}

// The post-processing of a rasterised picture: what it turned out to be, and
// stretched to the size asked for where it keeps its proportions otherwise.
Made Finished(SDL_Surface* surface, std::pair<int, int> size, bool ownSize) {
    Made made;
    if (surface && surface->format->BytesPerPixel != 4) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    if (!surface) {
        made.error = IMG_GetError();
        return made;
    }
    if ((made.flat = FlatColor(surface))) {
        SDL_FreeSurface(surface);
        return made;
    }
    // The rasteriser keeps the picture's proportions. A sprite drawn
    // stretched is stretched here, once, rather than by the renderer on every
    // frame; but a strip made to be stretched far (a sky's gradient) stays
    // small and is scaled where it is painted.
    const float stretch = std::max(size.first / float(surface->w), size.second / float(surface->h));
    if (ownSize && stretch <= kMostStretch &&
        (std::abs(surface->w - size.first) > 1 || std::abs(surface->h - size.second) > 1)) {
        SDL_Surface* stretched =
            SDL_CreateRGBSurfaceWithFormat(0, size.first, size.second, 32, surface->format->format);
        if (stretched && SDL_SoftStretchLinear(surface, nullptr, stretched, nullptr) == 0)
            std::swap(surface, stretched);
        if (stretched) SDL_FreeSurface(stretched);
    }
    made.opaque = Opaque(surface);
    // A strip of rows of one colour each, as tall as drawn, looks the same
    // stretched sideways by picking pixels as by blending them, which the
    // software renderer does in a third of the time.
    made.plainRows = stretch > kMostStretch && std::abs(surface->h - size.second) <= 1 && PlainRows(surface);
    made.surface = surface;
    return made;
}

}  // namespace

// One picture being rasterised. Touches nothing but its own file and
// surface, so several go on side by side. A large SVG picture may be made a
// band of rows at a time (each band the same picture through a viewBox that
// shows only those rows), so that making it can be spread over frames.
struct Renderer::Raster {
    std::string file;
    bool svg = false;
    std::pair<int, int> size;
    bool ownSize = false;
    std::optional<std::string> text;  // the file's bytes (none: it could not be read)
    std::string problem;
    std::optional<SvgRoot> root;  // set when made in bands
    float scale = 1;              // pixels per unit of the picture, in bands
    SDL_Surface* whole = nullptr;
    int row = 0, bandRows = 0;  // rows made so far, and rows a band
    bool done = false;
    Made made;

    Raster(std::string f, bool isSvg, std::pair<int, int> at, bool own, bool inBands)
        : file(std::move(f)), svg(isSvg), size(at), ownSize(own) {
        text = ReadRegularFile(file, kMaxPictureBytes, &problem);
        if (!text || !svg || !inBands) return;
        root = ReadRoot(*text);
        if (!root) return;
        // The size SDL_image gives the whole picture: its proportions kept.
        scale = std::min(float(size.first) / root->w, float(size.second) / root->h);
        const int w = int(std::ceil(root->w * scale)), h = int(std::ceil(root->h * scale));
        if (w <= 0 || h <= 0 || std::int64_t{w} * h <= std::int64_t{kBandPixels}) {
            root.reset();
            return;
        }
        whole = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!whole) root.reset();
        bandRows = std::max(1, kBandPixels / w);
    }
    ~Raster() {
        if (whole) SDL_FreeSurface(whole);
        if (made.surface) SDL_FreeSurface(made.surface);
    }
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    // Makes the next band (or the whole picture), or once all bands are
    // made looks the picture over; done once all is made.
    void Step() {
        if (done) return;
        if (whole && row >= whole->h) {
            SDL_Surface* surface = whole;
            whole = nullptr;
            made = Finished(surface, size, ownSize);
            done = true;
            return;
        }
        if (!text) {
            made.error = problem;
            done = true;
            return;
        }
        if (!root) {
            SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
            SDL_Surface* surface = !rw   ? nullptr
                                   : svg ? IMG_LoadSizedSVG_RW(rw, size.first, size.second)
                                         : IMG_Load_RW(rw, 0);
            if (rw) SDL_RWclose(rw);
            made = Finished(surface, size, ownSize);
            done = true;
            return;
        }
        const int rows = std::min(bandRows, whole->h - row);
        // The picture as it is, seen through a window onto these rows alone,
        // at the whole picture's scale.
        const float bandW = float(whole->w) / scale, bandH = float(rows) / scale;
        char tag[256];
        std::snprintf(
            tag, sizeof tag,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.9g\" height=\"%.9g\" viewBox=\"%.9g %.9g %.9g %.9g\">",
            double(bandW), double(bandH), double(root->x), double(root->y + float(row) / scale), double(bandW),
            double(bandH));
        const std::string band = text->substr(0, root->begin) + tag + text->substr(root->end);
        SDL_RWops* rw = SDL_RWFromConstMem(band.data(), static_cast<int>(band.size()));
        SDL_Surface* part = rw ? IMG_LoadSizedSVG_RW(rw, whole->w, rows) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!part || part->format->format != SDL_PIXELFORMAT_RGBA32) {
            made.error = part ? "a band came out in another format" : IMG_GetError();
            if (part) SDL_FreeSurface(part);
            done = true;
            return;
        }
        const int copyRows = std::min(rows, part->h), copyBytes = std::min(whole->w, part->w) * 4;
        for (int y = 0; y < copyRows; ++y)
            std::memcpy(static_cast<Uint8*>(whole->pixels) + std::ptrdiff_t(row + y) * whole->pitch,
                        static_cast<const Uint8*>(part->pixels) + std::ptrdiff_t(y) * part->pitch,
                        std::size_t(copyBytes));
        SDL_FreeSurface(part);
        row += rows;
    }
};

namespace {

// Runs f(0) ... f(n - 1), on a few threads of the standard library's besides
// the calling one when there are enough of them to share; on the calling
// one alone where no thread can be had (`noThread` then says why).
void SideBySide(std::size_t n, const std::function<void(std::size_t)>& f, std::string& noThread) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < n;) f(i);
    };
    const std::size_t helpers = std::min<std::size_t>(n / kPicturesPerThread, kMostHelpers);
    std::vector<std::future<void>> running;
    try {
        for (std::size_t t = 0; t < helpers; ++t) running.push_back(std::async(std::launch::async, work));
    } catch (const std::system_error& e) {
        noThread = e.what();
    }
    work();
    for (auto& r : running) r.get();
#ifdef __GLIBC__
    // What the helpers' rasterising freed stays with their threads' heaps
    // unless it is handed back: a few boards' worth of megabytes otherwise.
    if (helpers > 0) malloc_trim(0);
#endif
}

}  // namespace

void Renderer::MakeSprites(std::vector<Job>& jobs, double budget) {
    // A first frame or a new screen asks for dozens of pictures at once,
    // some milliseconds each. Without a budget they are rasterised side by
    // side; within one (the browser, with no threads to share them) one
    // after the other until it is spent, a large one a band at a time, at
    // least one band a call so that every sprite comes.
    std::size_t finished = 0;
    auto begin = [&](Job& job, bool inBands) {
        if (!job.raster)
            job.raster = std::make_shared<Raster>(job.src->file, job.src->svg, job.key, job.ownSize, inBands);
        return job.raster.get();
    };
    if (budget > 0) {
        const Uint64 start = SDL_GetPerformanceCounter();
        const double tick = 1.0 / double(SDL_GetPerformanceFrequency());
        bool stepped = false;
        while (finished < jobs.size()) {
            Raster& raster = *begin(jobs[finished], true);
            while (!raster.done && (!stepped || double(SDL_GetPerformanceCounter() - start) * tick <= budget)) {
                raster.Step();
                stepped = true;
            }
            if (!raster.done) break;
            ++finished;
        }
    } else {
        std::string noThread;
        SideBySide(
            jobs.size(),
            [&](std::size_t i) {
                Raster& raster = *begin(jobs[i], false);
                while (!raster.done) raster.Step();
            },
            noThread);
        finished = jobs.size();
        if (!noThread.empty() && !m_saidNoThread) {
            m_log.Info("pictures are made on one thread: " + noThread);
            m_saidNoThread = true;
        }
    }
    // Textures belong to the renderer's thread.
    for (std::size_t i = 0; i < finished; ++i) {
        Job& job = jobs[i];
        Made& m = job.raster->made;
        Cached& c = *job.into;
        c.pending = false;
        if (m.flat) {
            job.src->flat = m.flat;
            c.flat = true;
            c.flatColor = *m.flat;
            continue;
        }
        if (!m.surface) {
            // Said once: the sprite is not tried again.
            job.src->missing = true;
            m_log.Error("sprite cannot be read: " + job.sprite + " (" + m.error + ")");
            continue;
        }
        c.texture = SDL_CreateTextureFromSurface(m_renderer, m.surface);
        if (c.texture) {
            c.id = m_nextTextureId++;
            c.width = m.surface->w;
            c.height = m.surface->h;
            c.opaque = m.opaque;
            SDL_SetTextureScaleMode(c.texture, m.plainRows ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        } else {
            m_log.Error("sprite cannot be drawn: " + job.sprite + " (" + SDL_GetError() + ")");
        }
        SDL_FreeSurface(m.surface);
        m.surface = nullptr;
    }
    jobs.erase(jobs.begin(), jobs.begin() + static_cast<std::ptrdiff_t>(finished));
}

void Renderer::MakeLabels(std::vector<TextJob>& jobs) {
    if (jobs.empty()) return;
    if (m_ttf == Fonts::Untried) {
        m_ttf = TTF_Init() == 0 ? Fonts::Ready : Fonts::Failed;
        if (m_ttf == Fonts::Failed) m_log.Error(std::string("labels cannot be drawn: ") + TTF_GetError());
    }
    for (TextJob& job : jobs) {
        Cached& c = *job.into;
        c.pending = false;
        // (Named one by one: the browser's compiler cannot take structured
        // bindings into a lambda.)
        const std::string& text = std::get<0>(job.key);
        const bool bold = std::get<1>(job.key);
        const int px = std::get<2>(job.key), wrap = std::get<3>(job.key), align = std::get<4>(job.key);
        const int leastPx = std::get<5>(job.key), fitHeight = std::get<6>(job.key);
        auto render = [&](int size) -> SDL_Surface* {
            TTF_Font* font = m_ttf == Fonts::Ready ? Font(bold, size) : nullptr;
            if (!font) return nullptr;
            TTF_SetFontWrappedAlign(font, align == static_cast<int>(Text::Align::Left)    ? TTF_WRAPPED_ALIGN_LEFT
                                          : align == static_cast<int>(Text::Align::Right) ? TTF_WRAPPED_ALIGN_RIGHT
                                                                                          : TTF_WRAPPED_ALIGN_CENTER);
            return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
        };
        // Whether a label's glyphs, centred in its box as it is drawn, keep
        // inside fitHeight, and its lines inside the width without a word
        // broken in two.
        auto fits = [&](SDL_Surface* made, int size) {
            if (made->w > wrap) return false;
            if (TTF_Font* font = Font(bold, size)) {
                std::size_t from = 0;
                while (from < text.size()) {
                    const std::size_t end = std::min(text.find_first_of(" \n", from), text.size());
                    int w = 0, h = 0;
                    if (end > from && TTF_SizeUTF8(font, text.substr(from, end - from).c_str(), &w, &h) == 0 &&
                        w > wrap)
                        return false;
                    from = end + 1;
                }
            }
            const SDL_Rect ink = InkBounds(made);
            const float top = ink.y - made->h / 2.f;
            return ink.h == 0 || (top >= -fitHeight / 2.f && top + ink.h <= fitHeight / 2.f);
        };
        SDL_Surface* surface = render(px);
        // A label drawn larger than its own size shrinks back, a step at a
        // time, until it fits its box (never below its own size).
        for (int size = px; fitHeight > 0 && surface && size > leastPx && !fits(surface, size);) {
            size = std::max(leastPx, static_cast<int>(size * 0.94f));
            SDL_FreeSurface(surface);
            surface = render(size);
        }
        if (surface) {
            c.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
            c.width = surface->w;
            c.height = surface->h;
            if (measureInk) c.ink = InkBounds(surface);
            SDL_FreeSurface(surface);
        }
        if (c.texture) {
            SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
            c.id = m_nextTextureId++;
        } else if (std::string problem = "label cannot be drawn: \"" + text + "\" (" + SDL_GetError() + ")";
                   m_reported.insert(problem).second) {
            // A label that cannot be drawn stays blank; said once per text.
            m_log.Error(problem);
        }
    }
    jobs.clear();
}

TTF_Font* Renderer::Font(bool bold, int px) {
    auto key = std::pair{bold, px};
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    bool& missing = m_fontMissing[bold ? 1 : 0];
    if (missing) return nullptr;
    const char* name = bold ? "_Fonts/DejaVuSans-Bold" : "_Fonts/DejaVuSans";
    auto file = m_resources.Resolve(name);
    const std::string problem = file ? RegularFileProblem(*file, kMaxFontBytes) : "";
    TTF_Font* font = file && problem.empty() ? TTF_OpenFont(file->string().c_str(), px) : nullptr;
    if (!font) {
        // Said once for a font that is missing.
        missing = true;
        m_log.Error(file ? std::string("font cannot be read: ") + name + " (" +
                               (problem.empty() ? TTF_GetError() : problem.c_str()) + ")"
                         : std::string("font not found: ") + name + "; its labels are not drawn");
        return nullptr;
    }
    m_fonts[key] = font;
    return font;
}

Renderer::LabelLayout Renderer::Layout(const GameObject& object, const Text& text) {
    const Vec3 s = object.worldScale();
    LabelLayout out;
    const float ownPx = text.fontSize * std::fabs(s.y) * m_viewport.scale;
    const float grow = std::max(1.f, m_textScale);
    const float exactPx = ownPx * grow;
    if (exactPx < 1) return out;
    // Glyphs are rendered at a size step and scaled the last bit, so a label
    // that pops does not render a new texture every frame.
    const int px = SizeStep(exactPx);
    out.k = exactPx / px;
    // The lines keep clear of the box's sides: they wrap and align that far in.
    out.inset = kLabelInset * std::fabs(s.x) * m_viewport.scale;
    out.boxW = text.size.x * std::fabs(s.x) * m_viewport.scale;
    const int wrap = std::max(1, static_cast<int>((out.boxW - 2 * out.inset) / out.k));
    // An overlong text is laid out cut, said once per label.
    auto cut = CutLabel(text.text);
    if (cut && m_reported.insert("label cut: " + object.name).second)
        m_log.Error("label " + object.name + " is " + std::to_string(text.text.size()) + " bytes long; drawn cut to " +
                    std::to_string(kMaxLabelLength) + " characters");
    // Grown, the glyphs keep kLabelRoom inside the box's height.
    int leastPx = px, fitHeight = 0;
    if (grow > 1) {
        leastPx = std::max(1, static_cast<int>(std::floor(ownPx / out.k)));
        const float boxH = text.size.y * std::fabs(s.y) * m_viewport.scale;
        fitHeight = std::max(1, static_cast<int>((boxH - 2 * kLabelRoom) / out.k));
    }
    out.key = TextKey{cut ? std::move(*cut) : text.text, text.bold, px,       wrap,
                      static_cast<int>(text.align),      leastPx,   fitHeight};
    out.drawn = true;
    return out;
}

Renderer::Cached* Renderer::LabelSlot(const TextKey& key, bool bold, std::vector<TextJob>& jobs) {
    auto it = m_texts.find(key);
    if (it == m_texts.end()) {
        if (m_fontMissing[bold ? 1 : 0] || m_ttf == Fonts::Failed) return nullptr;
        Cached c;
        c.pending = true;
        it = m_texts.emplace(key, c).first;
        jobs.push_back(TextJob{key, &it->second});
    }
    it->second.lastUsed = m_frame;
    return &it->second;
}

void Renderer::CollectText(GameObject& object, const Text& text, float alpha) {
    if (text.text.empty()) return;
    Vec3 p = object.worldPosition();
    Color color = text.color;
    color.a *= alpha;
    if (color.a <= 0) return;
    const LabelLayout layout = Layout(object, text);
    if (!layout.drawn) return;
    const float inset = layout.inset, boxW = layout.boxW;
    float k = layout.k;
    const int px = std::get<2>(layout.key);
    // (A size step keeps its key while the size changes within it.)
    const float drawnPx = layout.k * float(px);
    auto& last = m_labelSizes[&object];
    const bool changing = last.second != m_frame - 1 || std::fabs(last.first - drawnPx) > 0.01f;
    last = {drawnPx, m_frame};
    Cached* slot = nullptr;
    // Within a budget (the browser, whose GPU scales a texture for nothing)
    // a label whose size keeps changing (a window popping in) is drawn from a
    // size of it already rendered, the nearest, rather than rendered again at
    // every size step; once its size holds it is rendered at that size.
    if (auto exact = m_texts.find(layout.key);
        rasterBudget > 0 && changing && (exact == m_texts.end() || !exact->second.texture)) {
        float off = 0;
        int nearestPx = 0;
        for (auto it = m_texts.lower_bound(TextKey{std::get<0>(layout.key), text.bold, 0, 0, 0, 0, 0});
             it != m_texts.end() && std::get<0>(it->first) == std::get<0>(layout.key) &&
             std::get<1>(it->first) == text.bold;
             ++it) {
            if (!it->second.texture || it->second.pending || std::get<4>(it->first) != std::get<4>(layout.key))
                continue;
            const int otherPx = std::get<2>(it->first);
            const float o = std::fabs(std::log(float(otherPx) / float(px)));
            if (!slot || o < off) slot = &it->second, off = o, nearestPx = otherPx;
        }
        if (slot) {
            slot->lastUsed = m_frame;
            k = layout.k * float(px) / float(nearestPx);
        }
    }
    if (!slot) slot = LabelSlot(layout.key, text.bold, m_textJobs);
    if (!slot) return;
    Cached& c = *slot;
    Vec2 centre = m_viewport.ToScreen(p.x, p.y);
    // Labels are centred vertically in their box and may overflow it.
    Item item;
    item.object = &object;
    item.sprite = &c;
    item.label = true;
    item.k = k;
    item.cx = text.align == Text::Align::Left    ? centre.x - boxW / 2 + inset
              : text.align == Text::Align::Right ? centre.x + boxW / 2 - inset
                                                 : centre.x;
    item.cy = centre.y;
    item.align = static_cast<int>(text.align);
    item.color = color;
    m_items.push_back(item);
}

void Renderer::CollectParticles(Scene& scene, GameObject& object, const ParticleEffect& effect, float alpha) {
    if (effect.playCount() == 0 || effect.lifetime <= 0 || effect.sprite.empty()) return;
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
        CollectSprite(effect.sprite, c.x, c.y, size, size, false, false, color);
    }
}

}  // namespace slidecoop::platform::sdl
