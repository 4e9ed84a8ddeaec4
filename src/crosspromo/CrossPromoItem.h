#pragma once
// One tile of the promotion strip: the promoted application's cached picture, or its video
// playing silently in a loop. The strip has a tile load its medium while still hidden (Load: a
// picture decoded off the main thread at the tile's size, a video opened by its player) and shows
// it once the medium is ready (Show), so that only tiles that reached the screen count as shown.
// A medium that cannot be shown (it does not decode, or a video has not started after
// VIDEO_START_TIMEOUT seconds, or breaks later) hides the tile with the log line
// "Cross promo tile <package> hidden: <reason>". A tap opens the application (or its store page).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "crosspromo/CrossPromoData.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Worker.h"
#include "engine/render/Sprite.h"
#include "engine/ui/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace CrossPromotion {

class CrossPromoItem : public engine::Component {
public:
    static constexpr double VIDEO_START_TIMEOUT = 5;

    enum class Medium { None, Loading, Ready, Failed };

    engine::Ref<engine::ui::Image> ImageObj;
    engine::Ref<engine::VideoPlayer> VideoObj;
    engine::Ref<engine::GameObject> CoverObj;
    /// Run with the package id when the tile is tapped (set by the strip).
    std::function<void(const std::string&)> OnClick;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Shows the entry: loads its medium and shows the tile as soon as it is ready.
    void Init(const CrossPromoData& data);
    /// Starts loading the entry's medium without showing anything (the tile may be hidden).
    void Load(const CrossPromoData& data);
    /// Checks a loading video (the strip calls it every frame while it waits).
    void Poll();
    /// Shows the tile with its ready medium.
    void Show();
    /// Forgets the entry: loading stops and the tile hides.
    void Clear();
    Medium medium() const { return _medium; }
    /// Why the medium failed; empty otherwise.
    const std::string& failure() const { return _failure; }

    void ClickAd();
    engine::Routine WaitVideoPlayer(std::string url);

    /// The entry shown; null before Init.
    const CrossPromoData* data() const { return _data ? &*_data : nullptr; }

private:
    void BeginVideo(const std::string& path);
    void HideForFailure(const std::string& reason);
    engine::Ref<engine::ui::Button> _button;
    std::optional<CrossPromoData> _data;
    Medium _medium = Medium::None;
    std::string _failure;
    std::shared_ptr<engine::Sprite> _picture;
    std::optional<engine::Worker::JobId> _pictureJob;
    double _videoStarted = 0;
    bool _loadingVideo = false;
    bool _showWhenReady = false;
};

}  // namespace CrossPromotion
