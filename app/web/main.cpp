// The game in a web page: the desktop backend on the page's canvas, driven by
// the browser's animation frames, with the progress kept in the browser's
// storage (the page mounts it at /save before the game starts).
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "board/LevelFile.h"
#include "flow/Manager.h"
#include "localization/Localization.h"
#include "platform/JsonText.h"
#include "platform/sdl/Desktop.h"
#include "platform/sdl/FrameLayout.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/web/WebLoop.h"
#include "save/SaveMerge.h"
#include "scene/BoardScene.h"
#include "scene/GameHost.h"
#include "scene/Screens.h"
#include "screens/SkinsGenerator.h"
#include "share/BoardLink.h"
#include "share/SideBoard.h"

namespace {

using namespace slidecoop;

// Hands the game's host to the backend and names the board being played in
// the page's title (what a tab or a home-screen switcher shows).
class PageHost : public platform::sdl::SceneHost {
public:
    PageHost(scene::GameHost& host, std::string product) : m_host(host), m_product(std::move(product)) {}
    const std::string& product() const { return m_product; }
    platform::Scene& scene() override { return m_host.scene(); }
    void Step(float dt) override {
        m_host.Step(dt);
        std::string title = m_product;
        if (const Manager* manager = Manager::Use) {
            if (manager->IsChallengeNow)
                title += " - Challenge";
            else if (manager->CurrentLevelindex() > 0)
                title += " - Level " + std::to_string(manager->CurrentLevelindex());
        }
        if (title != m_title) {
            m_title = title;
            emscripten_set_window_title(m_title.c_str());
        }
    }

private:
    scene::GameHost& m_host;
    std::string m_product;
    std::string m_title;
};

// Everything the page plays with; it lives as long as the page does.
struct Game {
    explicit Game(const platform::sdl::DesktopOptions& options) : desktop(options) {}
    platform::sdl::Desktop desktop;
    platform::web::BrowserHaptics haptics;
    platform::web::BrowserShare share;
    std::unique_ptr<scene::GameHost> host;
    std::unique_ptr<PageHost> page;
    std::unique_ptr<platform::web::WebLoop> loop;
};

// A pointer that hovers and points finely (a mouse, a trackpad) comes with a
// keyboard; a phone's or a tablet's finger alone does not. The page keeps the
// answer in Module.hasKeyboard.
bool PageHasKeyboard() {
    return EM_ASM_INT({
               Module.hasKeyboard = window.matchMedia('(any-hover: hover) and (any-pointer: fine)').matches;
               return Module.hasKeyboard ? 1 : 0;
           }) != 0;
}

void Fail(const std::string& why) {
    std::fprintf(stderr, "slidecoop: %s\n", why.c_str());
    EM_ASM(
        {
            if (Module.gameFailed) Module.gameFailed(UTF8ToString($0));
        },
        why.c_str());
}

// The game of the page, for the page's calls into it.
Game* g_game = nullptr;

// The page address's fragment ("#code=...").
std::string PageFragment() {
    const int bytes = EM_ASM_INT({ return lengthBytesUTF8(location.hash); });
    std::string out(static_cast<std::size_t>(bytes > 0 ? bytes : 0) + 1, '\0');
    EM_ASM({ stringToUTF8(location.hash, $0, $1); }, out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0));
    return out;
}

// Every board the side boards start is shown to the page (its tests read
// Module.sideBoard: the record and whether it is today's or a shared one).
void ShowBoardsToPage(platform::Scene& scene) {
    const scene::ScreenObjects* screens = scene::FindScreens(scene);
    if (!screens || !screens->sideBoard) return;
    screens->sideBoard->onPlay = [](const Level& level, share::SideBoard::Kind kind) {
        EM_ASM(
            {
                var board = {};
                board.record = UTF8ToString($0);
                board.daily = $1 != 0;
                Module.sideBoard = board;
            },
            WriteLevel(level).c_str(), kind == share::SideBoard::Kind::Daily ? 1 : 0);
    };
}

// What a painted frame shows and where, as the desktop's --layout writes it.
std::string DescribePainted(const platform::sdl::Renderer& drawer, int pixelWidth, int pixelHeight) {
    auto tiles = g_game && g_game->host ? scene::FindBoardTiles(g_game->host->scene()) : nullptr;
    return platform::JsonText(platform::sdl::DescribeFrame(drawer, pixelWidth, pixelHeight, tiles.get()));
}

// While the page's Module.recordFrames is on, each painted frame's layout is
// added to Module.paintedFrames (for the page's tests: a window shows whole
// on its first frame).
void RecordPainted(const platform::sdl::Renderer& drawer, int pixelWidth, int pixelHeight) {
    if (!EM_ASM_INT({ return Module.recordFrames ? 1 : 0; })) return;
    EM_ASM(
        {
            Module.paintedFrames = Module.paintedFrames || [];
            Module.paintedFrames.push(UTF8ToString($0));
        },
        DescribePainted(drawer, pixelWidth, pixelHeight).c_str());
}

}  // namespace

// The layout of the last painted frame, as the desktop's --layout writes it,
// into the page's Module.frameLayout (JSON text): where a player finds the
// buttons.
extern "C" EMSCRIPTEN_KEEPALIVE void slidecoop_describe_frame() {
    if (!g_game || !g_game->loop || !g_game->loop->drawer()) return;
    const std::string text =
        DescribePainted(*g_game->loop->drawer(), g_game->loop->pixelWidth(), g_game->loop->pixelHeight());
    EM_ASM({ Module.frameLayout = UTF8ToString($0); }, text.c_str());
}

// The page has put the sounds it fetched after the first board into the data
// folder (or given up on them): the music that waited for them starts.
extern "C" EMSCRIPTEN_KEEPALIVE void slidecoop_sounds_arrived() {
    if (g_game && g_game->desktop.audio) g_game->desktop.audio->ClipsArrived();
}

// A link to a board was opened in the page while it runs: that board comes.
extern "C" EMSCRIPTEN_KEEPALIVE void slidecoop_link_opened() {
    if (!g_game || !g_game->host) return;
    const auto link = share::ReadBoardLink(PageFragment(), share::Today());
    const scene::ScreenObjects* screens = scene::FindScreens(g_game->host->scene());
    if (!link || !screens || !screens->sideBoard) return;
    if (link->daily)
        screens->sideBoard->PlayDaily(*link->daily);
    else
        screens->sideBoard->PlayCode(link->code);
    if (g_game->loop) g_game->loop->Wake();
}

// The page has put the rest of the data folder (the other characters'
// pictures, the other languages) in place, or given up on it: the game looks
// again for what it did not find, the language included.
extern "C" EMSCRIPTEN_KEEPALIVE void slidecoop_files_arrived() {
    if (!g_game || !g_game->loop) return;
    g_game->loop->FilesArrived();
    Localization::Use().Load();
    // The character cards on show name their pictures only once they exist.
    if (!g_game->host) return;
    const scene::ScreenObjects* screens = scene::FindScreens(g_game->host->scene());
    if (screens && screens->skinsGenerator) screens->skinsGenerator->ConfigureAll();
}

int main() {
    platform::sdl::DesktopOptions options;
    options.dataDir = SLIDECOOP_DATA_DIR;
    options.saveDir = "/save";
    // Never freed: the browser keeps calling into the game after main returns.
    auto* game = new Game(options);
    // Two tabs of the page share the stored save (the page brings in what the other stored).
    MergeSavesIn(*game->desktop.settings);
    if (!game->desktop.problem().empty()) {
        Fail(game->desktop.problem());
        return 1;
    }

    g_game = game;
    // The sounds come after the first board when the page fetches them on
    // their own; until then the game plays silently.
    if (game->desktop.audio)
        game->desktop.audio->clipsComing = EM_ASM_INT({ return Module.soundsComing ? 1 : 0; }) != 0;
    game->desktop.app.keyboard = PageHasKeyboard();
    game->desktop.app.reducedMotion = EM_ASM_INT({ return Module.prefersReducedMotion ? 1 : 0; }) != 0;
    platform::Services services = game->desktop.services();
    services.haptics = &game->haptics;
    services.share = &game->share;
    // A link to a board (today's, a date's or a shared one) opens it instead
    // of the last level; so does one opened later in the same tab.
    scene::GameSceneOptions start;
    if (const auto link = share::ReadBoardLink(PageFragment(), share::Today())) {
        if (link->daily) start.daily = share::DateText(*link->daily);
        start.code = link->code;
    }
    EM_ASM({
        window.addEventListener(
            'hashchange', function() { Module._slidecoop_link_opened(); });
    });
    game->host = std::make_unique<scene::GameHost>(services, start, ShowBoardsToPage);
    std::string product = game->desktop.app.ProductName().empty() ? "Slide Coop" : game->desktop.app.ProductName();
    game->page = std::make_unique<PageHost>(*game->host, product);
    game->desktop.Attach(*game->page);
    // The desktop game's keys work in a desktop browser too.
    game->desktop.onKey = [game](platform::Key key) { scene::HandleGameKey(game->host->scene(), key); };

    game->loop = std::make_unique<platform::web::WebLoop>(game->desktop, *game->page);
    game->loop->filesComing = EM_ASM_INT({ return Module.filesComing ? 1 : 0; }) != 0;
    game->loop->painted = RecordPainted;
    // The canvas's drawing context is made in a task of its own, after this one.
    emscripten_async_call(
        [](void* started) {
            auto* game = static_cast<Game*>(started);
            if (std::string problem = game->loop->Open(game->page->product()); !problem.empty()) {
                Fail(problem);
                return;
            }
            game->loop->Start();
        },
        game, 0);
    return 0;
}
