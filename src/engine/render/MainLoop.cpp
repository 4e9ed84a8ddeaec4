#include "engine/render/MainLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Window.h"

namespace engine {

int RunMainLoop(Runtime& runtime, Window& window, const MainLoopOptions& options) {
    constexpr float kFixedStep = 1.0f / 60.0f;
    int exitCode = 0;
    bool drawThisFrame = !window.headless();
    runtime.onDraw = [&] {
        if (drawThisFrame) window.Render();
    };
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    for (int frame = 0; options.frames <= 0 || frame < options.frames; ++frame) {
        if (!window.PumpEvents(runtime)) break;
        const bool lastFrame = options.frames > 0 && frame == options.frames - 1;
        if (window.headless()) {
            // Only the frame that is looked at gets drawn.
            drawThisFrame = false;
            runtime.Step(kFixedStep);
        } else {
            const Uint64 now = SDL_GetPerformanceCounter();
            const double dt = static_cast<double>(now - last) / static_cast<double>(freq);
            last = now;
            drawThisFrame = !window.backgrounded() || lastFrame;
            runtime.Step(static_cast<float>(std::min(dt, 0.1)));
        }
        if (Application::quitRequested()) {
            runtime.NotifyApplicationQuit();
            break;
        }
        if (!window.headless()) {
            const int fps = Application::targetFrameRate();
            if (fps > 0) {
                const double budget = 1.0 / fps;
                for (;;) {
                    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / static_cast<double>(freq);
                    if (spent >= budget) break;
                    const double left = budget - spent;
                    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
                }
            }
        }
    }
    if (!options.screenshot.empty() && !window.SaveScreenshot(options.screenshot)) exitCode = 1;
    runtime.onDraw = nullptr;
    return exitCode;
}

}  // namespace engine
