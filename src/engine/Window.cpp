/*
 * Creates a desktop window or an off-screen surface, feeds platform events to the game and draws
 * frames. Create returns a window only once its renderer exists, because the size getters,
 * SyncScreen and drawing all dereference it. PumpEvents queues pointer, key and text input on the
 * Runtime, while resizes, focus changes and quitting are handled at once. Render and Capture both
 * sync the screen size, rebuild the shared draw list and then draw it.
 */
#include "engine/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RenderBackend.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"

namespace engine {

namespace {

KeyCode MapKey(SDL_Keycode k) {
    // SDL keycodes for letters and digits are their ASCII values, so the cast relies on KeyCode
    // using the same numbers.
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

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    // The constructor is private, so make_unique cannot be used here. On a later failure,
    // returning null destroys this partly built window, and the destructor undoes just the steps
    // that were completed.
    std::unique_ptr<Window> w(new Window());
    w->headless_ = options.headless;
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
    // Set as soon as the subsystem has started, so the destructor shuts it down even if a later
    // step fails.
    w->ownsVideo_ = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Frames drawn in memory go to the window as they are; no GL context for that copy.
    if (!options.gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Touches arrive as mouse events, so the mouse cases in PumpEvents serve both. The opposite
    // direction is off, so a click is not reported as a touch too.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    int width = options.width, height = options.height;
    if (width <= 0 || height <= 0) {
        // Portrait 9:16, as tall as the display allows.
        SDL_Rect usable{0, 0, 1280, 800};
        SDL_GetDisplayUsableBounds(0, &usable);
        // A usable height of 800 gives a height of 720 and a width of 405. Both sizes are replaced
        // even if just one of them was missing.
        height = std::max(320, usable.h * 9 / 10);
        width = height * 9 / 16;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* win = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!win) {
        Log::Error(std::string("Window failed: ") + SDL_GetError());
        return nullptr;
    }
    w->sdlWindow_ = win;
    w->fullscreen_ = options.fullscreen;
    w->renderer_ = RenderBackend::CreateForWindow(win, options.vsync, options.gpu);
    if (!w->renderer_) return nullptr;
    w->SyncScreen();
    return w;
}

Window::~Window() {
    // The renderer was made for this window, so it is released while the window still exists; the
    // video subsystem goes last.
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
        // A window 400 points wide drawn at 800 pixels gives 192 dpi. Headless surfaces have no
        // window to compare with and stay at 96.
        if (ww > 0) dpi = 96.f * static_cast<float>(w) / static_cast<float>(ww);
    }
    // This runs for every frame, so Screen is written just when the pixel size differs from what
    // it holds. The safe area is then reset to the whole surface.
    if (w != Screen::width() || h != Screen::height()) {
        Screen::SetSize(w, h, dpi);
        Screen::SetSafeArea({0, 0, static_cast<float>(w), static_cast<float>(h)});
    }
}

void Window::SetBackgrounded(Runtime& runtime, bool value) {
    // One user action can bring several of these events, such as minimised and focus lost; the
    // check turns them into a single notice.
    if (value == backgrounded_) return;
    backgrounded_ = value;
    runtime.NotifyApplicationPause(value);
}

void Window::SetFullscreen(bool on) {
    if (!sdlWindow_) return;
    SDL_SetWindowFullscreen(static_cast<SDL_Window*>(sdlWindow_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    fullscreen_ = on;
    SyncScreen();
}

bool Window::PumpEvents(Runtime& runtime) {
    // Without a window there are no platform events to read, and true keeps the caller running.
    if (headless_) return true;
    SDL_Window* win = static_cast<SDL_Window*>(sdlWindow_);
    int ww = 1, wh = 1;
    SDL_GetWindowSize(win, &ww, &wh);
    const int pw = renderer_->width(), ph = renderer_->height();
    // Window points to drawing pixels, y up.
    auto toScreen = [&](float x, float y) {
        // SDL measures mouse positions from the top-left. With a 400 x 800 window drawn at 800 x
        // 1600, point (100, 200) becomes (200, 1200). The max guards against dividing by zero.
        const float sx = static_cast<float>(pw) / static_cast<float>(std::max(1, ww));
        const float sy = static_cast<float>(ph) / static_cast<float>(std::max(1, wh));
        return Vec2{x * sx, static_cast<float>(ph) - y * sy};
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                runtime.NotifyApplicationQuit();
                return false;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_HIDDEN: SetBackgrounded(runtime, true); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_SHOWN: SetBackgrounded(runtime, false); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: SyncScreen(); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    // The position is converted now and captured by value, because the event
                    // variable is reused by the next poll.
                    const Vec2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    runtime.Post([p] { Input::PointerDown(p); });
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    const Vec2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    runtime.Post([p] { Input::PointerUp(p); });
                }
                break;
            case SDL_MOUSEMOTION: {
                const Vec2 p = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                runtime.Post([p] { Input::PointerMove(p); });
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const KeyCode k = MapKey(e.key.keysym.sym);
                const bool down = e.type == SDL_KEYDOWN;
                // Repeats are excluded, or holding F11 would keep flipping the mode. The key press
                // is still passed on to the game below.
                if (k == KeyCode::F11 && down && !e.key.repeat) SetFullscreen(!fullscreen_);
                // A held key reaches the game as one press, except Backspace, whose repeats pass
                // through. Releases are posted for every mapped key.
                if (k != KeyCode::None && !(down && e.key.repeat && k != KeyCode::Backspace))
                    runtime.Post([k, down] { Input::KeyEvent(k, down); });
                break;
            }
            case SDL_TEXTINPUT: {
                // Copied into a string that the queued call owns, since the event's buffer is
                // overwritten by later events.
                const std::string text = e.text.text;
                runtime.Post([text] { Input::TextEvent(text); });
                break;
            }
            default: break;
        }
    }
    return true;
}

void Window::Render() {
    SyncScreen();
    BuildFrame(list_);
    renderer_->Draw(list_);
    renderer_->Present();
}

PixelImage Window::Capture() {
    SyncScreen();
    BuildFrame(list_);
    renderer_->Draw(list_);
    // Pixels are read before Present, because SDL treats the back buffer's content as invalid
    // after presenting.
    PixelImage img = renderer_->ReadPixels();
    renderer_->Present();
    return img;
}

bool Window::SaveScreenshot(const std::string& path) {
    const bool ok = Capture().SavePNG(path);
    if (ok) Log::Info("Screenshot written: " + path);
    return ok;
}

}  // namespace engine
