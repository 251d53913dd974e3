#pragma once
// Draws the scene tree with an SDL renderer: images (SVG sprites rasterised at
// the size they are drawn), labels, particle bursts, canvas-group opacity and
// the letterboxed reference canvas.
//
// Each frame the scene is first turned into a list of what to paint. With the
// software renderer, whose output keeps its pixels from one frame to the next,
// only the regions where that list changed are painted again; other renderers
// paint everything every frame.
#include <SDL_rect.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/FolderResources.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "platform/sdl/Pictures.h"
#include "platform/sdl/Viewport.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace slidecoop::platform::sdl {

struct TtfApi;
class SvgPicture;

class Renderer {
public:
    Renderer(SDL_Renderer* renderer, FolderResources& resources, ILog& log);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the output and draws everything under scene.root() into an
    // output of the given pixel size. Does not present.
    void Draw(Scene& scene, int pixelWidth, int pixelHeight);
    // Starts rasterising, on other threads, the sprites and labels the scene
    // shows now, and returns at once; the next Draw waits for what is left.
    // Lets a first frame's pictures be made while the game is still starting.
    void Prepare(Scene& scene, int pixelWidth, int pixelHeight);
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
    // Output pixels the last Draw painted (all of them when it painted everything).
    long long repaintedPixels() const { return m_repainted; }
    // Whether frames after the first paint only what changed (the software renderer).
    bool paintsChangesOnly() const { return m_keepsPixels; }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        std::uint64_t id = 0;  // never reused, unlike texture addresses
        int width = 0, height = 0;
        long long lastUsed = 0, created = 0;
        bool opaque = false;  // every pixel fully covers what lies below
        bool flat = false;    // every pixel the same: no texture, drawn as a filled rectangle of flatColor
        Color flatColor;
        bool pending = false;  // waiting for this frame's rasterising
    };
    // One thing painted: a texture copied, or a rectangle filled (no texture).
    struct Item {
        const void* owner = nullptr;  // the object it belongs to, and which of its drawings
        int part = 0;
        Cached* sprite = nullptr;  // set while the sprite's rasterisation is pending
        float cx = 0, cy = 0, w = 0, h = 0;
        Color color;
        SDL_Texture* texture = nullptr;
        std::uint64_t textureId = 0;
        SDL_FRect dst{};
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        bool blend = false;
        int flip = 0;
        SDL_Rect bounds{};  // every output pixel it may touch
        // A label: placed by its rendered size, scaled by k, from (cx, cy) as aligned.
        bool label = false;
        float k = 1;
        int align = 0;
        void Tint(Color c);  // colour modulation and opacity from a colour
        bool SameLook(const Item& o) const;
    };
    struct Job;
    using TextKey = std::tuple<std::string, bool, int, int, int>;  // text, bold, px, wrap, align
    struct TextJob {
        TextKey key;
        Cached* into = nullptr;
        SDL_Surface* surface = nullptr;
        std::string error;
    };
    struct SpriteSource {
        bool missing = false;
        bool svg = false;
        std::string bytes;
        std::map<std::pair<int, int>, Cached> sizes;
        std::map<std::pair<int, int>, long long> asked;  // drawn pixel sizes, and the frame each was last drawn
        std::optional<Color> flat;                       // the picture's one colour, once found to have one
        bool read = false;                               // a vector picture given to the game's reader
        std::shared_ptr<const SvgPicture> picture;       // what it read (none: SDL_image draws it)
    };
    void CollectObject(Scene& scene, GameObject& object, float alpha);
    void CollectImage(GameObject& object, const Image& image, float alpha);
    void CollectText(GameObject& object, const Text& text, float alpha);
    void CollectParticles(Scene& scene, GameObject& object, const ParticleEffect& effect, float alpha);
    void CollectSprite(const void* owner, int part, const std::string& sprite, float cx, float cy, float w, float h,
                       bool flipX, bool flipY, Color color);
    void CollectFill(const void* owner, int part, SDL_FRect rect, Color color);
    Cached* SpriteTexture(const std::string& sprite, float w, float h);
    // Renders every sprite and label asked for and not made yet, side by side;
    // touches nothing the game's thread uses meanwhile.
    void RunJobs();
    // The pictures of RunJobs; `first`, when given, runs first among their work.
    void RasteriseJobs(const std::function<void()>& first);
    // Turns what RunJobs made into textures, on the renderer's thread.
    void InstallJobs();
    void InstallSprite(Job& job);
    // Fills in the items whose sprite was waiting; drops those that failed.
    void ResolveItems();
    std::vector<SDL_Rect> Damage(const SDL_Rect& canvas) const;
    void Paint(const Item& item);
    static bool Covers(const Item& item, const SDL_Rect& region);
    TTF_Font* Font(bool bold, int px, std::string& problem);
    void Forget();

    SDL_Renderer* m_renderer;
    FolderResources& m_resources;
    ILog& m_log;
    Viewport m_viewport;
    long long m_frame = 0;
    std::uint64_t m_nextTextureId = 1;
    std::vector<Item> m_items, m_previous;
    std::vector<Job> m_jobs;
    std::vector<TextJob> m_textJobs;
    Errand m_preparing;
    // The sprites of m_jobs that are made, to become textures; and whether
    // jobs are being made ahead on m_preparing.
    std::mutex m_madeMutex;
    std::condition_variable m_madeReady;
    std::vector<int> m_made;
    bool m_making = false;
    bool m_keepsPixels = false;
    int m_drawnWidth = 0, m_drawnHeight = 0;  // output size of the last frame, 0 before the first
    long long m_repainted = 0;
    std::map<std::string, SpriteSource> m_sprites;
    std::map<TextKey, Cached> m_texts;
    std::string m_fontBytes[2];
    bool m_fontMissing[2] = {false, false};
    std::map<std::pair<bool, int>, TTF_Font*> m_fonts;
    std::set<std::string> m_reported;
    const TtfApi* m_fontLibrary = nullptr;
    enum class Fonts { Untried, Ready, Failed } m_ttf = Fonts::Untried;
    std::string m_fontProblem;
};

}  // namespace slidecoop::platform::sdl
