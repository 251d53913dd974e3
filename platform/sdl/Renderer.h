#pragma once
// Draws the scene tree with an SDL renderer: images (SVG sprites rasterised by
// SDL_image at the size they are drawn), labels (SDL_ttf), particle bursts,
// canvas-group opacity, on the canvas covering the whole output.
//
// Each frame the scene is first turned into a list of what to paint; the
// whole output is then painted from that list. Whether the list differs from
// the one painted last is known before painting, so a caller can leave a
// frame that would look the same unpainted (and unpresented).
#include <SDL_rect.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/FolderResources.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "platform/sdl/Viewport.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace slidecoop::platform::sdl {

class Renderer {
public:
    Renderer(SDL_Renderer* renderer, FolderResources& resources, ILog& log);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Turns everything under scene.root() into this frame's list of what to
    // paint on an output of the given pixel size, rasterising the sprites and
    // labels it shows for the first time. True when the output would look
    // different from the last one painted: the list, its textures or the
    // output size changed, or nothing was painted yet.
    bool Collect(Scene& scene, int pixelWidth, int pixelHeight);
    // Paints the list Collect made: over the whole output, or, where the
    // output keeps its pixels from one frame to the next (the software
    // renderer), over the box around what changed since the last paint.
    // Does not present.
    void Paint();
    // The box of output pixels the last Paint covered (all of the output when
    // it painted everything), and whether frames paint only what changed.
    const SDL_Rect& paintedBox() const { return m_paintedBox; }
    bool paintsChangesOnly() const { return m_keepsPixels; }
    // Collect and Paint.
    void Draw(Scene& scene, int pixelWidth, int pixelHeight);
    const Viewport& viewport() const { return m_viewport; }

    Color canvasColor{0.93f, 0.95f, 0.89f, 1};
    // Seconds one Collect may spend rasterising new sprites (0: no limit).
    // The sprites left over are made first in the next frames; until then
    // the frames go without them (see complete()).
    double rasterBudget = 0;
    // The last Collect had every sprite it shows made (sprites asked for by
    // earlier frames and no longer shown may still be waiting).
    bool complete() const { return m_whole; }
    // Makes, within about `seconds`, the sprites and labels of everything
    // under the scene's root as they would be drawn on an output of this
    // size, hidden screens included, that are not made yet, so that a screen
    // shown later is whole on its first frame; what it makes is kept as long
    // as it keeps being prepared. True when nothing is left to make.
    bool Prepare(Scene& scene, int pixelWidth, int pixelHeight, double seconds);
    // More of the data folder is on its way (the page fetches it after the
    // first board): a sprite not found is not reported, and LookAgain, once
    // the files are there, has it looked for again.
    bool filesComing = false;
    void LookAgain();
    // The sprites not found while files were coming.
    int awaitedSprites() const { return m_awaited; }
    // Also find where each label's glyphs are drawn (for Shown), at the
    // cost of reading every new label's pixels once.
    bool measureInk = false;

    // What the last Collect will paint, object by object in painting order:
    // the output rectangle of each image and label (particles left out),
    // and for a label the rectangle its glyphs cover (when measureInk was on
    // as it was rendered; else its whole rectangle).
    struct Shown {
        const GameObject* object = nullptr;
        bool label = false;
        SDL_FRect rect{}, ink{};
    };
    std::vector<Shown> shown() const;
    // Drawn size of one particle, canvas units at scale 1.
    float particleSize = 36;

    // Rasterisations are kept per sprite and size step; these are the size
    // steps of one drawn size, for tests and tools.
    static int SizeStep(float pixels);
    int cachedSpriteTextures() const;
    int cachedTextTextures() const { return static_cast<int>(m_texts.size()); }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        std::uint64_t id = 0;  // never reused, unlike texture addresses
        int width = 0, height = 0;
        long long lastUsed = 0, created = 0;
        bool opaque = false;  // every pixel fully covers what lies below
        bool flat = false;    // every pixel the same: no texture, drawn as a filled rectangle of flatColor
        Color flatColor;
        bool pending = false;  // to be made before this frame is painted
        SDL_Rect ink{};        // a label's glyphs within its texture
    };
    // One thing painted: a texture copied, or a rectangle filled (no texture).
    struct Item {
        const GameObject* object = nullptr;  // whose image or label it is (none: a particle)
        Cached* sprite = nullptr;            // set while the sprite or label is pending
        float cx = 0, cy = 0, w = 0, h = 0;
        Color color;
        SDL_Texture* texture = nullptr;
        std::uint64_t textureId = 0;
        SDL_FRect dst{};
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        bool blend = false;
        int flip = 0;
        // A label: placed by its rendered size, scaled by k, from (cx, cy) as aligned.
        bool label = false;
        float k = 1;
        int align = 0;
        SDL_FRect ink{};
        void Tint(Color c);  // colour modulation and opacity from a colour
        bool SameLook(const Item& o) const;
    };
    struct SpriteSource {
        bool missing = false;
        bool svg = false;
        std::string file;
        std::map<std::pair<int, int>, Cached> sizes;
        std::map<std::pair<int, int>, long long> asked;  // drawn pixel sizes, and the frame each was last drawn
        std::optional<Color> flat;                       // the picture's one colour, once found to have one
    };
    // A picture on its way, where a large one is rasterised a band of rows
    // at a time (Renderer.cpp).
    struct Raster;
    // A sprite rasterisation this frame asked for.
    struct Job {
        std::string sprite;
        SpriteSource* src = nullptr;
        std::pair<int, int> key;
        bool ownSize = false;
        Cached* into = nullptr;
        std::shared_ptr<Raster> raster;  // begun, not finished yet
    };
    // text, bold, px, wrap, align; and for a label drawn larger than its own
    // size, the smallest px it may shrink back to and the height it must fit
    // in (texture pixels; 0: as it comes)
    using TextKey = std::tuple<std::string, bool, int, int, int, int, int>;
    struct TextJob {
        TextKey key;
        Cached* into = nullptr;
    };
    void CollectObject(Scene& scene, GameObject& object, float alpha);
    void CollectImage(GameObject& object, const Image& image, float alpha);
    void CollectText(GameObject& object, const Text& text, float alpha);
    void CollectParticles(Scene& scene, GameObject& object, const ParticleEffect& effect, float alpha);
    void CollectSprite(const std::string& sprite, float cx, float cy, float w, float h, bool flipX, bool flipY,
                       Color color);
    void CollectFill(SDL_FRect rect, Color color);
    // An image's size on the output.
    std::pair<float, float> DrawnSize(const GameObject& object, const Image& image) const;
    // A sprite's source file, or null (said once) when there is none.
    SpriteSource* Source(const std::string& sprite);
    Cached* SpriteTexture(const std::string& sprite, float w, float h);
    // How a label is laid out at its drawn size (drawn: large enough to draw).
    struct LabelLayout {
        bool drawn = false;
        TextKey key;
        float k = 1, inset = 0, boxW = 0;
    };
    // (At the scene's text scale, m_textScale.)
    LabelLayout Layout(const GameObject& object, const Text& text);
    // The label's texture, marked used; asked for in `jobs` if it is not made
    // yet. Null without fonts.
    Cached* LabelSlot(const TextKey& key, bool bold, std::vector<TextJob>& jobs);
    void PrepareObject(GameObject& object, const std::function<bool()>& time, const std::function<double()>& left);
    // Makes the textures of the jobs, all of them side by side when `budget`
    // is 0; else one after the other, a large picture in bands, for about
    // `budget` seconds (at least one band), leaving the rest at the front of
    // the list for the next call.
    void MakeSprites(std::vector<Job>& jobs, double budget);
    // A sprite waiting in the prepared screens' jobs that a frame now shows
    // is finished within the frames' own budget.
    void Adopt(const Cached& waiting);
    void MakeLabels(std::vector<TextJob>& jobs);
    // Fills in the items whose texture was waiting; drops those that failed.
    void ResolveItems();
    void Forget();
    // The box of output pixels where this frame's list and the painted one
    // differ: around the items between their common beginning and end.
    SDL_Rect ChangedBox() const;
    void PaintItem(const Item& item);
    TTF_Font* Font(bool bold, int px);

    SDL_Renderer* m_renderer;
    FolderResources& m_resources;
    ILog& m_log;
    int m_awaited = 0;
    bool m_saidNoThread = false;  // that no thread could be had for making pictures
    Viewport m_viewport;
    float m_textScale = 1;  // the scene's, for its labels
    long long m_frame = 0;
    std::uint64_t m_nextTextureId = 1;
    std::vector<Item> m_items, m_painted;
    int m_width = 0, m_height = 0;                // the output size Collect was given
    int m_paintedWidth = 0, m_paintedHeight = 0;  // and the one last painted (0: none yet)
    bool m_keepsPixels = false;                   // the output holds the last paint (the software renderer)
    SDL_Rect m_paintedBox{0, 0, 0, 0};
    std::vector<Job> m_jobs;       // sprites to make, the ones left over from the last frame first
    std::vector<Job> m_preparing;  // sprites of hidden screens Prepare began
    bool m_whole = true;           // the last Collect's list had no sprite waiting
    std::vector<TextJob> m_textJobs;
    std::map<std::string, SpriteSource> m_sprites;
    std::map<TextKey, Cached> m_texts;
    // The size each label's glyphs were drawn at in the last frame it was
    // drawn (pixels), and that frame.
    std::map<const GameObject*, std::pair<float, long long>> m_labelSizes;
    // Stretched copies made once, for the software renderer: by texture id,
    // drawn width, height and flip.
    struct Stretched {
        SDL_Texture* texture = nullptr;
        long long lastUsed = 0;
    };
    std::map<std::tuple<std::uint64_t, int, int, int>, Stretched> m_stretched;
    // The item's texture stretched to its drawn size, or null when it cannot be made.
    SDL_Texture* StretchedCopy(const Item& item);
    bool m_fontMissing[2] = {false, false};
    std::map<std::pair<bool, int>, TTF_Font*> m_fonts;
    std::set<std::string> m_reported;
    enum class Fonts { Untried, Ready, Failed } m_ttf = Fonts::Untried;
};

}  // namespace slidecoop::platform::sdl
