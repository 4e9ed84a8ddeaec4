/*
 * Builds in code the objects a board is played on: bird and branch templates, the managers that
 * offer them, the background, the stage, the camera and the game controller. AddBoard is where
 * they meet: it makes the camera first, then the managers and the stage, and hands them to the
 * controller. The catalogue, the branch layout and the templates are function-local statics, made
 * on first use and shared by later boards, so a change in their source data does not show until
 * the process restarts. Much missing art or data is skipped or replaced by built-in values, so a
 * board can still be put together.
 */
#include "scenes/BoardContent.h"
#include "scenes/BackgroundCover.h"
#include "scenes/BoardEffects.h"
#include "scenes/BoardFraming.h"
#include "ui/UIGameController.h"

#include <cctype>

#include <fmt/format.h>

#include "board/Branches.h"
#include "data/DataManager.h"
#include "flow/MainController.h"
#include "engine/render/Animator.h"
#include "engine/render/DipAnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprites.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Scene.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Transform.h"
#include "ui/AudioController.h"

namespace Scenes {

using namespace Puzzle;

namespace {

// `id` equals the entry's index in Catalogue::colours; `name` may be empty, and `skeleton` is a
// resource path.
struct ColourEntry {
    int id;
    std::string name;
    std::string skeleton;
};

// Trail colours by bird colour name (the birds' body colours); anything else gets white.
engine::Color TrailColour(const std::string& name) {
    // Names are compared exactly, case included: "red" would miss the entry for "Red" and get
    // white.
    static const std::pair<const char*, unsigned> table[] = {
        {"Red", 0xe8443a},  {"Orange", 0xfb8f1c}, {"Yellow", 0xffd93b}, {"Green", 0x46b04a},
        {"Teal", 0x1cb5c4}, {"Blue", 0x2f7fe0},   {"Purple", 0x9146b8}, {"Pink", 0xf57aa8},
        {"Brown", 0x7d5a48}, {"Grey", 0x8c9ba6}};
    for (const auto& [n, rgb] : table)
        if (name == n) return engine::Color::Hex(rgb);
    return engine::Color::White();
}

// Neither list is empty once ReadCatalogue has returned, so callers need no fallback of their own.
struct Catalogue {
    std::vector<ColourEntry> colours;
    std::vector<std::string> skins;
};

// The lambda runs once, on the first call. A failed load is not tried again: its fallback stays
// for the life of the process.
const Catalogue& ReadCatalogue() {
    static const Catalogue catalogue = [] {
        Catalogue c;
        if (auto doc = engine::Resources::LoadJson("Birds/catalogue")) {
            if (auto it = doc->find("colours"); it != doc->end() && it->is_array())
                for (const auto& entry : *it) {
                    // The type tests come before the id is read, so a malformed entry is passed
                    // over without a warning.
                    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer()) continue;
                    const int id = entry["id"].get<int>();
                    // Ids must count up from 0 without gaps, because an id doubles as an index.
                    // With ids 0, 2, 1 in the file, 0 and 1 are kept and 2 is dropped, since it
                    // arrives when 1 is due. A repeated id is dropped the same way.
                    if (id != static_cast<int>(c.colours.size())) {
                        engine::Log::Warning(fmt::format("Bird catalogue: colour id {} out of order; ignored", id));
                        continue;
                    }
                    // An entry without a name gets a white trail; one without a skeleton uses the
                    // numbered path, such as Birds/Bird3 for id 3.
                    c.colours.push_back({id, entry.value("name", std::string{}),
                                         entry.value("skeleton", fmt::format("Birds/Bird{}", id))});
                }
            if (auto it = doc->find("skins"); it != doc->end() && it->is_array())
                for (const auto& s : *it)
                    if (s.is_string()) c.skins.push_back(s.get<std::string>());
        }
        // Also reached when the file loads but holds no usable colour. The empty names give all
        // ten birds white trails.
        if (c.colours.empty()) {
            engine::Log::Warning("Bird catalogue missing; using ten plain colours");
            for (int k = 0; k < 10; ++k) c.colours.push_back({k, "", fmt::format("Birds/Bird{}", k)});
        }
        if (c.skins.empty()) c.skins = {"default", "party", "winter"};
        return c;
    }();
    return catalogue;
}

// Until a bird's skeleton arrives, the board still needs its animation names and lengths.
std::shared_ptr<engine::SkeletonData> FallbackSkeleton(const std::string& name) {
    // The skins come from the catalogue, so the fallback offers the same skin names as the rest of
    // the game. This must not be called while ReadCatalogue is still filling its static, as
    // re-entering that initialisation is undefined.
    engine::Json doc = {{"animations",
                         {{"idle", {{"duration", 1.0}}},
                          {"fly", {{"duration", 0.4}}},
                          {"grounding", {{"duration", 0.35}}},
                          {"touching", {{"duration", 0.6}}}}},
                        {"skins", ReadCatalogue().skins}};
    return engine::SkeletonData::FromJson(doc, name);
}

// Looks for the file first, so that a missing one is logged with its path. A file that is there
// but gives no data ends in the fallback too, without a warning from here.
std::shared_ptr<engine::SkeletonData> LoadSkeleton(const std::string& path) {
    if (!engine::Resources::Find(path, {".json"})) {
        engine::Log::Warning(fmt::format("Bird skeleton {} not found; using built-in animation timings", path));
        return FallbackSkeleton(path);
    }
    auto data = engine::SkeletonData::Load(path);
    return data ? data : FallbackSkeleton(path);
}

// Parents the object before placing it, so `local` is an offset in the parent's space; the default
// leaves it at the parent's origin.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name, engine::Vec3 local = {}) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    go->transform().SetLocalPosition(local);
    return go;
}

// The art is drawn at 100 px per unit; the board's world is smaller, so branches, their slots
// and the birds are all scaled by one factor and keep their proportions.
constexpr float kArtScale = 0.56f;
// 4.5 * 0.56 = 2.52 world units. The status icon, the refusal icon and the hit box below are
// placed from this length, so they follow a change of it.
constexpr float kBranchLength = 4.5f * kArtScale;  // from the column's x to the branch tip
constexpr float kBirdScale = kArtScale;

// Where the branch picture's centre and the four bird slots sit on a branch, in art units.
struct BranchLayout {
    // Built-in values, used where the layout resource gives none. The slots are 0.88 art units
    // apart, about 0.49 in the world.
    engine::Vec2 spriteCentre{2.1f, 0};
    std::vector<engine::Vec2> slots{{0.95f, 0.1f}, {1.83f, 0.1f}, {2.71f, 0.1f}, {3.59f, 0.1f}};
};

const BranchLayout& ReadBranchLayout() {
    static const BranchLayout layout = [] {
        BranchLayout l;
        auto doc = engine::Resources::LoadJson("Sprites/Branches/layout");
        if (!doc || !doc->is_object()) return l;
        // Writes `out` only for an array of exactly two numbers, so a malformed centre keeps the
        // built-in one.
        auto vec = [](const engine::Json& j, engine::Vec2& out) {
            if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
                out = {j[0].get<float>(), j[1].get<float>()};
        };
        if (auto it = doc->find("spriteCentre"); it != doc->end()) vec(*it, l.spriteCentre);
        // The list is taken whole or not at all: with fewer than four slots the built-in ones
        // stay, while a centre read just above still counts.
        if (auto it = doc->find("slots"); it != doc->end() && it->is_array() && it->size() >= 4) {
            std::vector<engine::Vec2> slots(it->size());
            for (size_t i = 0; i < it->size(); ++i) vec((*it)[i], slots[i]);
            l.slots = std::move(slots);
        }
        return l;
    }();
    return layout;
}

}  // namespace

// Makes one template per catalogue colour, in catalogue order, so a template's index is its bird's
// id.
const std::vector<engine::Template>& BoardContent::BirdTemplates() {
    static const std::vector<engine::Template> templates = [] {
        std::vector<engine::Template> list;
        for (const auto& colour : ReadCatalogue().colours) {
            // Loaded once per colour and captured by the template, so birds of one colour share
            // the same skeleton data.
            auto skeleton = LoadSkeleton(colour.skeleton);
            const engine::Color trail = TrailColour(colour.name);
            const int id = colour.id;
            // Captures by value because the template is kept in a static list and outlives the
            // loop's locals.
            list.emplace_back(fmt::format("Bird{}", id), [skeleton, trail, id](engine::GameObject& root) {
                root.AddComponent<Bird>()->id = id;
                // The art sits on a child so that its scale touches neither the root nor the
                // trail, which is a sibling of this object.
                engine::GameObject* body = Child(root, "Skeleton");
                // Same scale as the branch art, so the birds stand on its slots.
                body->transform().SetLocalScale({kBirdScale, kBirdScale, 1});
                auto* anim = body->AddComponent<engine::SkeletonAnimation>();
                // The data goes in before "idle" is asked for, so the component has its animations
                // by then.
                anim->skeletonData = skeleton;
                anim->SetAnimation(0, "idle", true);
                body->AddComponent<engine::MeshRenderer>();
                engine::GameObject* trailObject = Child(root, "Trail", {0, -0.1f, 0});
                auto* particles = trailObject->AddComponent<engine::ParticleSystem>();
                particles->startColor = trail;
            });
        }
        return list;
    }();
    return templates;
}

const std::vector<std::string>& BoardContent::BirdSkinNames() { return ReadCatalogue().skins; }

// The order matters: the index here is the `style` of BranchTemplate and the place of the skin in
// BranchManager. The names also form resource paths, such as Sprites/Branches/Oak1 and
// Sprites/UI/Shop/BranchOak, so a new style needs art under matching names.
const std::vector<std::string>& BoardContent::BranchStyles() {
    static const std::vector<std::string> styles = {"Oak", "Birch", "Cherry"};
    return styles;
}

// The first call builds the templates of all styles, whichever is asked for. The result refers to
// a static, so it stays valid; a style out of range gives a shared empty template.
const engine::Template& BoardContent::BranchTemplate(int style) {
    static const std::vector<engine::Template> templates = [] {
        auto ok = engine::Sprites::Load("Sprites/Board/IconOk");
        auto wrong = engine::Sprites::Load("Sprites/Board/IconWrong");
        std::vector<engine::Template> list;
        for (const auto& name : BranchStyles()) {
            std::vector<std::shared_ptr<engine::Sprite>> variants;
            // A missing picture is left out and later ones move up: without number 2, the list
            // holds 1 and 3.
            for (int v = 1; v <= 3; ++v)
                if (auto sprite = engine::Sprites::Load(fmt::format("Sprites/Branches/{}{}", name, v)))
                    variants.push_back(sprite);
            list.emplace_back("Branch" + name, [variants, ok, wrong](engine::GameObject& root) {
                // The column stands at the screen edge; the branch reaches inward along +x (mirrored
                // on the right), its slots spaced along it.
                const BranchLayout& layout = ReadBranchLayout();
                // With the built-in layout the picture's centre lands at x = 2.1 * 0.56 = 1.176.
                // Position and scale take the same factor, so the art stays in line with the
                // slots.
                engine::GameObject* picture =
                    Child(root, "Sprite", {layout.spriteCentre.x * kArtScale, layout.spriteCentre.y * kArtScale, 0});
                picture->transform().SetLocalScale({kArtScale, kArtScale, 1});
                auto* renderer = picture->AddComponent<engine::SpriteRenderer>();
                // Without any picture the branch is still built with its slots and hit box, just
                // with no sprite.
                if (!variants.empty()) renderer->sprite = variants.front();
                auto* branch = root.AddComponent<Branch>();
                branch->variants = variants;
                branch->icOk = ok;
                branch->icWrong = wrong;
                for (int i = 0; i < Branch::STACK_SIZE; ++i) {
                    // The remainder keeps the index in range if STACK_SIZE exceeds the number of
                    // slots; the layout holds at least four, so it never divides by zero. Built-in
                    // slot 0 lands at (0.532, 0.056).
                    const engine::Vec2 slot = layout.slots[static_cast<size_t>(i) % layout.slots.size()];
                    branch->birdPos.emplace_back(
                        Child(root, fmt::format("Slot{}", i), {slot.x * kArtScale, slot.y * kArtScale, 0}));
                }
                // Half of 2.52 puts the icon at x = 1.26, above the middle of the branch. It
                // starts hidden.
                engine::GameObject* statusObject = Child(root, "Status", {kBranchLength / 2, 0.95f, 0});
                auto* status = statusObject->AddComponent<engine::SpriteRenderer>();
                status->size = {0.5f, 0.5f};
                status->sortingOrder = 20;
                status->SetEnabled(false);
                branch->status = status;
                // Just past the tip, in the open middle of the screen: it never covers a bird.
                engine::GameObject* refusalObject = Child(root, "Refusal", {kBranchLength + 0.28f, 0.42f, 0});
                auto* refusal = refusalObject->AddComponent<engine::SpriteRenderer>();
                refusal->sprite = wrong;
                refusal->size = {0.5f, 0.5f};
                refusal->sortingOrder = 21;
                refusal->SetEnabled(false);
                branch->refusal = refusal;
                // "bird" dips the perch as a bird settles; "birdCount" lets it sag under its load.
                auto* animator = root.AddComponent<engine::Animator>();
                auto dip = std::make_shared<engine::DipAnimatorController>("bird", "birdCount");
                // The target is the picture's object alone; the slots are its siblings, not its
                // children.
                dip->target = picture;
                animator->controller = dip;
                root.AddComponent<engine::SortingGroup>()->SetEnabled(false);
                auto* hit = root.AddComponent<engine::BoxCollider2D>();
                // The box runs from x = 0 to 2.52 and from y = -0.2 to 0.8, reaching further above
                // the branch than below it, where the birds stand.
                hit->size = {kBranchLength, 1.0f};
                hit->offset = {kBranchLength / 2, 0.3f};
            });
        }
        return list;
    }();
    static const engine::Template none;
    if (style < 0 || style >= static_cast<int>(templates.size())) return none;
    return templates[static_cast<size_t>(style)];
}

// Passes on the templates in id order. Clips that do not load are left out, so either sound list
// may be short or empty.
BirdManager* BoardContent::AddBirdManager() {
    auto* manager = engine::GameObject::Create("BirdManager")->AddComponent<BirdManager>();
    manager->birds = BirdTemplates();
    for (int i = 1; i <= 4; ++i)
        if (auto clip = engine::AudioClips::Load(fmt::format("Sounds/Tweet{}", i)))
            manager->tweeetSounds.push_back(clip);
    for (int i = 1; i <= 3; ++i)
        if (auto clip = engine::AudioClips::Load(fmt::format("Sounds/Flap{}", i)))
            manager->flapSounds.push_back(clip);
    return manager;
}

// Adds a skin for each catalogue name even when its tile has no picture, so the positions match
// BirdSkinNames.
BirdSkinManager* BoardContent::AddBirdSkinManager(const DataManager& records) {
    auto* manager = engine::GameObject::Create("BirdSkinManager")->AddComponent<BirdSkinManager>(records);
    for (const auto& name : BirdSkinNames()) {
        // Shop tiles are named after the skin with a capital: "party" -> Shop/BirdSkinParty.
        std::string tile = name;
        // Only the tile's file name gets the capital; the skin keeps the catalogue's spelling. The
        // empty test guards the access to the first letter.
        if (!tile.empty()) tile[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(tile[0])));
        manager->skins.push_back({engine::Sprites::Load("Sprites/UI/Shop/BirdSkin" + tile), name});
    }
    return manager;
}

// Adds the styles in BranchStyles order, so a skin's position is its style number.
BranchManager* BoardContent::AddBranchManager(const DataManager& records) {
    auto* manager = engine::GameObject::Create("BranchManager")->AddComponent<BranchManager>(records);
    for (int i = 0; i < static_cast<int>(BranchStyles().size()); ++i) {
        const engine::Template& t = BranchTemplate(i);
        const Branch* style = t.Get<Branch>();
        auto icon = engine::Sprites::Load("Sprites/UI/Shop/Branch" + BranchStyles()[static_cast<size_t>(i)]);
        // With no shop picture, the first branch picture serves as the icon. If the style has no
        // pictures either, the icon stays null.
        if (!icon && style && !style->variants.empty()) icon = style->variants.front();
        manager->skins.push_back({icon, t});
    }
    return manager;
}

BackgroundManager* BoardContent::AddBackgroundManager(const DataManager& records) {
    engine::GameObject* go = engine::GameObject::Create("Background");
    auto* image = go->AddComponent<engine::SpriteRenderer>();
    // A starting size only: BackgroundCover resizes the picture once there are a camera and a
    // sprite.
    image->size = {6, 10.7f};
    image->sortingOrder = -100;
    // BackgroundCover finds the renderer and the manager through its own object, and looks for the
    // manager just once, so all three are put on this object together.
    go->AddComponent<BackgroundCover>();
    auto* manager = go->AddComponent<BackgroundManager>(records);
    manager->backgroundImage = image;
    // The order fixes each skin's index and its music: Meadow takes Music1, Dusk Music2, Snow
    // Music3. BackgroundCover::SkyObjects lists these pictures by path, so a new or renamed one
    // needs an entry there for its sun and clouds to be kept clear of the header.
    static const char* names[] = {"Meadow", "Dusk", "Snow"};
    for (int i = 0; i < 3; ++i) {
        BackgroundSkin skin;
        skin.background = engine::Sprites::Load(fmt::format("Sprites/Backgrounds/{}", names[i]));
        // Where no wide picture is shown, BackgroundCover uses the tall one for wide windows too.
        skin.backgroundWide = engine::Sprites::Load(fmt::format("Sprites/Backgrounds/{}Wide", names[i]));
        skin.icon = engine::Sprites::Load(fmt::format("Sprites/UI/Shop/Background{}", names[i]));
        if (auto music = engine::AudioClips::Load(fmt::format("Sounds/Music{}", i + 1)))
            skin.backgroundMusics.push_back(music);
        manager->backgrounds.push_back(std::move(skin));
    }
    return manager;
}

// Sets up the frame of a level without any branches or birds: two empty columns, the exit points
// and two full-screen pictures. LevelBase is given pointers to them all.
LevelBase* BoardContent::AddStage() {
    engine::GameObject* root = engine::GameObject::Create("LevelBase");
    auto* stage = root->AddComponent<LevelBase>();
    stage->leftBranches = Child(*root, "LeftBranches")->AddComponent<Branches>();
    stage->rightBranches = Child(*root, "RightBranches")->AddComponent<Branches>();
    // Released birds cross the screen and leave above its far edge.
    stage->leftFlyingPos = Child(*root, "LeftFlyingPos", {-4.5f, 4.0f, 0});
    stage->rightFlyingPos = Child(*root, "RightFlyingPos", {4.5f, 4.0f, 0});

    engine::GameObject* overlay = Child(*root, "ShuffleOverlay");
    auto* dim = overlay->AddComponent<engine::SpriteRenderer>();
    dim->sprite = engine::Sprites::Load("Sprites/Board/ShuffleOverlay");
    dim->size = {12, 20};
    // Order 0: between empty branches (-1) and branches with birds (1) in shuffle mode. The
    // picture carries its own veil, so it is drawn untinted.
    overlay->SetActive(false);
    stage->shuffleOverlay = overlay;

    engine::GameObject* curtain = Child(*root, "Curtain");
    auto* panel = curtain->AddComponent<engine::SpriteRenderer>();
    panel->sprite = engine::Sprites::Load("Sprites/Board/Curtain");
    panel->size = {12, 20};
    // Above every other order set here, the highest of which is the refusal icon's 21. Unlike the
    // shuffle overlay, the curtain is left active.
    panel->sortingOrder = 1000;
    stage->PanelLoader = panel;
    return stage;
}

engine::Camera* BoardContent::AddCamera() {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->transform().SetPosition({0, 0, -10});
    auto* camera = go->AddComponent<engine::Camera>();
    // This is half the view's height, so the view starts 10 units tall; BoardFraming then fits it
    // to the window.
    camera->orthographicSize = 5;
    // Sizes the camera to the window before anything else of the frame reads it (the
    // background's cover, the board's columns): the first component made is the first to run.
    go->AddComponent<BoardFraming>();
    return camera;
}

// Builds a whole board in the current scene. `services.records` must not be null, as it is
// dereferenced for the managers. The application's main controller may be absent.
GameController* BoardContent::AddBoard(const GameServices& services, bool isTest, int level) {
    // Must stay the first call that creates objects, since BoardFraming has to run before the
    // components that read the camera.
    engine::Camera* camera = AddCamera();
    const DataManager& records = *services.records;
    BoardServices parts;
    parts.backgrounds = AddBackgroundManager(records);
    parts.records = services.records;
    parts.config = services.config;
    parts.catalogue = services.catalogue;
    parts.birds = AddBirdManager();
    parts.birdSkins = AddBirdSkinManager(records);
    parts.branches = AddBranchManager(records);
    LevelBase* stage = AddStage();
    engine::GameObject* go = engine::GameObject::Create("GameController");
    auto* controller = go->AddComponent<GameController>();
    // The stage and the services are handed over before the listener and the application are
    // connected, so neither is attached to a controller without its parts.
    controller->SetLevelBase(stage);
    controller->SetServices(std::move(parts));
    controller->isTest = isTest;
    controller->level = level;
    // The effects live on the board's object, so they last exactly as long as the board.
    controller->SetListener(go->AddComponent<BoardEffects>(services));
    // Without a main controller, the board is left unconnected to the application.
    if (auto* main = services.main.get()) controller->ConnectApplication(*main);
    // Set last because the camera is made before the controller. The lookup is not tested: it
    // relies on AddCamera having added BoardFraming.
    camera->GetComponent<BoardFraming>()->game = controller;
    return controller;
}

// Call it after AddBoard: with no main camera, or one without BoardFraming, the HUD is dropped
// silently.
void BoardContent::FrameWith(UIGameController* hud) {
    if (auto* camera = engine::Camera::main())
        if (auto* framing = camera->GetComponent<BoardFraming>()) framing->hud = hud;
}

// Only registers the scene; the board is built when the scene's function runs, with the level
// captured here.
void BoardContent::RegisterBoardTestScene(int level) {
    engine::SceneManager::Register(BOARD_TEST_SCENE, [level](engine::Scene&) {
        // Fetched when the scene is built, not when it is registered, so it picks up the services
        // of that moment.
        const GameServices services = GameServices::OfProcess();
        // Makes an audio player only if there is none, so that starting from this scene has sound
        // without adding a second player to a running game.
        if (!IAudio::Player())
            engine::GameObject::Create("AudioController")->AddComponent<AudioController>(*services.records);
        AddBoard(services, true, level);
    });
}

}  // namespace Scenes
