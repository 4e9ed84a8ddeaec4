#pragma once
// The game's window, or an off-screen surface of the same kind for headless runs. It turns the
// platform's events into the engine's: pointer and key input (queued for the next frame),
// resizes (Screen size), focus and minimising (application pause), closing (application quit),
// F11 (fullscreen). Only the backend behind it touches SDL.
#include <memory>
#include <string>

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/core/Input.h"
#include "engine/render/PixelImage.h"

namespace engine {

class RenderBackend;
class Runtime;

/// What the platform tells the window, in its own terms: positions are window points from the
/// top-left. Scripts and tests can push these too; they take the same path as real ones.
struct WindowEvent {
    enum class Type { Quit, FocusLost, FocusGained, Minimized, Restored, Resized, PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Text };
    Type type = Type::Resized;
    Vec2 position;
    KeyCode key = KeyCode::None;
    bool repeat = false;
    std::string text;
};

struct WindowOptions {
    std::string title = "Roost";
    /// An image file (SVG or PNG) for the window's icon; empty or unreadable keeps the platform's.
    std::string iconPath;
    /// Pixels; 0 picks a 9:16 portrait window that fits the display (1080 x 1920 headless).
    int width = 0, height = 0;
    bool headless = false;
    /// A visible window (the web page's canvas) on the fixed 1/60 s step of headless runs.
    bool steppedClock = false;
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
    /// Frames step the fixed 1/60 s as fast as they go (headless, or a stepped page).
    bool stepped() const { return headless_ || stepped_; }
    /// Handles pending events (pushed ones first); false once the window has been closed (quit
    /// was announced). Input goes to the next frame through Runtime::Post.
    bool PumpEvents(Runtime& runtime);
    /// Queues an event for the next PumpEvents, as if the platform had sent it.
    void PushEvent(WindowEvent e);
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
    friend struct PageEvents;  // the web page's own events (Window.cpp)
    Window() = default;
    void SyncScreen();
    void SetBackgrounded(Runtime& runtime, bool value);
    bool Handle(Runtime& runtime, const WindowEvent& e);
    std::vector<WindowEvent> injected_;
    void* sdlWindow_ = nullptr;
    std::unique_ptr<RenderBackend> renderer_;
    DrawList list_;
    bool headless_ = false;
    bool stepped_ = false;
    int pageWidth_ = 0, pageHeight_ = 0;  // the web page's window size in CSS pixels, as last seen
    bool fullscreen_ = false;
    int windowedW_ = 0, windowedH_ = 0;  // the window's size before fullscreen
    bool backgrounded_ = false;
    bool ownsVideo_ = false;
    int screenSaver_ = -1;  // as last applied; -1: not yet (SDL's own default is off)
};

}  // namespace engine
