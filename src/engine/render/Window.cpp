#include "engine/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/render/RenderBackend.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

KeyCode MapKey(SDL_Keycode k) {
    if (k >= 'a' && k <= 'z') return static_cast<KeyCode>(k);
    if (k >= '0' && k <= '9') return static_cast<KeyCode>(k);
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_F11: return KeyCode::F11;
        default: return KeyCode::None;
    }
}

#ifdef __EMSCRIPTEN__
// The browser window's inner size in device pixels (CSS pixels times the device pixel ratio):
// the canvas fills the window and draws one pixel per device pixel, so text is sharp on a phone.
void PageSize(int& w, int& h) {
    w = EM_ASM_INT({ return Math.round(window.innerWidth * (window.devicePixelRatio || 1)); });
    h = EM_ASM_INT({ return Math.round(window.innerHeight * (window.devicePixelRatio || 1)); });
    w = std::max(w, 16);
    h = std::max(h, 16);
}

Window* gPageWindow = nullptr;  // the page's one window, for the page's own events
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
struct PageEvents {
    // The tab is hidden or going away: the game goes to the background at once, from the page's
    // event, because a closing tab runs no further frame in which the window would hear of it.
    // The page writes what it saved to IndexedDB as soon as this returns.
    static void Hidden() {
        if (!gPageWindow || !Runtime::Exists()) return;
        Platform::page::FromPageEvent event;
        gPageWindow->SetBackgrounded(Runtime::Get(), true);
    }
};
}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void roost_page_hidden() { engine::PageEvents::Hidden(); }

namespace engine {
#endif

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    std::unique_ptr<Window> w(new Window());
    w->headless_ = options.headless;
    w->stepped_ = options.steppedClock;
    if (options.headless) {
        const int width = options.width > 0 ? options.width : 1080;
        const int height = options.height > 0 ? options.height : 1920;
        w->renderer_ = RenderBackend::CreateOffscreen(width, height);
        if (!w->renderer_) return nullptr;
        w->SyncScreen();
        return w;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("No display: ") + SDL_GetError());
        return nullptr;
    }
    w->ownsVideo_ = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Frames drawn in memory go to the window as they are; no GL context for that copy.
    if (!options.gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    int width = options.width, height = options.height;
#ifdef __EMSCRIPTEN__
    // The canvas fills the page at any shape; its size is the page's own business (CSS), and
    // the window follows it in PumpEvents, not through SDL's resizing, which knows no pixel ratio.
    if (width <= 0 || height <= 0) {
        PageSize(width, height);
        w->pageWidth_ = width;
        w->pageHeight_ = height;
    }
    Uint32 flags = 0;
#else
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    if (width <= 0 || height <= 0) {
        // Portrait 9:16, as tall as the display allows.
        SDL_Rect usable{0, 0, 1280, 800};
        SDL_GetDisplayUsableBounds(0, &usable);
        height = std::max(320, usable.h * 9 / 10);
        width = height * 9 / 16;
    }
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* win = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!win) {
        Log::Error(std::string("Window failed: ") + SDL_GetError());
        return nullptr;
    }
    w->sdlWindow_ = win;
    if (!options.iconPath.empty()) {
        if (SDL_Surface* icon = IMG_Load(options.iconPath.c_str())) {
            SDL_SetWindowIcon(win, icon);
            SDL_FreeSurface(icon);
        } else {
            Log::Warning("Window icon not loaded: " + options.iconPath);
        }
    }
    // With a window, addresses (only web pages pass Application::OpenURL) go to the system
    // browser; headless runs only record them.
    Application::SetUrlOpener([](const std::string& url) { Application::OpenInSystemBrowser(url); });
#ifdef __EMSCRIPTEN__
    // Keys are heard on the whole page, not only while the canvas has the focus.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#window");
#endif
    w->fullscreen_ = options.fullscreen;
    w->renderer_ = RenderBackend::CreateForWindow(win, options.vsync, options.gpu);
    if (!w->renderer_) return nullptr;
    w->SyncScreen();
#ifdef __EMSCRIPTEN__
    gPageWindow = w.get();
#endif
    return w;
}

Window::~Window() {
#ifdef __EMSCRIPTEN__
    if (gPageWindow == this) gPageWindow = nullptr;
#endif
    if (sdlWindow_) Application::SetUrlOpener(nullptr);
    renderer_.reset();
    if (sdlWindow_) SDL_DestroyWindow(static_cast<SDL_Window*>(sdlWindow_));
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::pixelWidth() const { return renderer_->width(); }
int Window::pixelHeight() const { return renderer_->height(); }

void Window::SyncScreen() {
    renderer_->FollowWindow();
    const int w = renderer_->width(), h = renderer_->height();
    float dpi = 96;
    if (sdlWindow_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(sdlWindow_), &ww, &wh);
        // Pixels per window point on a base of 96: 2160 pixels across 1080 points give 192. The
        // check keeps a zero width out of the division.
        if (ww > 0) dpi = 96.f * static_cast<float>(w) / static_cast<float>(ww);
    }
    // Since this runs for each frame, Screen is written only when the drawing size differs; the
    // safe area then becomes the whole surface again.
    if (w != Screen::width() || h != Screen::height()) {
        Screen::SetSize(w, h, dpi);
        Screen::SetSafeArea({0, 0, static_cast<float>(w), static_cast<float>(h)});
    }
}

void Window::SetBackgrounded(Runtime& runtime, bool value) {
    // Focus loss and minimising can come as a pair, and so can their opposites. Only a change gets
    // through, so the runtime hears one pause and one resume.
    if (value == backgrounded_) return;
    backgrounded_ = value;
    runtime.NotifyApplicationPause(value);
}

// Does nothing without an SDL window. The windowed size is noted only when coming from the
// windowed state; a repeated call with true would otherwise store the fullscreen size.
void Window::SetFullscreen(bool on) {
    if (!sdlWindow_) return;
    auto* window = static_cast<SDL_Window*>(sdlWindow_);
    // Out of fullscreen the window gets back the size it had before, which not every window
    // manager (or none at all) restores by itself.
    if (on && !fullscreen_) SDL_GetWindowSize(window, &windowedW_, &windowedH_);
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on && fullscreen_ && windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window, windowedW_, windowedH_);
    fullscreen_ = on;
    SyncScreen();
}

void Window::PushEvent(WindowEvent e) { injected_.push_back(std::move(e)); }

// Returns false for Quit alone, after the runtime has been told. Input is posted as closures that
// hold copies, because e may be gone by the time they run.
bool Window::Handle(Runtime& runtime, const WindowEvent& e) {
    using T = WindowEvent::Type;
    // Window points (top-left origin) to drawing pixels, y up.
    int ww = renderer_->width(), wh = renderer_->height();
    if (sdlWindow_) SDL_GetWindowSize(static_cast<SDL_Window*>(sdlWindow_), &ww, &wh);
    const float pw = static_cast<float>(renderer_->width()), ph = static_cast<float>(renderer_->height());
    // With a 540 x 960 point window drawn at 1080 x 1920 pixels, the point (100, 200) becomes
    // (200, 1520): both axes double, then y is measured from the bottom. The lower bound of 1
    // prevents a division by zero.
    const Vec2 p{e.position.x * pw / static_cast<float>(std::max(1, ww)), ph - e.position.y * ph / static_cast<float>(std::max(1, wh))};
    switch (e.type) {
        case T::Quit:
            runtime.NotifyApplicationQuit();
            return false;
        case T::FocusLost:
        case T::Minimized: SetBackgrounded(runtime, true); break;
        case T::FocusGained:
        case T::Restored: SetBackgrounded(runtime, false); break;
        case T::Resized: SyncScreen(); break;
        case T::PointerDown: runtime.Post([p] { Input::PointerDown(p); }); break;
        case T::PointerUp: runtime.Post([p] { Input::PointerUp(p); }); break;
        case T::PointerMove: runtime.Post([p] { Input::PointerMove(p); }); break;
        case T::KeyDown:
        case T::KeyUp: {
            const KeyCode k = e.key;
            const bool down = e.type == T::KeyDown;
            // Toggles on the first press only, so holding F11 does not flip back and forth; the
            // key is still posted as input too. Holding A posts one down and, on release, one up,
            // while Backspace posts its repeats as well.
            if (k == KeyCode::F11 && down && !e.repeat) SetFullscreen(!fullscreen_);
            // Held keys repeat only where repeating means something (deleting text).
            if (k != KeyCode::None && !(down && e.repeat && k != KeyCode::Backspace))
                runtime.Post([k, down] { Input::KeyEvent(k, down); });
            break;
        }
        case T::Text: {
            const std::string text = e.text;
            runtime.Post([text] { Input::TextEvent(text); });
            break;
        }
    }
    return true;
}

bool Window::PumpEvents(Runtime& runtime) {
    if (sdlWindow_ && static_cast<int>(Screen::sleepAllowed()) != screenSaver_) {
        screenSaver_ = Screen::sleepAllowed() ? 1 : 0;
        if (screenSaver_) SDL_EnableScreenSaver();
        else SDL_DisableScreenSaver();
    }
    auto injected = std::move(injected_);
    injected_.clear();
    for (const auto& e : injected)
        if (!Handle(runtime, e)) return false;
    if (headless_) return true;
#ifdef __EMSCRIPTEN__
    // The browser window changed shape: the canvas follows it.
    if (pageWidth_ > 0) {
        int pw = 0, ph = 0;
        PageSize(pw, ph);
        if (pw != pageWidth_ || ph != pageHeight_) {
            pageWidth_ = pw;
            pageHeight_ = ph;
            SDL_SetWindowSize(static_cast<SDL_Window*>(sdlWindow_), pw, ph);
            SyncScreen();
        }
    }
#endif
    using T = WindowEvent::Type;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        WindowEvent w;
        switch (e.type) {
            case SDL_QUIT: w.type = T::Quit; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: w.type = T::Minimized; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: w.type = T::FocusLost; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN: w.type = T::Restored; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: w.type = T::FocusGained; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: w.type = T::Resized; break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        // Uncovered: the window lost its pixels, only a whole frame restores them.
                        if (renderer_) renderer_->Repaint();
                        continue;
                    default: continue;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) continue;
                w.type = e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp;
                w.position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                break;
            case SDL_MOUSEMOTION:
                w.type = T::PointerMove;
                w.position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                w.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
                w.key = MapKey(e.key.keysym.sym);
                w.repeat = e.key.repeat != 0;
                break;
            case SDL_TEXTINPUT:
                w.type = T::Text;
                w.text = e.text.text;
                break;
            default: continue;
        }
        if (!Handle(runtime, w)) return false;
    }
    return true;
}

void Window::Render() {
    SyncScreen();
    BuildFrame(list_);
    renderer_->Draw(list_);
    renderer_->Present();
}

// The pixels are read before Present, since SDL does not promise to keep the back buffer once a
// frame has been shown.
PixelImage Window::Capture() {
    SyncScreen();
    BuildFrame(list_);
    renderer_->Draw(list_);
    PixelImage img = renderer_->ReadPixels();
    renderer_->Present();
    return img;
}

// Goes through Capture, so a screenshot also draws and shows a frame.
bool Window::SaveScreenshot(const std::string& path) {
    const bool ok = Capture().SavePNG(path);
    if (ok) Log::Info("Screenshot written: " + path);
    return ok;
}

}  // namespace engine
