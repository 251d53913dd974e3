#pragma once
// Which SDL renderer draws the window. Where OpenGL would be rasterised on
// the CPU (llvmpipe, softpipe, SwiftShader: no GPU, or a display that cannot
// reach one, like Xvfb), SDL's software renderer writing straight into the
// window's pixels costs a fraction of it; elsewhere the accelerated renderer.
//
// Asking OpenGL itself would load its driver (some 50 MB and 50 ms with
// llvmpipe), so the desktop judges from what the display offers instead: on
// X11 a GPU is within reach when the server hands out render nodes (DRI3)
// and one can be opened here, or runs NVIDIA's GLX; on Wayland when a render
// node can be opened. Mesa told to rasterise on the CPU (LIBGL_ALWAYS_SOFTWARE,
// GALLIUM_DRIVER=llvmpipe or softpipe) counts as no GPU.
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace slidecoop::platform::sdl {

enum class RendererKind { Accelerated, Software };

// The environment variable that forces a renderer: "software" or "accelerated".
constexpr const char* kRendererVariable = "SLIDECOOP_RENDERER";

struct RendererChoice {
    RendererKind kind = RendererKind::Accelerated;
    std::string why;  // for the log: "forced by SLIDECOOP_RENDERER", "no GPU within reach", ...
};

// The override when the variable holds a known value (anything else is
// reported in why and ignored), else the judgement of the machine.
RendererChoice ChooseRenderer(SDL_Window* window);

// Opens the chosen renderer on the window; the software one also when the
// accelerated one cannot be had. Null when neither can.
SDL_Renderer* OpenRenderer(SDL_Window* window, RendererKind kind);

}  // namespace slidecoop::platform::sdl
