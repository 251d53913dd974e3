#include "platform/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace slidecoop::platform::sdl {

namespace {

// Textures nobody drew for this many frames are let go.
constexpr long long kSpriteKeepFrames = 600;
constexpr long long kTextKeepFrames = 120;
// Pixels across from which a sprite is rasterised at its drawn size from its first frame on.
constexpr int kOwnSizeAtOnce = 256;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Cheap, repeatable scatter for particle bursts.
float Hash01(unsigned a, unsigned b) {
    unsigned h = a * 747796405u + b * 2891336453u + 12345u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return (h & 0xffffff) / float(0x1000000);
}

// True when no pixel of the picture lets anything below show through.
bool Opaque(SDL_Surface* surface) {
    const SDL_PixelFormat& f = *surface->format;
    if (!f.Amask) return true;
    // Rasterised sprites are 32-bit; anything else is simply blended.
    if (f.BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return false;
    bool opaque = true;
    for (int y = 0; opaque && y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; opaque && x < surface->w; ++x) opaque = (row[x] & f.Amask) == f.Amask;
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

// The one colour of a picture whose pixels are all the same (a veil), if so.
std::optional<Color> FlatColor(SDL_Surface* surface) {
    if (surface->format->BytesPerPixel != 4 || surface->w <= 0 || surface->h <= 0 || SDL_LockSurface(surface) != 0)
        return std::nullopt;
    const auto* pixels = static_cast<const Uint8*>(surface->pixels);
    const Uint32 first = *reinterpret_cast<const Uint32*>(pixels);
    bool same = true;
    for (int y = 0; same && y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(pixels + y * surface->pitch);
        for (int x = 0; same && x < surface->w; ++x) same = row[x] == first;
    }
    SDL_UnlockSurface(surface);
    if (!same) return std::nullopt;
    Uint8 r, g, b, a;
    SDL_GetRGBA(first, surface->format, &r, &g, &b, &a);
    return Color{r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, FolderResources& resources, ILog& log)
    : m_renderer(renderer), m_resources(resources), m_log(log) {
    m_ttf = TTF_Init() == 0;
    if (!m_ttf) m_log.Error(std::string("labels cannot be drawn: ") + TTF_GetError());
}

Renderer::~Renderer() {
    Forget();
    for (auto& [key, font] : m_fonts) TTF_CloseFont(font);
    if (m_ttf) TTF_Quit();
}

void Renderer::Forget() {
    for (auto& [name, src] : m_sprites)
        for (auto& [size, c] : src.sizes)
            if (c.texture) SDL_DestroyTexture(c.texture);
    m_sprites.clear();
    for (auto& [key, c] : m_texts) SDL_DestroyTexture(c.texture);
    m_texts.clear();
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

void Renderer::Draw(Scene& scene, int pixelWidth, int pixelHeight) {
    ++m_frame;
    m_viewport = Viewport::Fit(pixelWidth, pixelHeight);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_Rect canvas{static_cast<int>(std::lround(m_viewport.left)), static_cast<int>(std::lround(m_viewport.top)),
                    static_cast<int>(std::lround(m_viewport.width)), static_cast<int>(std::lround(m_viewport.height))};
    // Bars only where the canvas leaves some: each full pass over a large
    // output costs the software renderer a good part of a millisecond.
    if (canvas.x > 0 || canvas.y > 0 || canvas.w < pixelWidth || canvas.h < pixelHeight) {
        SDL_SetRenderDrawColor(m_renderer, Channel(letterboxColor.r), Channel(letterboxColor.g),
                               Channel(letterboxColor.b), 255);
        SDL_RenderClear(m_renderer);
    }
    SDL_SetRenderDrawColor(m_renderer, Channel(canvasColor.r), Channel(canvasColor.g), Channel(canvasColor.b), 255);
    SDL_RenderFillRect(m_renderer, &canvas);
    // Nothing spills into the bars.
    SDL_RenderSetClipRect(m_renderer, &canvas);
    DrawObject(scene, scene.root(), 1);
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

void Renderer::DrawObject(Scene& scene, GameObject& object, float alpha) {
    if (!object.activeSelf() || object.isDestroyed()) return;
    if (auto g = object.GetComponent<CanvasGroup>(); g && g->enabled()) alpha *= std::clamp(g->alphaValue, 0.f, 1.f);
    if (alpha <= 0) return;
    if (auto img = object.GetComponent<Image>(); img && img->enabled()) DrawImage(object, *img, alpha);
    if (auto txt = object.GetComponent<Text>(); txt && txt->enabled()) DrawText(object, *txt, alpha);
    // Iterate by index: the list does not change while drawing, but stay safe
    // against a child that reads as gone.
    for (int i = 0; i < object.childCount(); ++i)
        if (auto* child = object.GetChild(i).get()) DrawObject(scene, *child, alpha);
    if (auto fx = object.GetComponent<ParticleEffect>(); fx && fx->enabled()) DrawParticles(scene, object, *fx, alpha);
}

void Renderer::DrawImage(GameObject& object, const Image& image, float alpha) {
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
        SDL_FRect rect{c.x - w / 2, c.y - h / 2, w, h};
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
        SDL_RenderFillRectF(m_renderer, &rect);
        return;
    }
    DrawSprite(image.sprite, c.x, c.y, w, h, s.x < 0, s.y < 0, color);
}

void Renderer::DrawSprite(const std::string& sprite, float cx, float cy, float w, float h, bool flipX, bool flipY,
                          Color color) {
    Cached* tex = SpriteTexture(sprite, w, h);
    if (!tex) return;
    if (tex->flat) {
        // A picture of one colour is the same as a filled rectangle of it,
        // which the software renderer draws in a fraction of the time of a
        // full-screen copy.
        SDL_FRect rect{cx - w / 2, cy - h / 2, w, h};
        const Color f = tex->flatColor;
        const Uint8 a = Channel(color.a * f.a);
        SDL_SetRenderDrawBlendMode(m_renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, Channel(color.r * f.r), Channel(color.g * f.g), Channel(color.b * f.b), a);
        SDL_RenderFillRectF(m_renderer, &rect);
        return;
    }
    SDL_SetTextureColorMod(tex->texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(tex->texture, Channel(color.a));
    // An opaque picture drawn at full opacity replaces what lies below, which
    // is a plain copy rather than a blend.
    SDL_SetTextureBlendMode(tex->texture,
                            tex->opaque && Channel(color.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    // A rasterisation of the drawn size is copied at its own size, unscaled,
    // about the same centre. (The rasteriser keeps the picture's proportions,
    // so it may come out a pixel short of the size asked for.)
    if (std::fabs(tex->width - w) < 1.5f && std::fabs(tex->height - h) < 1.5f) {
        dst = {cx - tex->width / 2.f, cy - tex->height / 2.f, static_cast<float>(tex->width),
               static_cast<float>(tex->height)};
    }
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(m_renderer, tex->texture, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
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
    // Bitmaps are used at their own size. Vector sprites are rasterised so they
    // stay sharp: at the size step of the drawn size while that size keeps
    // changing (a scale tween re-rasterises only a few times), and at exactly
    // the drawn size once it holds from one frame to the next, because the
    // software renderer copies a texture of the drawn size as it is, while
    // scaling one costs it temporary surfaces and about twice the time on
    // every draw.
    std::pair<int, int> key{0, 0};
    bool ownSize = false;
    if (src.svg) {
        const std::pair<int, int> exact{std::max(1, static_cast<int>(std::lround(w))),
                                        std::max(1, static_cast<int>(std::lround(h)))};
        long long& asked = src.asked[exact];
        const bool steady = asked > 0 && asked >= m_frame - 1;
        asked = m_frame;
        // A large picture seen for the first time (a backdrop, a window) gets
        // its own size at once: those do not change size, and a size step of
        // them costs the first frame up to twice the rasterising.
        const bool firstLarge = src.sizes.empty() && std::max(exact.first, exact.second) >= kOwnSizeAtOnce;
        ownSize = steady || firstLarge || src.sizes.count(exact);
        key = ownSize ? exact : std::pair{SizeStep(w), SizeStep(h)};
    }
    auto it = src.sizes.find(key);
    if (it == src.sizes.end()) {
        Cached c;
        if (src.flat) {
            // A picture of one colour is drawn as a filled rectangle: no need
            // to rasterise it again, at any size.
            c = Cached{};
            c.width = key.first;
            c.height = key.second;
            c.flat = true;
            c.flatColor = *src.flat;
        } else if (!Rasterise(sprite, src, key, ownSize, c)) {
            return nullptr;
        }
        c.created = m_frame;
        it = src.sizes.emplace(key, c).first;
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

bool Renderer::Rasterise(const std::string& sprite, SpriteSource& src, std::pair<int, int> key, bool ownSize,
                         Cached& c) {
    SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
    SDL_Surface* surface = src.svg ? IMG_LoadSizedSVG_RW(rw, key.first, key.second) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!surface) {
        src.missing = true;
        src.bytes.clear();
        m_log.Error("sprite cannot be read: " + sprite + " (" + IMG_GetError() + ")");
        return false;
    }
    if (auto flat = FlatColor(surface)) {
        SDL_FreeSurface(surface);
        src.flat = *flat;
        c = Cached{};
        c.width = key.first;
        c.height = key.second;
        c.flat = true;
        c.flatColor = *flat;
        return true;
    }
    // The rasteriser keeps the picture's proportions. A sprite drawn stretched
    // is stretched here, once, rather than by the renderer on every frame.
    if (ownSize && (std::abs(surface->w - key.first) > 1 || std::abs(surface->h - key.second) > 1)) {
        SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, key.first, key.second, 32, surface->format->format);
        if (stretched && SDL_SoftStretchLinear(surface, nullptr, stretched, nullptr) == 0)
            std::swap(surface, stretched);
        if (stretched) SDL_FreeSurface(stretched);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    if (texture) {
        c.texture = texture;
        c.width = surface->w;
        c.height = surface->h;
        c.opaque = Opaque(surface);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    SDL_FreeSurface(surface);
    if (!texture) {
        src.missing = true;
        src.bytes.clear();
        m_log.Error("sprite cannot be read: " + sprite + " (" + SDL_GetError() + ")");
        return false;
    }
    return true;
}

TTF_Font* Renderer::Font(bool bold, int px) {
    if (!m_ttf) return nullptr;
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
            m_log.Error(std::string("font not found: ") + name + "; its labels are not drawn");
            return nullptr;
        }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(m_fontBytes[i].data(), static_cast<int>(m_fontBytes[i].size()));
    TTF_Font* font = TTF_OpenFontRW(rw, 1, px);
    if (!font) {
        m_fontMissing[i] = true;
        m_log.Error(std::string("font cannot be read: ") + TTF_GetError());
        return nullptr;
    }
    m_fonts[key] = font;
    return font;
}

void Renderer::DrawText(GameObject& object, const Text& text, float alpha) {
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
    float boxH = text.size.y * std::fabs(s.y) * m_viewport.scale;
    int wrap = std::max(1, static_cast<int>(boxW / k));
    TextKey key{text.text, text.bold, px, wrap, static_cast<int>(text.align)};
    auto it = m_texts.find(key);
    if (it == m_texts.end()) {
        TTF_Font* font = Font(text.bold, px);
        if (!font) return;
        TTF_SetFontWrappedAlign(font, text.align == Text::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : text.align == Text::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                         : TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
        Cached c;
        if (surface) {
            c.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
            c.width = surface->w;
            c.height = surface->h;
            SDL_FreeSurface(surface);
        }
        if (!c.texture) {
            // A label that cannot be rendered stays blank; say so once per text.
            if (m_reported.insert("text:" + text.text).second)
                m_log.Error("label cannot be drawn: \"" + text.text + "\" (" + TTF_GetError() + ")");
            return;
        }
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
        it = m_texts.emplace(key, c).first;
    }
    Cached& c = it->second;
    c.lastUsed = m_frame;
    Vec2 centre = m_viewport.ToScreen(p.x, p.y);
    float w = c.width * k, h = c.height * k;
    float x = text.align == Text::Align::Left    ? centre.x - boxW / 2
              : text.align == Text::Align::Right ? centre.x + boxW / 2 - w
                                                 : centre.x - w / 2;
    (void)boxH;  // labels are centred vertically in their box and may overflow it
    SDL_FRect dst{x, centre.y - h / 2, w, h};
    SDL_SetTextureColorMod(c.texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(c.texture, Channel(color.a));
    SDL_RenderCopyF(m_renderer, c.texture, nullptr, &dst);
}

void Renderer::DrawParticles(Scene& scene, GameObject& object, const ParticleEffect& effect, float alpha) {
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
        DrawSprite(effect.sprite, c.x, c.y, size, size, false, false, color);
    }
}

}  // namespace slidecoop::platform::sdl
