/*
 * Drives the running game one frame at a time and acts on it as a player would, with taps, keys,
 * text, and network or background changes. Step is the single place where time advances; the
 * waiting helpers loop on it, and input is queued first and delivered by a following Step. Taps
 * look up a target, refuse if an ad or another element covers it, then send the input. Actions
 * that can fail return a text, empty on success. Once quit_ is set, Step does nothing more and
 * returns false, which ends the loops built on it.
 */
#include "app/GameDriver.h"

#include "app/AdScript.h"

#include <chrono>

#include "board/Branch.h"
#include "board/GameController.h"
#include "engine/core/Application.h"
#include "engine/core/FrameStats.h"
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/OutsideWork.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Window.h"
#include "data/IntegrationValues.h"
#include "engine/net/Http.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "flow/MainController.h"
#include "scenes/GameScenes.h"

namespace app {
namespace {

// The steady clock never jumps back when the system time is changed. Its origin is arbitrary, so
// only differences between two readings mean anything.
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Prefers the board of the running main controller and searches the scene only when that has none.
// The result can be null, so callers check it.
Puzzle::GameController* Board() {
    if (auto* main = Scenes::RunningMain(); main && main->Game) return main->Game.get();
    return engine::FindObjectOfType<Puzzle::GameController>();
}

// The popup (or other top-level element) that a covering object belongs to.
std::string CoverName(engine::GameObject& hit) {
    // Climbs from the hit object to the nearest ancestor whose name starts with "Popup". The two
    // excluded names share that prefix but are not the popup itself, so stopping at them would
    // give a useless message.
    for (engine::Transform* t = &hit.transform(); t; t = t->parent())
        if (t->gameObject().name().rfind("Popup", 0) == 0 && t->gameObject().name() != "PopupController" &&
            t->gameObject().name() != "PopupCanvas")
            return t->gameObject().name();
    return hit.name();
}

// Every component of the object and of its parents has had its Start.
bool Started(engine::GameObject& go) {
    // Inactive or disabled components are passed over; counting them would hold a tap back for
    // something that is not about to start.
    for (engine::Transform* t = &go.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->isActiveAndEnabled() && !c->hasStarted()) return false;
    return true;
}

// One enabled click handler on the object itself is enough; handlers on its parents or children do
// not count.
bool TakesClicks(const engine::GameObject& go) {
    for (const auto& c : go.components())
        if (dynamic_cast<engine::IPointerClickHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace

// Finds objects by a name or a slash-separated path. The last part must be the object's own name,
// and the earlier parts must occur in order among its ancestors, with gaps allowed: "A/C" finds C
// under A/B/C.
std::vector<engine::GameObject*> FindByPath(const std::string& path) {
    std::vector<std::string> names;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        names.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::vector<engine::GameObject*> found;
    // An empty part, as in "", "/A" or "A//B", matches nothing instead of matching loosely.
    for (const auto& n : names)
        if (n.empty()) return found;
    engine::ForEachObject([&](engine::GameObject& go) {
        if (go.pendingDestroy() || go.name() != names.back()) return;
        // The other names, innermost first, along the ancestors.
        std::size_t want = names.size() - 1;
        // want counts the ancestor names still to be found. For "A/C" it starts at 1 and drops to
        // 0 at the first ancestor called A; a single name starts at 0 and skips the climb.
        for (engine::Transform* t = go.transform().parent(); t && want > 0; t = t->parent())
            if (t->gameObject().name() == names[want - 1]) --want;
        if (want == 0) found.push_back(&go);
    });
    return found;
}

// When several objects share the name, the first active one with a click handler wins, so a hidden
// copy does not block the visible one. A longer path narrows the choice.
engine::GameObject* FindClickable(const std::string& name) {
    for (auto* go : FindByPath(name))
        if (go->activeInHierarchy() && TakesClicks(*go)) return go;
    return nullptr;
}

GameDriver::GameDriver(engine::Runtime& runtime, engine::Window* window)
    : runtime_(runtime), window_(window), headless_(!window || window->stepped()) {
    // The callback captures this, so the runtime must outlive the driver, and the destructor has
    // to clear the callback before the driver goes away.
    runtime_.onDraw = [this] {
        if (drawThisFrame_ && window_) window_->Render();
    };
}

GameDriver::~GameDriver() { runtime_.onDraw = nullptr; }

// Runs one frame in a fixed order: window events, pacing, the game step, then the end of input.
// Returns false once the game has quit, including when the quit was requested during this very
// frame.
bool GameDriver::Step() {
    if (quit_) return false;
    if (window_ && !window_->PumpEvents(runtime_)) {
        quit_ = true;  // the window was closed; it has told the components already
        return false;
    }
    // Headless frames are drawn only when looked at (a screenshot draws its own); a stepped page
    // draws every one.
    drawThisFrame_ = window_ && !window_->headless() && !window_->backgrounded();
    // Used unchanged when headless, which makes scripted runs advance by equal steps, and for the
    // first paced frame, which has no earlier one to measure from.
    float dt = kFixedFrame;
    // Headless: as fast as it goes, but in real time while the outside world is being waited on.
    if (headless_) {
        engine::OutsideWork::PaceHeadlessStep(kFixedFrame);
        engine::Platform::EndFrame(0);  // the page draws and takes input between frames
    } else {
        // Pace to the frame cap; the step takes the wall time that really passed.
        const int cap = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
        const double now = WallSeconds();
        if (lastWall_ >= 0) {
            // At a cap of 60 a frame is due about 16.7 ms after the last one; if 10 ms have
            // passed, the call below is given the remaining 6.7 ms, and a late frame gets 0.
            const double next = lastWall_ + 1.0 / cap;
            engine::Platform::EndFrame(now < next ? next - now : 0);
            const double after = WallSeconds();
            // A long stall is cut to a quarter of a second, so a 2 s freeze moves the game by 0.25
            // s and not by one huge step.
            dt = static_cast<float>(std::min(after - lastWall_, 0.25));
            lastWall_ = after;
        } else {
            lastWall_ = now;
        }
    }
    // Taken after the pacing, so the recorded time covers the work of the frame and not the wait
    // before it.
    const double workStart = WallSeconds();
    runtime_.Step(dt);
    if (auto* stats = engine::FrameStats::Active()) stats->Record(WallSeconds() - workStart);
    if (drawThisFrame_ && !firstFrameTold_) {
        firstFrameTold_ = true;
        engine::Platform::page::FirstFrameDrawn();
    }
    // Has to follow the game step, so that the components see this frame's input before it is
    // closed.
    engine::Input::EndFrame();
    if (engine::Application::quitRequested()) Quit();
    return !quit_;
}

// Stops early when the game quits; zero or a negative count runs nothing.
void GameDriver::Frames(int n) {
    for (int i = 0; i < n && Step(); ++i) {
    }
}

// Measures the runtime's clock, not the wall clock. The small tolerance keeps a rounding error in
// the summed frame times from costing one extra frame.
void GameDriver::Wait(double seconds) {
    const double end = runtime_.realTime + seconds;
    while (runtime_.realTime + 1e-9 < end && Step()) {
    }
}

// Tests the condition before the first frame, so one that already holds costs no time, and tests
// it again before the time limit, so success on the last frame still counts. False means the time
// ran out or the game quit.
bool GameDriver::StepUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = runtime_.realTime + maxSeconds;
    while (!done()) {
        if (runtime_.realTime >= end || !Step()) return false;
    }
    return true;
}

// Sets out only on success and error only on failure.
bool GameDriver::BranchScreenPoint(int index, engine::Vec2& out, std::string& error) const {
    auto* game = Board();
    if (!game) {
        error = "there is no board";
        return false;
    }
    if (index < 0 || index >= game->BranchCount()) {
        error = "there is no branch " + std::to_string(index) + " (the board has " +
                std::to_string(game->BranchCount()) + ")";
        return false;
    }
    auto* branch = game->GetBranch(index);
    auto* camera = engine::Camera::main();
    auto* hit = branch ? branch->GetComponent<engine::BoxCollider2D>() : nullptr;
    if (!camera || !hit) {
        error = "branch " + std::to_string(index) + " cannot be reached on screen";
        return false;
    }
    // Aims at the centre of the collider, which its offset may place away from the branch's own
    // origin.
    const engine::Vec3 world = branch->transform().TransformPoint({hit->offset.x, hit->offset.y, 0});
    const engine::Vec3 screen = camera->WorldToScreenPoint(world);
    out = {screen.x, screen.y};
    return true;
}

std::string GameDriver::TapBranch(int index) {
    // A full-screen ad covers the game, as on a phone; scripts end it with the ad commands.
    if (auto covered = AdOnScreenError(); !covered.empty()) return covered;
    engine::Vec2 point;
    std::string error;
    if (!BranchScreenPoint(index, point, error)) return error;
    // A finger there touches whatever is on top: a dialog or a button over the branch.
    auto* hit = engine::Input::Raycast(point);
    if (!hit) return "branch " + std::to_string(index) + " cannot be reached on screen";
    // The hit may be a child of the branch, hence the search through parents. Board() cannot be
    // null here, because finding the point succeeded and no frame has run since.
    if (hit->GetComponentInParent<Puzzle::Branch>() != Board()->GetBranch(index))
        return "branch " + std::to_string(index) + " is covered by " + hit->name();
    // Input arrives between frames, as from the window's event queue.
    runtime_.Post([point] { engine::Input::PointerDown(point); });
    // Press and release each get their own frame. An empty result says that the tap was delivered,
    // not that the board accepted it as a move.
    Step();
    runtime_.Post([point] { engine::Input::PointerUp(point); });
    Step();
    return "";
}

// Returns what lies over the target's screen point. Null means that the target or one of its
// children was hit, that nothing was hit, or that the target has no screen point.
engine::GameObject* GameDriver::CoverOf(engine::GameObject& target) {
    const auto point = engine::ui::EventSystem::ScreenPointOf(target);
    if (!point) return nullptr;
    engine::GameObject* hit = engine::Input::Raycast(*point);
    for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &target) return nullptr;
    return hit;
}

std::string GameDriver::TapNamed(const std::string& name) {
    if (auto covered = AdOnScreenError(); !covered.empty()) return covered;
    engine::GameObject* target = FindClickable(name);
    if (!target) return "no active element named " + name + " takes taps";
    // Something that just came on screen starts in the next frame; a finger is never faster.
    for (int i = 0; i < 3 && target && !Started(*target); ++i) {
        // The frame may destroy the target, so it is held by a reference that is read again
        // afterwards; a null result ends the loop and is reported below.
        engine::Ref<engine::GameObject> ref(target);
        Step();
        target = ref.get();
    }
    if (!target || !target->activeInHierarchy()) return "no active element named " + name + " takes taps";
    // A finger lands on whatever is on top: a dialog's shade over the button takes the tap.
    if (engine::GameObject* hit = CoverOf(*target)) return name + " is covered by " + CoverName(*hit);
    engine::Ref<engine::GameObject> ref(target);
    // Calls the target's own handlers directly, down, up and click within one posted call, unlike
    // a branch tap, which goes through the pointer input and takes two frames.
    runtime_.Post([ref] {
        auto* go = ref.get();
        if (!go) return;
        engine::PointerEventData e;
        e.target = go;
        for (const auto& c : go->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<engine::IPointerDownHandler*>(c.get())) h->OnPointerDown(e);
        }
        for (const auto& c : go->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<engine::IPointerUpHandler*>(c.get())) h->OnPointerUp(e);
        }
        // Handlers may have closed or destroyed it; click only what is still there.
        if (!ref) return;
        for (const auto& c : go->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<engine::IPointerClickHandler*>(c.get())) h->OnPointerClick(e);
        }
    });
    Step();
    return "";
}

namespace {

// Names are case-sensitive, and single characters are limited to a-z and 0-9, so "a" is a key
// while "A" and "" give None, which the caller reports as an error.
engine::KeyCode KeyByName(const std::string& name) {
    using engine::KeyCode;
    static const std::pair<const char*, KeyCode> named[] = {
        {"Escape", KeyCode::Escape}, {"Return", KeyCode::Return}, {"Space", KeyCode::Space},
        {"Tab", KeyCode::Tab},       {"Backspace", KeyCode::Backspace}, {"Up", KeyCode::Up},
        {"Down", KeyCode::Down},     {"Left", KeyCode::Left},     {"Right", KeyCode::Right},
        {"F11", KeyCode::F11},
    };
    for (const auto& [text, key] : named)
        if (name == text) return key;
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
        return engine::KeyFromChar(name[0]);
    return KeyCode::None;
}

// Counts UTF-8 characters by leaving out continuation bytes, whose top two bits are 10. An "é" is
// the two bytes C3 A9 and counts once.
std::size_t CodePoints(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

std::string GameDriver::PressKey(const std::string& keyName) {
    const engine::KeyCode key = KeyByName(keyName);
    if (key == engine::KeyCode::None) return "no key named " + keyName;
    // Down and up are sent in separate frames, so the key is held for one whole frame. With a
    // window the event takes the window's queue; without one it is posted to the runtime.
    for (const bool down : {true, false}) {
        if (window_) {
            engine::WindowEvent e;
            e.type = down ? engine::WindowEvent::Type::KeyDown : engine::WindowEvent::Type::KeyUp;
            e.key = key;
            window_->PushEvent(e);
        } else {
            runtime_.Post([key, down] { engine::Input::KeyEvent(key, down); });
        }
        Step();
    }
    return "";
}

std::string GameDriver::TypeInto(const std::string& name, const std::string& text) {
    engine::ui::InputField* field = nullptr;
    for (auto* go : FindByPath(name))
        if (go->activeInHierarchy())
            if (auto* f = go->GetComponent<engine::ui::InputField>(); f && f->isActiveAndEnabled()) {
                field = f;
                break;
            }
    if (!field) return "no active input field named " + name;
    if (!field->IsInteractable()) return "the input field " + name + " takes no input";
    if (auto error = TapNamed(name); !error.empty()) return error;
    // The text event names no receiver, so without the focus the characters would not reach this
    // field.
    if (!field->isFocused()) return "the input field " + name + " did not take the focus";
    // As a keyboard: a backspace for each character there, then the text.
    const std::string keys = std::string(CodePoints(field->text()), '\b') + text;
    if (window_) {
        engine::WindowEvent e;
        e.type = engine::WindowEvent::Type::Text;
        e.text = keys;
        window_->PushEvent(e);
    } else {
        runtime_.Post([keys] { engine::Input::TextEvent(keys); });
    }
    Step();
    return "";
}

// Changes reachability and the HTTP layer together, so both tell the game the same thing. When on,
// the probe address gets a ready page with status 200 and the expected marker, so the connection
// check does not depend on the real network.
void GameDriver::SetNetwork(bool on) {
    engine::Application::SetInternetReachability(on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                    : engine::NetworkReachability::NotReachable);
    engine::Http::SetOffline(!on);
    engine::HttpResponse page;
    page.status = 200;
    page.body = "<html><head>" + IntegrationValues::General::ProbeMarker + "</head></html>";
    engine::Http::SetFixedAnswer(IntegrationValues::General::ProbeUrl, on ? std::optional(page) : std::nullopt);
}

// The pause notice is posted, so it runs inside the following frame like other input, and that
// frame has finished when this returns.
void GameDriver::Background() {
    runtime_.Post([] { engine::Runtime::Get().NotifyApplicationPause(true); });
    Step();
}

void GameDriver::Foreground() {
    runtime_.Post([] { engine::Runtime::Get().NotifyApplicationPause(false); });
    Step();
}

// The guard makes repeated calls harmless: components are told of the quit once, and quit_ then
// stops further frames.
void GameDriver::Quit() {
    if (quit_) return;
    runtime_.NotifyApplicationQuit();
    quit_ = true;
}

}  // namespace app
