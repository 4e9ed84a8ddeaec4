// Art checks without the game: poses a skeleton at chosen times and writes a PNG, or lays SVGs
// out on a contact sheet. Pictures are rasterised by SDL_image, as the game's renderer does.
//
//   art_preview pose  OUT.png SKELETON SKIN ANIM:TIME [ANIM:TIME ...]
//   art_preview lineup OUT.png SKIN ANIM:TIME SKELETON [SKELETON ...]
//   art_preview sheet OUT.png COLUMNS SCALE RESOURCE [RESOURCE ...]
//   art_preview perch OUT.png BRANCH SKIN BIRD [BIRD ...]   (a branch with birds on its slots)
// Resource paths are relative to assets/ (found as the game finds it, or ROOST_ASSETS).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprites.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/SkeletonAnimation.h"

namespace {

constexpr float kPixelsPerUnit = 200;  // previews are drawn at twice the game's density

// Pixels run row by row from the top, four floats each from 0 to 1. With colour already multiplied
// by alpha, Sample can mix neighbouring texels without a transparent one tinting the result.
struct Image {
    int w = 0, h = 0;
    std::vector<float> rgba;  // premultiplied
};

// Keyed by file and scale. Map nodes don't move on insertion, so the pointers Raster hands out
// stay good while later pictures are added; Sheet holds many of them at once.
std::map<std::string, Image> cache;

// Returns a picture owned by the cache, or null when it can't be opened or decoded; a failure
// isn't cached, so the next call tries again. The scale applies to SVGs alone: a bitmap comes back
// at its stored size and Draw stretches it over the quad.
const Image* Raster(const std::string& file, float scale) {
    const std::string key = file + "@" + std::to_string(scale);
    if (auto it = cache.find(key); it != cache.end()) return &it->second;
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = nullptr;
    if (file.size() > 4 && file.substr(file.size() - 4) == ".svg") {
        // Read the nominal size to ask for a scaled raster.
        SDL_Surface* probe = IMG_LoadSVG_RW(rw);
        if (!probe) { SDL_RWclose(rw); return nullptr; }
        // An SVG of 120 x 80 gives 180 x 120 at scale 1.5.
        const int w = static_cast<int>(std::lround(probe->w * scale)), h = static_cast<int>(std::lround(probe->h * scale));
        SDL_FreeSurface(probe);
        // The probe has consumed the stream, so the second decode must start again from the
        // beginning.
        SDL_RWseek(rw, 0, RW_SEEK_SET);
        s = IMG_LoadSizedSVG_RW(rw, w, h);
    } else {
        // The 0 leaves the stream open, so that both branches share the one close below.
        s = IMG_Load_RW(rw, 0);
    }
    SDL_RWclose(rw);
    if (!s) return nullptr;
    // RGBA32 fixes the order in memory as red, green, blue, alpha on either endianness, which the
    // indexing below relies on.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    Image img;
    img.w = c->w;
    img.h = c->h;
    img.rgba.resize(static_cast<size_t>(img.w * img.h * 4));
    SDL_LockSurface(c);
    for (int y = 0; y < img.h; ++y) {
        // Rows step by pitch, since a surface may pad them beyond w * 4 bytes.
        const auto* row = static_cast<const Uint8*>(c->pixels) + y * c->pitch;
        for (int x = 0; x < img.w; ++x) {
            const float a = row[x * 4 + 3] / 255.f;
            float* p = &img.rgba[static_cast<size_t>((y * img.w + x) * 4)];
            p[0] = row[x * 4] / 255.f * a;
            p[1] = row[x * 4 + 1] / 255.f * a;
            p[2] = row[x * 4 + 2] / 255.f * a;
            p[3] = a;
        }
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return &cache.emplace(key, std::move(img)).first->second;
}

// An opaque picture with row 0 at the top. Draws build up over the background in call order, and
// values become bytes only in Save.
struct Canvas {
    int w, h;
    std::vector<float> rgba;
    Canvas(int w_, int h_, engine::Color bg) : w(w_), h(h_), rgba(static_cast<size_t>(w_ * h_ * 4)) {
        for (int i = 0; i < w * h; ++i) {
            rgba[static_cast<size_t>(i * 4)] = bg.r;
            rgba[static_cast<size_t>(i * 4 + 1)] = bg.g;
            rgba[static_cast<size_t>(i * 4 + 2)] = bg.b;
            rgba[static_cast<size_t>(i * 4 + 3)] = 1;
        }
    }
    // Bilinear lookup at (u, v) in texels, where texel n has its centre at n + 0.5. With u = 3.0
    // the shift gives 2.5, so x0 = 2, fx = 0.5, and texels 2 and 3 count half each.
    void Sample(const Image& img, float u, float v, float out[4]) const {
        u -= 0.5f;
        v -= 0.5f;
        const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
        const float fx = u - x0, fy = v - y0;
        for (int k = 0; k < 4; ++k) out[k] = 0;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const int x = x0 + i, y = y0 + j;
                // A neighbour outside the picture adds nothing, so edges fade out: at u = 0.25, x0
                // is -1, fx is 0.75 and texel 0 gives only 75 percent.
                if (x < 0 || y < 0 || x >= img.w || y >= img.h) continue;
                const float wgt = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
                const float* p = &img.rgba[static_cast<size_t>((y * img.w + x) * 4)];
                for (int k = 0; k < 4; ++k) out[k] += p[k] * wgt;
            }
    }
    // Draws `img` as a quad of world size `size` centred on the origin of `m` (world units, y up),
    // the world origin at pixel (ox, oy).
    void Draw(const Image& img, engine::Vec2 size, const engine::Affine2& m, engine::Color tint, float ox, float oy, float ppu) {
        // The negative scale turns the world's upward y into the canvas's downward one. With ppu
        // 200 and origin (130, 221), world point (0, 0.5) lands on pixel (130, 121).
        engine::Affine2 toPixels{ppu, 0, 0, -ppu, ox, oy};
        const engine::Affine2 full = toPixels * m;
        // Going from canvas pixels back to the quad visits each covered pixel once, so rotation or
        // enlargement leaves no holes.
        const engine::Affine2 inv = full.Inverse();
        const float hw = size.x / 2, hh = size.y / 2;
        float minx = 1e9f, miny = 1e9f, maxx = -1e9f, maxy = -1e9f;
        for (auto c : {engine::Vec2{-hw, -hh}, engine::Vec2{hw, -hh}, engine::Vec2{-hw, hh}, engine::Vec2{hw, hh}}) {
            const auto p = full.Apply(c);
            minx = std::min(minx, p.x); maxx = std::max(maxx, p.x);
            miny = std::min(miny, p.y); maxy = std::max(maxy, p.y);
        }
        // Widened by a pixel because the cast drops fractions, then clipped to the canvas. A quad
        // wholly outside leaves an empty range and draws nothing.
        const int x0 = std::max(0, static_cast<int>(minx) - 1), x1 = std::min(w - 1, static_cast<int>(maxx) + 1);
        const int y0 = std::max(0, static_cast<int>(miny) - 1), y1 = std::min(h - 1, static_cast<int>(maxy) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const auto q = inv.Apply({x + 0.5f, y + 0.5f});
                if (q.x < -hw || q.x > hw || q.y < -hh || q.y > hh) continue;
                // Image rows go downwards, so the quad's upper edge, q.y = hh, gives v = 0. On a
                // quad 2 units wide with a 400-texel picture, q.x = 0 gives u = 200.
                const float u = (q.x + hw) / size.x * img.w, v = (hh - q.y) / size.y * img.h;
                float s[4];
                Sample(img, u, v, s);
                const float a = s[3] * tint.a;
                if (a <= 0) continue;
                float* d = &rgba[static_cast<size_t>((y * w + x) * 4)];
                // Source over destination with premultiplied colour, so tint.a scales both colour
                // and coverage. An opaque white texel at tint.a 0.5 over 0.2 gives 0.5 + 0.2 * 0.5
                // = 0.6. The canvas's own alpha isn't touched and stays 1.
                d[0] = s[0] * tint.r * tint.a + d[0] * (1 - a);
                d[1] = s[1] * tint.g * tint.a + d[1] * (1 - a);
                d[2] = s[2] * tint.b * tint.a + d[2] * (1 - a);
            }
    }
    // Simulates a colour vision deficiency on the finished picture (ART_PREVIEW_CVD=protan,
    // deutan or tritan), to check that birds stay apart without hue.
    void SimulateColourBlindness() {
        const char* kind = std::getenv("ART_PREVIEW_CVD");
        if (!kind) return;
        // Each row adds up to about 1 (0.152 + 1.053 - 0.205), so greys and white pass nearly
        // unchanged while hues shift.
        static const float protan[9] = {0.152f, 1.053f, -0.205f, 0.115f, 0.786f, 0.099f, -0.004f, -0.048f, 1.052f};
        static const float deutan[9] = {0.367f, 0.861f, -0.228f, 0.280f, 0.673f, 0.047f, -0.012f, 0.043f, 0.969f};
        static const float tritan[9] = {1.256f, -0.077f, -0.179f, -0.078f, 0.931f, 0.148f, 0.005f, 0.691f, 0.304f};
        const std::string k = kind;
        // An unknown name selects no matrix and leaves the picture as it is, without a message.
        const float* m = k == "protan" ? protan : k == "deutan" ? deutan : k == "tritan" ? tritan : nullptr;
        if (!m) return;
        for (int i = 0; i < w * h; ++i) {
            float* p = &rgba[static_cast<size_t>(i * 4)];
            // Copied first, since all three results need the original values. A result may leave
            // 0..1 (pure blue under protan gives red -0.205); Save clamps it.
            const float r = p[0], g = p[1], b = p[2];
            p[0] = m[0] * r + m[1] * g + m[2] * b;
            p[1] = m[3] * r + m[4] * g + m[5] * b;
            p[2] = m[6] * r + m[7] * g + m[8] * b;
        }
    }
    // Call this once, after the last Draw: with ART_PREVIEW_CVD set it changes the canvas itself,
    // and a second call would apply the simulation twice. Returns false when the PNG can't be
    // written.
    bool Save(const std::string& path) {
        SimulateColourBlindness();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_LockSurface(s);
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            // Adding 0.5 rounds to the nearest step: 0.5 becomes 128, and 1 becomes 255.5, cut to
            // 255.
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 4; ++k)
                    row[x * 4 + k] = static_cast<Uint8>(std::clamp(rgba[static_cast<size_t>((y * w + x) * 4 + k)], 0.f, 1.f) * 255.f + 0.5f);
        }
        SDL_UnlockSurface(s);
        const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }
};

// Draws parts in the order CollectDrawParts gives them, so later ones cover earlier ones. Each is
// rastered to suit the canvas: an SVG sprite of 100 pixels per unit at ppu 200 is asked for at
// scale 2, about one texel per pixel. `place` acts after the part's own transform and so moves the
// whole skeleton. A part whose picture can't be loaded is left out silently.
void DrawSkeleton(Canvas& canvas, const engine::SkeletonAnimation& anim, const engine::Affine2& place, float ox, float oy, float ppu) {
    std::vector<engine::SkeletonDrawPart> parts;
    anim.CollectDrawParts(parts);
    for (const auto& p : parts) {
        const Image* img = Raster(p.sprite->file, ppu / p.sprite->pixelsPerUnit);
        if (img) canvas.Draw(*img, p.sprite->worldSize(), place * p.local, p.color, ox, oy, ppu);
    }
}

// Returns 2 to have main print the usage and 1 for a failed load or write. An animation that can't
// be set ends the run before anything is saved.
int Pose(int argc, char** argv) {
    if (argc < 6) return 2;
    const std::string out = argv[2], skeleton = argv[3], skin = argv[4];
    auto data = engine::SkeletonData::Load(skeleton);
    if (!data) return 1;
    const int cells = argc - 5;
    const float cell = 1.3f * kPixelsPerUnit;
    Canvas canvas(static_cast<int>(cell * cells), static_cast<int>(cell), engine::Color::Hex(0xdfeef5));
    auto* go = engine::GameObject::Create("Preview");
    auto* anim = go->AddComponent<engine::SkeletonAnimation>();
    anim->skeletonData = data;
    anim->SetSkin(skin);
    for (int i = 0; i < cells; ++i) {
        std::string pose = argv[5 + i];
        // "walk:0.5" gives the name "walk" and time 0.5; without a colon substr takes the whole
        // text and the time is 0.
        const auto colon = pose.find(':');
        const std::string name = pose.substr(0, colon);
        const float t = colon == std::string::npos ? 0.f : std::strtof(pose.c_str() + colon + 1, nullptr);
        if (name != "setup") {
            if (!anim->SetAnimation(0, name, true)) return 1;
            anim->SetTrackTime(t);
        }
        // One component serves all the cells, so its slots are reset before each Apply rather than
        // keep what the previous cell's animation set.
        anim->SetSlotsToSetupPose();
        anim->Apply();
        // Cells are 260 pixels square, so the skeleton's origin in cell 0 is at (130, 221),
        // leaving 85 percent of the height above it.
        DrawSkeleton(canvas, *anim, {}, cell * (i + 0.5f), cell * 0.85f, kPixelsPerUnit);
    }
    return canvas.Save(out) ? 0 : 1;
}

// Several skeletons side by side in one pose.
int Lineup(int argc, char** argv) {
    if (argc < 6) return 2;
    const std::string out = argv[2], skin = argv[3], pose = argv[4];
    const auto colon = pose.find(':');
    const std::string name = pose.substr(0, colon);
    const float t = colon == std::string::npos ? 0.f : std::strtof(pose.c_str() + colon + 1, nullptr);
    const int cells = argc - 5;
    const float cell = 1.2f * kPixelsPerUnit;
    Canvas canvas(static_cast<int>(cell * cells), static_cast<int>(cell), engine::Color::Hex(0xdfeef5));
    auto* go = engine::GameObject::Create("Preview");
    auto* anim = go->AddComponent<engine::SkeletonAnimation>();
    for (int i = 0; i < cells; ++i) {
        // The data is swapped before the skin and animation are set, as both are chosen for the
        // skeleton now loaded.
        anim->skeletonData = engine::SkeletonData::Load(argv[5 + i]);
        if (!anim->skeletonData) return 1;
        anim->SetSkin(skin);
        // When the animation can't be set the skeleton is still drawn, whereas Pose gives up.
        if (name != "setup" && anim->SetAnimation(0, name, true))
            anim->SetTrackTime(t);
        anim->Apply();
        DrawSkeleton(canvas, *anim, {}, cell * (i + 0.5f), cell * 0.85f, kPixelsPerUnit);
    }
    return canvas.Save(out) ? 0 : 1;
}

// Loads every picture before creating the canvas, because the cell size comes from the widest and
// the tallest of them.
int Sheet(int argc, char** argv) {
    if (argc < 6) return 2;
    const std::string out = argv[2];
    const int cols = std::atoi(argv[3]);
    const float scale = std::strtof(argv[4], nullptr);
    std::vector<const Image*> images;
    int cellW = 0, cellH = 0;
    for (int i = 5; i < argc; ++i) {
        auto sprite = engine::Sprites::Load(argv[i]);
        const Image* img = sprite ? Raster(sprite->file, scale) : nullptr;
        if (!img) { std::fprintf(stderr, "cannot load %s\n", argv[i]); return 1; }
        images.push_back(img);
        cellW = std::max(cellW, img->w + 16);
        cellH = std::max(cellH, img->h + 16);
    }
    // Rounds up: 7 pictures in 3 columns need (7 + 2) / 3 = 3 rows. With fewer pictures than
    // columns the sheet is only as wide as the pictures need.
    const int n = static_cast<int>(images.size()), rows = (n + cols - 1) / cols;
    Canvas canvas(cellW * std::min(cols, n), cellH * rows, engine::Color::Hex(0x8fa3ad));
    for (int i = 0; i < n; ++i) {
        const Image& img = *images[static_cast<size_t>(i)];
        const float cx = cellW * (i % cols + 0.5f), cy = cellH * (i / cols + 0.5f);
        // Dividing by 100 and drawing at 100 pixels per unit cancel out, so each picture appears
        // at its raster size.
        canvas.Draw(img, {img.w / 100.f, img.h / 100.f}, {}, engine::Color::White(), cx, cy, 100);
    }
    return canvas.Save(out) ? 0 : 1;
}

// Reads the slot positions from the branch's metadata file (BRANCH + ".slots.json").
int Perch(int argc, char** argv) {
    if (argc < 6) return 2;
    const std::string out = argv[2], branch = argv[3], skin = argv[4];
    auto sprite = engine::Sprites::Load(branch);
    // One layout resource serves whichever branch is named. It gives the picture's centre and the
    // slots, both in world units from the branch origin.
    auto meta = engine::Resources::LoadJson("Sprites/Branches/layout");
    if (!sprite || !meta) return 1;
    const float ppu = 150;
    const auto size = sprite->worldSize();
    Canvas canvas(static_cast<int>((size.x + 0.4f) * ppu), static_cast<int>(1.6f * ppu), engine::Color::Hex(0xbfe3f0));
    const float ox = 0.2f * ppu, oy = 1.1f * ppu;  // the branch origin (the column's x) on the canvas
    const auto& centre = (*meta)["spriteCentre"];
    const Image* img = Raster(sprite->file, ppu / 100);
    canvas.Draw(*img, size, engine::Affine2::TRS({centre[0].get<float>(), centre[1].get<float>()}, 0, {1, 1}),
                engine::Color::White(), ox, oy, ppu);
    auto* go = engine::GameObject::Create("Preview");
    auto* anim = go->AddComponent<engine::SkeletonAnimation>();
    const auto& slots = (*meta)["slots"];
    // Birds beyond the number of slots are ignored, and spare slots stay empty.
    for (int i = 5; i < argc && static_cast<size_t>(i - 5) < slots.size(); ++i) {
        anim->skeletonData = engine::SkeletonData::Load(argv[i]);
        anim->SetSkin(skin);
        anim->SetAnimation(0, "idle", true);
        const auto& s = slots[static_cast<size_t>(i - 5)];
        DrawSkeleton(canvas, *anim, engine::Affine2::TRS({s[0].get<float>(), s[1].get<float>()}, 0, {1, 1}), ox, oy, ppu);
    }
    return canvas.Save(out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage =
        "usage: art_preview MODE OUT.png ...   (paths are resource paths under assets/)\n"
        "  pose   OUT SKELETON SKIN ANIM[:TIME] ...   one skeleton at each pose, side by side\n"
        "  lineup OUT SKIN ANIM[:TIME] SKELETON ...   several skeletons at one pose\n"
        "  sheet  OUT COLUMNS SCALE SPRITE ...       sprites laid out on a sheet\n"
        "  perch  OUT BRANCH SKIN SKELETON ...       birds perched on a branch picture\n";
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fputs(usage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    // The modes create game objects and load resources through the engine, so the runtime and a
    // scene are set up first and the runtime lives until the mode has returned.
    engine::Runtime runtime;
    engine::SceneManager::CreateScene("Preview");
    const std::string mode = argv[1];
    // Starting at 2 makes an unknown mode end like too few arguments, with the usage on stderr; a
    // mode's 1 is passed on without it.
    int rc = 2;
    if (mode == "pose") rc = Pose(argc, argv);
    else if (mode == "sheet") rc = Sheet(argc, argv);
    else if (mode == "lineup") rc = Lineup(argc, argv);
    else if (mode == "perch") rc = Perch(argc, argv);
    if (rc == 2) std::fprintf(stderr, "bad arguments\n%s", usage);
    return rc;
}
