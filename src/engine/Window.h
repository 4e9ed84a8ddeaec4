#pragma once
// The game's window, or an off-screen surface of the same kind for headless runs. It turns the
// platform's events into the engine's: pointer and key input (queued for the next frame),
// resizes (Screen size), focus and minimising (application pause), closing (application quit),
// F11 (fullscreen). Only the backend behind it touches SDL.
#include <memory>
#include <string>

#include "engine/DrawList.h"
#include "engine/PixelImage.h"

namespace engine {

class RenderBackend;
class Runtime;

struct WindowOptions {
    std::string title = "Roost";
    /// Pixels; 0 picks a 9:16 portrait window that fits the display (1080 x 1920 headless).
    int width = 0, height = 0;
    bool headless = false;
    bool fullscreen = false;
    bool vsync = false;
    /// Draw through the platform's accelerated renderer instead of in memory.
    bool gpu = false;
};

class Window {
public:
    /// Null (logged) when neither a window nor a surface could be made.
    static std::unique_ptr<Window> Create(const WindowOptions& options);
    ~Window();

    bool headless() const { return headless_; }
    /// Handles pending events; false once the window has been closed (quit was announced).
    bool PumpEvents(Runtime& runtime);
    /// Draws the current scene and shows it.
    void Render();
    /// Draws the current scene and returns its pixels.
    PixelImage Capture();
    bool SaveScreenshot(const std::string& path);
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    bool backgrounded() const { return backgrounded_; }
    RenderBackend& renderer() { return *renderer_; }
    /// Drawing size in pixels (larger than the window's size on high-DPI screens).
    int pixelWidth() const;
    int pixelHeight() const;

private:
    Window() = default;
    void SyncScreen();
    void SetBackgrounded(Runtime& runtime, bool value);
    void* sdlWindow_ = nullptr;
    std::unique_ptr<RenderBackend> renderer_;
    DrawList list_;
    bool headless_ = false;
    bool fullscreen_ = false;
    bool backgrounded_ = false;
    bool ownsVideo_ = false;
};

}  // namespace engine
