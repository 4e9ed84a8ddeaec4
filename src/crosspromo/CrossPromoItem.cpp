/*
 * Shows one promotion entry on a tile and reacts to taps. Init stores the entry and either hands
 * the picture to the downloader or starts WaitVideoPlayer, a routine that polls the player once
 * per frame until it is prepared, fails or runs out of time. Failures of either medium end in
 * HideForFailure, which switches the tile off. The stored entry lets OnEnable start an interrupted
 * video again and tells ClickAd which package to open.
 */
#include "crosspromo/CrossPromoItem.h"

#include <fmt/format.h>

#include "crosspromo/ISCrossPromo.h"
#include "crosspromo/ISDownloader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Clock.h"

namespace ISPlugins::CrossPromo {

namespace {
// The one clock read of the strip: the engine's monotonic seconds.
double Now() { return engine::Clock::Monotonic(); }

void SetActive(engine::GameObject* go, bool value) {
    if (go) go->SetActive(value);
}
}  // namespace

void CrossPromoItem::Awake() {
    _button = gameObject().GetComponent<engine::ui::Button>();
    if (auto* b = _button.get()) b->onClick.AddListener(*this, [this] { ClickAd(); });
}

void CrossPromoItem::OnEnable() {
    engine::VideoPlayer* player = VideoObj.get();
    // A player that already plays or has reported an error is left alone, so a broken video is not
    // tried again at each showing.
    if (!_data || _data->type != CrossPromoData::TYPE_VIDEO || !player || player->isPlaying() || !player->error().empty())
        return;
    if (const auto path = ISDownloader::CachePath(_data->unique_hash)) _videoRoutine = StartCoroutine(WaitVideoPlayer(*path));
}

void CrossPromoItem::Init(const CrossPromoData& data) {
    SetActive(CoverObj.get(), true);
    _data = data;
    // A start still waiting for the previous entry must end first, or two routines would drive the
    // same player.
    if (_videoRoutine) StopCoroutine(_videoRoutine);
    _videoRoutine = {};
    engine::GameObject* image = ImageObj ? &ImageObj->gameObject() : nullptr;
    engine::GameObject* video = VideoObj ? &VideoObj->gameObject() : nullptr;
    if (auto* player = VideoObj.get(); player && data.type != CrossPromoData::TYPE_VIDEO) player->Stop();
    if (data.type == CrossPromoData::TYPE_IMAGE) {
        SetActive(video, false);
        SetActive(image, false);
        SetActive(CoverObj.get(), false);
        ISDownloader* downloader = ISDownloader::Instance();
        if (!downloader || !downloader->SetImage(ImageObj.get(), data.unique_hash))
            HideForFailure("the picture cannot be shown");
    } else if (data.type == CrossPromoData::TYPE_VIDEO) {
        SetActive(image, false);
        SetActive(video, true);
        const auto path = ISDownloader::CachePath(data.unique_hash);
        if (!path) return HideForFailure("refused cache name");
        _videoRoutine = StartCoroutine(WaitVideoPlayer(*path));
    }
    // Other types show the cover only (the strip gives them no tile).
}

// The address is taken by value: the routine's frame keeps its own copy, which outlives the
// caller's local path across the frames it waits.
engine::Routine CrossPromoItem::WaitVideoPlayer(std::string url) {
    engine::VideoPlayer* player = VideoObj.get();
    if (!player) co_return;
    player->url = url;
    player->Prepare();
    const double started = Now();
    while (true) {
        // Fetched anew after each wait, because the player may have been destroyed between frames.
        player = VideoObj.get();
        if (!player) co_return;
        // Tested before the time limit, so a video that is ready on the very frame the limit is
        // reached still plays.
        if (player->isPrepared()) break;
        if (!player->error().empty()) {
            HideForFailure(player->error());
            co_return;
        }
        if (Now() - started >= VIDEO_START_TIMEOUT) {
            HideForFailure(fmt::format("the video did not start within {} s", VIDEO_START_TIMEOUT));
            co_return;
        }
        co_await engine::NextFrame();
    }
    player->SeekToStart();
    player->Play();
    SetActive(CoverObj.get(), false);
    // A file that fails later (a broken frame) hides the tile too.
    engine::Ref<CrossPromoItem> self = this;
    // Set only once playback has begun; errors before that are found by the polling above. The
    // weak reference covers a player that outlives its tile.
    player->errorReceived = [self](const std::string& reason) {
        if (auto* item = self.get()) item->HideForFailure(reason);
    };
}

void CrossPromoItem::HideForFailure(const std::string& reason) {
    // The "?" stands in when no entry has been given to the tile yet.
    engine::Log::Warning(fmt::format("Cross promo tile {} hidden: {}", _data ? _data->package_name : std::string("?"), reason));
    if (auto* player = VideoObj.get()) player->Stop();
    gameObject().SetActive(false);
    if (OnMediaFailed) OnMediaFailed();
}

void CrossPromoItem::ClickAd() {
    if (!_data) return;
    // A copy, because OnClick may lead to Init, which replaces _data while the name is still
    // needed for opening the application.
    const std::string package = _data->package_name;
    engine::Log::Info("Click Ad: " + package);
    if (OnClick) OnClick(package);
    if (ISCrossPromo* promo = ISCrossPromo::Instance()) promo->OpenOtherApp(package);
}

}  // namespace ISPlugins::CrossPromo
