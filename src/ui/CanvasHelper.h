#pragma once
// Keeps a canvas's "SafeArea" child over the screen's safe area. Only the first helper alive
// watches the screen each frame; on a change it updates every helper.
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Event.h"
#include "engine/ui/RectTransform.h"
#include "core/BaseController.h"

/// A screen size in pixels.
struct CanvasResolution {
    int width = 0, height = 0;
    bool operator==(const CanvasResolution&) const = default;
};

class CanvasHelper : public BaseController {
public:
    enum class ScreenOrientation { Portrait, Landscape };
    using Resolution = CanvasResolution;

    static inline std::vector<engine::Ref<CanvasHelper>> helpers;
    static inline engine::ui::Event<> OnResolutionOrOrientationChanged;
    static inline bool screenChangeVarsInitialized = false;
    static inline ScreenOrientation lastOrientation = ScreenOrientation::Portrait;
    static inline Resolution lastResolution;
    static inline engine::Rect lastSafeArea;

    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::RectTransform> safeAreaTransform;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ApplySafeArea();
    static void OrientationChanged();
    static void ResolutionChanged();
    static void SafeAreaChanged();
    static ScreenOrientation CurrentOrientation();
    /// Forgets every static (a fresh run).
    static void ResetStatics();
};
