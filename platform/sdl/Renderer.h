#pragma once
// Draws the scene tree with an SDL renderer: images (SVG sprites rasterised at
// the size they are drawn), labels, particle bursts, canvas-group opacity and
// the letterboxed reference canvas.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "platform/FolderResources.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "platform/sdl/Viewport.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace slidecoop::platform::sdl {

class Renderer {
public:
    Renderer(SDL_Renderer* renderer, FolderResources& resources, ILog& log);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the output and draws everything under scene.root() into an
    // output of the given pixel size. Does not present.
    void Draw(Scene& scene, int pixelWidth, int pixelHeight);
    const Viewport& viewport() const { return m_viewport; }

    Color letterboxColor{0, 0, 0, 1};
    Color canvasColor{0.93f, 0.95f, 0.89f, 1};
    // Drawn size of one particle, canvas units at scale 1.
    float particleSize = 36;

    // Rasterisations are kept per sprite and size step; these are the sizes
    // steps of one drawn size, for tests and tools.
    static int SizeStep(float pixels);
    int cachedSpriteTextures() const;
    int cachedTextTextures() const { return static_cast<int>(m_texts.size()); }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        long long lastUsed = 0, created = 0;
        bool opaque = false;  // every pixel fully covers what lies below
        bool flat = false;    // every pixel the same: no texture, drawn as a filled rectangle of flatColor
        Color flatColor;
    };
    struct SpriteSource {
        bool missing = false;
        bool svg = false;
        std::string bytes;
        std::map<std::pair<int, int>, Cached> sizes;
        std::map<std::pair<int, int>, long long> asked;  // drawn pixel sizes, and the frame each was last drawn
        std::optional<Color> flat;                       // the picture's one colour, once found to have one
    };
    using TextKey = std::tuple<std::string, bool, int, int, int>;  // text, bold, px, wrap, align

    void DrawObject(Scene& scene, GameObject& object, float alpha);
    void DrawImage(GameObject& object, const Image& image, float alpha);
    void DrawText(GameObject& object, const Text& text, float alpha);
    void DrawParticles(Scene& scene, GameObject& object, const ParticleEffect& effect, float alpha);
    void DrawSprite(const std::string& sprite, float cx, float cy, float w, float h, bool flipX, bool flipY,
                    Color color);
    Cached* SpriteTexture(const std::string& sprite, float w, float h);
    bool Rasterise(const std::string& sprite, SpriteSource& src, std::pair<int, int> key, bool ownSize, Cached& c);
    TTF_Font* Font(bool bold, int px);
    void Forget();

    SDL_Renderer* m_renderer;
    FolderResources& m_resources;
    ILog& m_log;
    Viewport m_viewport;
    long long m_frame = 0;
    std::map<std::string, SpriteSource> m_sprites;
    std::map<TextKey, Cached> m_texts;
    std::string m_fontBytes[2];
    bool m_fontMissing[2] = {false, false};
    std::map<std::pair<bool, int>, TTF_Font*> m_fonts;
    std::set<std::string> m_reported;
    bool m_ttf = false;
};

}  // namespace slidecoop::platform::sdl
