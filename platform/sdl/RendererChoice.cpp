/*
 * Decides whether a window is drawn by the GPU or by the CPU, then creates the SDL renderer for
 * it. The choice takes the first answer it gets: an override from the environment, Mesa's own
 * software settings, then a probe of the window system and the render nodes. It comes back with a
 * reason in words, and creating the renderer is a separate step that can still end up on software
 * when acceleration fails.
 */
#include "platform/sdl/RendererChoice.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#ifdef SLIDECOOP_X11
#include <X11/Xlib.h>
#endif

namespace slidecoop::platform::sdl {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Mesa asked to rasterise on the CPU whatever the hardware.
bool MesaForcedToCpu() {
    const std::string always = Environment("LIBGL_ALWAYS_SOFTWARE");
    const std::string gallium = Environment("GALLIUM_DRIVER");
    // LIBGL_ALWAYS_SOFTWARE set to 0 or false counts as unset; any other non-empty value, such as
    // 1, forces the CPU.
    return (!always.empty() && always != "0" && always != "false") || gallium == "llvmpipe" || gallium == "softpipe" ||
           gallium == "swr";
}

bool RenderNodeOpens() {
    std::error_code ec;
    // With the error code passed, a missing /dev/dri yields an empty loop and so false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) != 0) continue;
        // Opening the node, not just finding it, shows that this process has the permission to use
        // it.
        const int fd = ::open(entry.path().c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        ::close(fd);
        return true;
    }
    return false;
}

// Whether OpenGL on this window would reach a GPU; nothing when the window
// system is one the judgement does not know.
std::optional<bool> GpuWithinReach(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be filled in before the call
    // below.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return std::nullopt;
    switch (info.subsystem) {
#ifdef SLIDECOOP_X11
        case SDL_SYSWM_X11: {
            Display* display = info.info.x11.display;
            int opcode = 0, event = 0, error = 0;
            if (XQueryExtension(display, "NV-GLX", &opcode, &event, &error)) return true;
            return XQueryExtension(display, "DRI3", &opcode, &event, &error) && RenderNodeOpens();
        }
#endif
        case SDL_SYSWM_WAYLAND:
            return RenderNodeOpens();
        default:
            return std::nullopt;
    }
}

}  // namespace

RendererChoice ChooseRenderer(SDL_Window* window) {
    const std::string forced = Environment(kRendererVariable);
    std::string ignored;
    if (forced == "software") return {RendererKind::Software, std::string("forced by ") + kRendererVariable};
    if (forced == "accelerated") return {RendererKind::Accelerated, std::string("forced by ") + kRendererVariable};
    if (!forced.empty())
        ignored = std::string(kRendererVariable) + "=" + forced + " is neither software nor accelerated; ";
    if (MesaForcedToCpu()) return {RendererKind::Software, ignored + "OpenGL is told to rasterise on the CPU"};
    const auto gpu = GpuWithinReach(window);
    // Only a definite no picks software; an unknown window system (nullopt) falls through to
    // accelerated.
    if (gpu && !*gpu)
        return {RendererKind::Software, ignored + "no GPU within reach: OpenGL would rasterise on the CPU"};
    return {RendererKind::Accelerated, ignored + (gpu ? "a GPU is within reach" : "the window system's own choice")};
}

SDL_Renderer* OpenRenderer(SDL_Window* window, RendererKind kind) {
    SDL_Renderer* renderer = nullptr;
    if (kind == RendererKind::Accelerated)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Also reached when accelerated creation failed, so the result may not match kind; null means
    // software failed too.
    if (!renderer) {
        // The window's own pixels, written in place: no OpenGL texture in between.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

}  // namespace slidecoop::platform::sdl
