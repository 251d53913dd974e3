// The first thing a new player is told to run into stays in full view: on
// level 1's first start the zombie's figure is covered by nothing drawn after
// it (the character, the tutorial's hand and ring, a header) at any moment of
// the hand's swipes, upright and turned.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/sdl/RunGame.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/Files.h"

// A namespace of its own: the folder's tests are compiled as one source.
namespace firstlevel {
namespace {

using namespace sdltest;

struct Area {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Meets(const Area& o) const {
        return std::min(right, o.right) - std::max(left, o.left) > 1 &&
               std::min(bottom, o.bottom) - std::max(top, o.top) > 1;
    }
};

// Where a sprite's picture is not see-through, as shares of its size
// (mirrored too: a piece may be drawn flipped).
Area Opaque(const std::string& sprite) {
    const auto file = fs::path(SLIDECOOP_DATA_DIR) / (sprite + ".svg");
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return {0, 0, 1, 1};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    Area a{1, 1, 0, 0};
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3] > 25) {
                const float fx = float(x) / s->w, fy = float(y) / s->h;
                a.left = std::min({a.left, fx, 1 - fx});
                a.right = std::max({a.right, fx, 1 - fx});
                a.top = std::min(a.top, fy);
                a.bottom = std::max(a.bottom, fy);
            }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return a;
}

Area Within(const nlohmann::json& rect, const Area& share) {
    const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
    return {x + share.left * w, y + share.top * h, x + share.right * w, y + share.bottom * h};
}

TEST(FirstLevel, TheZombieStaysInFullViewWhileTheTutorialShowsItsSwipes) {
    if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built: " << kGame;
    IMG_Init(0);
    // The pictures drawn on level 1 whose figure does not fill their box.
    const std::map<std::string, std::string> sprites{{"ZombieUp", "_Sprites/ZombieUp"},
                                                     {"Player", "_Skins/Char_1_1"},
                                                     {"Hand", "_Sprites/TutorialHand"},
                                                     {"TouchRing", "_Sprites/TouchRing"}};
    std::map<std::string, Area> opaque;
    for (const auto& [name, sprite] : sprites) opaque[name] = Opaque(sprite);
    TempDir out;
    for (const char* size : {"1080x1920", "1920x1080"}) {
        bool handShown = false;
        // From the first frame of the board through a whole period of the hand's gesture.
        for (const char* seconds : {"0.1", "0.5", "0.8", "1.1", "1.4", "1.7", "2.0"}) {
            SCOPED_TRACE(std::string(size) + " after " + seconds + " s");
            TempDir save;
            const fs::path layout = out.path / "frame.json";
            ASSERT_EQ(RunGame({"--screenshot", (out.path / "frame.png").string(), "--layout", layout.string(), "--size",
                               size, "--seconds", seconds, "--save-dir", save.path.string()}),
                      0);
            const auto elements = nlohmann::json::parse(slidecoop::testing::FileBytes(layout))["elements"];
            std::size_t zombie = elements.size();
            for (std::size_t i = 0; i < elements.size(); ++i)
                if (elements[i]["name"].get<std::string>().ends_with("/ZombieUp")) zombie = i;
            ASSERT_LT(zombie, elements.size()) << "no zombie drawn";
            const Area figure = Within(elements[zombie]["rect"], opaque["ZombieUp"]);
            for (const auto& e : elements) handShown = handShown || e["name"].get<std::string>().ends_with("/Hand");
            for (std::size_t i = zombie + 1; i < elements.size(); ++i) {
                const auto& e = elements[i];
                const std::string name = e["name"], last = name.substr(name.rfind('/') + 1);
                const Area drawn = e["kind"] == "label" ? Within(e["inkRect"], {0, 0, 1, 1})
                                   : opaque.count(last) ? Within(e["rect"], opaque[last])
                                                        : Within(e["rect"], {0, 0, 1, 1});
                EXPECT_FALSE(drawn.Meets(figure)) << name << " covers the zombie";
            }
        }
        EXPECT_TRUE(handShown) << size << ": the tutorial shows no hand";
    }
}

}  // namespace
}  // namespace firstlevel
