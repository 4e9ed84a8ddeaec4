#pragma once
// The SDL renderer behind the draw list: it owns the textures (SVGs rasterised at the size they
// are drawn, so they stay sharp on any screen; PNGs as they are), the fonts and text images,
// and draws a DrawList into a window or an off-screen surface (the software renderer).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/PixelImage.h"

namespace engine {

class RenderBackend {
public:
    /// Draws into a width x height surface in memory; no display is needed.
    static std::unique_ptr<RenderBackend> CreateOffscreen(int width, int height);
    /// Draws for an SDL window (passed as an opaque pointer so no SDL type leaks out): with gpu,
    /// through the platform's accelerated renderer; else in memory, like off-screen frames, and
    /// copied to the window (no graphics driver loaded, identical pixels to screenshots).
    static std::unique_ptr<RenderBackend> CreateForWindow(void* sdlWindow, bool vsync, bool gpu);
    ~RenderBackend();

    int width() const;
    int height() const;
    /// In-memory drawing only: a new surface size.
    void Resize(int width, int height);
    /// In-memory drawing for a window: takes the window's current pixel size.
    void FollowWindow();
    /// Clears to the list's colour and draws every command.
    void Draw(const DrawList& list);
    /// Shows the frame; in memory only the parts drawn again since the last Present are copied.
    void Present();
    /// The next frame is drawn and shown whole (the window's pixels were lost, e.g. uncovered).
    void Repaint();
    PixelImage ReadPixels() const;
    bool SavePNG(const std::string& path) const;

    /// In memory, the unchanged start of a frame is kept and the next frame begins from it, and
    /// a frame that changes only small parts of the last one draws and copies just those (on
    /// by default); off draws every command every frame.
    void SetReuseFrameStart(bool on);
    /// Commands drawn by the last Draw, and textures alive now.
    int lastCommandCount() const;
    /// Pixels the last Draw drew again (the whole surface unless only parts changed).
    long long lastDrawnPixels() const;
    int textureCount() const;
    /// Pictures read or rasterised so far (each size step of an SVG counts once per raster).
    std::int64_t picturesMade() const;
    /// The font found at start ("" when none: texts are then skipped).
    static std::string FontPath(bool bold = false);

    struct Impl;

private:
    explicit RenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
