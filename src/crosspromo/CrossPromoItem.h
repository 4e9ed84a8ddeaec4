#pragma once
// One tile of the promotion strip: the promoted application's cached picture, or its video
// playing silently in a loop, under a cover while the video gets ready. A video that cannot be
// decoded or has not started after VIDEO_START_TIMEOUT seconds hides the tile. A tap opens
// the application (or its store page).
#include <functional>
#include <optional>
#include <string>

#include "crosspromo/CrossPromoData.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace ISPlugins::CrossPromo {

class CrossPromoItem : public engine::Component {
public:
    static constexpr double VIDEO_START_TIMEOUT = 5;

    engine::Ref<engine::ui::Image> ImageObj;
    engine::Ref<engine::VideoPlayer> VideoObj;
    engine::Ref<engine::GameObject> CoverObj;
    /// Run with the package id when the tile is tapped (set by the strip).
    std::function<void(const std::string&)> OnClick;
    /// Run when the tile hides itself because its medium cannot be shown (set by the strip).
    std::function<void()> OnMediaFailed;

    void Awake() override;
    /// A video whose start was cut short by hiding the strip starts again.
    void OnEnable() override;
    void Init(const CrossPromoData& data);
    void ClickAd();
    engine::Routine WaitVideoPlayer(std::string url);

    /// The entry shown; null before Init.
    const CrossPromoData* data() const { return _data ? &*_data : nullptr; }

private:
    void HideForFailure(const std::string& reason);
    engine::Ref<engine::ui::Button> _button;
    std::optional<CrossPromoData> _data;
    engine::RoutineHandle _videoRoutine;
};

}  // namespace ISPlugins::CrossPromo
