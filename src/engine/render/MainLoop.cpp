#include "engine/render/MainLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideWork.h"
#include "engine/core/Platform.h"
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
    auto nextFrame = std::chrono::steady_clock::now();
    for (int frame = 0; options.frames <= 0 || frame < options.frames; ++frame) {
        // Headless: as fast as it goes, but in real time while the outside world is waited on.
        if (window.stepped()) OutsideWork::PaceHeadlessStep(kFixedStep);
        const Uint64 workStart = SDL_GetPerformanceCounter();
        if (!window.PumpEvents(runtime)) break;
        const bool lastFrame = options.frames > 0 && frame == options.frames - 1;
        if (window.stepped()) {
            // Only the frame that is looked at gets drawn (the page draws every one).
            drawThisFrame = !window.headless();
            runtime.Step(kFixedStep);
        } else {
            const Uint64 now = SDL_GetPerformanceCounter();
            const double dt = static_cast<double>(now - last) / static_cast<double>(freq);
            last = now;
            drawThisFrame = !window.backgrounded() || lastFrame;
            runtime.Step(static_cast<float>(std::min(dt, 0.1)));
        }
        if (auto* stats = FrameStats::Active())
            stats->Record(static_cast<double>(SDL_GetPerformanceCounter() - workStart) / static_cast<double>(freq));
        if (drawThisFrame && frame == 0) Platform::page::FirstFrameDrawn();
        if (Application::quitRequested()) {
            runtime.NotifyApplicationQuit();
            break;
        }
        if (window.stepped()) {
            if (Platform::web()) Platform::EndFrame(0);  // the page draws and takes input between frames
        } else {
            // Sleep to the next frame's moment instead of spinning on the clock; the moments
            // are fixed steps, so a late wake-up does not slow the rate down.
            const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
            const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
            nextFrame += step;
            const auto now = std::chrono::steady_clock::now();
            if (nextFrame < now - step) nextFrame = now;  // far behind (a stall): start afresh
            Platform::EndFrame(std::chrono::duration<double>(nextFrame - now).count());
        }
    }
    if (!options.screenshot.empty() && !window.SaveScreenshot(options.screenshot)) exitCode = 1;
    runtime.onDraw = nullptr;
    return exitCode;
}

}  // namespace engine
