/*
 * Takes one tile through the states None, Loading, Ready and Failed. Load starts either a picture
 * job on the downloader or a video on the tile's own player. A picture turns Ready in its job's
 * callback, a video when Poll sees a first frame, so Poll has to be called repeatedly while a
 * video loads. Show acts on a Ready medium alone; Update joins polling and showing for a tile
 * started through Init. Failures go to HideForFailure, which keeps the reason and deactivates the
 * object.
 */
#include "crosspromo/CrossPromoItem.h"

#include <algorithm>

#include <fmt/format.h>

#include "crosspromo/PromoStore.h"
#include "crosspromo/PromoDownloader.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace CrossPromotion {

namespace {
// The one clock read of the strip: the engine's monotonic seconds.
double Now() { return engine::Clock::Monotonic(); }

// Accepts null, so a tile built without a picture, video or cover object goes through the same
// calls.
void SetActive(engine::GameObject* go, bool value) {
    if (go) go->SetActive(value);
}
}  // namespace

void CrossPromoItem::Awake() {
    _button = gameObject().GetComponent<engine::ui::Button>();
    if (auto* b = _button.get()) b->onClick.AddListener(*this, [this] { ClickAd(); });
}

// Acts only between Init and the moment the medium is ready; a tile started with Load alone is
// left to its caller. The flag drops before Show, so one Init shows the tile once.
void CrossPromoItem::Update() {
    if (!_showWhenReady) return;
    Poll();
    if (_medium == Medium::Ready) {
        _showWhenReady = false;
        Show();
    }
}

void CrossPromoItem::OnDestroy() {
    if (_pictureJob) engine::Worker::Cancel(*_pictureJob);
    _pictureJob.reset();
}

// Load has to come first: it runs Clear, which deactivates the object and resets _showWhenReady.
// An entry that fails at once leaves the tile hidden.
void CrossPromoItem::Init(const CrossPromoData& data) {
    Load(data);
    if (_medium == Medium::Failed) return;
    // The tile shows its cover until the medium is ready.
    _showWhenReady = true;
    gameObject().SetActive(true);
    SetActive(ImageObj ? &ImageObj->gameObject() : nullptr, false);
    SetActive(VideoObj ? &VideoObj->gameObject() : nullptr, false);
    SetActive(CoverObj.get(), true);
}

void CrossPromoItem::Clear() {
    if (_pictureJob) engine::Worker::Cancel(*_pictureJob);
    _pictureJob.reset();
    if (auto* player = VideoObj.get()) {
        // The handler goes before Stop, so nothing the player reports from here on can fail a tile
        // that has let go of its entry.
        player->errorReceived = nullptr;
        player->Stop();
    }
    _data.reset();
    _picture.reset();
    _medium = Medium::None;
    _loadingVideo = false;
    _failure.clear();
    _showWhenReady = false;
    gameObject().SetActive(false);
}

void CrossPromoItem::Load(const CrossPromoData& data) {
    Clear();
    _data = data;
    _medium = Medium::Loading;
    if (data.type == CrossPromoData::TYPE_IMAGE) {
        PromoDownloader* downloader = PromoDownloader::Instance();
        // Decoded at the size the picture is drawn at on this screen.
        int fitW = 256, fitH = 256;
        // A rect of 120.4 x 80 units at canvas scale 1.5 gives 180.6 x 120, rounded by the added
        // 0.5 to 181 x 120 pixels. The floor of 1 keeps a collapsed rect from asking for a zero
        // size; 256 x 256 stands when there is no image or rect.
        if (auto* image = ImageObj.get()) {
            if (auto* rect = image->gameObject().GetComponent<engine::ui::RectTransform>()) {
                auto* canvas = image->gameObject().GetComponentInParent<engine::ui::Canvas>();
                const float scale = canvas ? std::max(canvas->scaleFactor(), 0.01f) : 1.f;
                fitW = std::max(1, static_cast<int>(rect->size().x * scale + 0.5f));
                fitH = std::max(1, static_cast<int>(rect->size().y * scale + 0.5f));
            }
        }
        // The callback can run after the tile is gone or holds another entry. The reference tells
        // the first case, the copied hash the second: a tile loaded with A and then B ignores A's
        // picture.
        engine::Ref<CrossPromoItem> self = this;
        const std::string hash = data.unique_hash;
        if (downloader)
            _pictureJob = downloader->LoadPicture(
                data.unique_hash, fitW, fitH, [self, hash](std::shared_ptr<engine::Sprite> sprite, const std::string& error) {
                    auto* item = self.get();
                    if (!item || !item->_data || item->_data->unique_hash != hash) return;
                    item->_pictureJob.reset();
                    // By now LoadPicture has already discarded the file, so only the tile is left
                    // to deal with.
                    if (!sprite) return item->HideForFailure(error);
                    item->_picture = std::move(sprite);
                    item->_medium = Medium::Ready;
                });
        // No job means there is no downloader, or LoadPicture refused the name or found no cached
        // file.
        if (!_pictureJob) HideForFailure("the picture cannot be shown");
    } else if (data.type == CrossPromoData::TYPE_VIDEO) {
        const auto path = PromoDownloader::CachePath(data.unique_hash);
        if (!path) return HideForFailure("refused cache name");
        if (!PromoDownloader::CacheFileExists(data.unique_hash)) return HideForFailure("the video is not a cached file");
        BeginVideo(*path);
    } else {
        HideForFailure(fmt::format("unknown media type {}", data.type));
    }
}

void CrossPromoItem::BeginVideo(const std::string& path) {
    engine::VideoPlayer* player = VideoObj.get();
    if (!player) return HideForFailure("the tile has no video player");
    _medium = Medium::Loading;
    _loadingVideo = true;
    player->url = path;
    // The player opens the file on a thread of its own, the tile hidden meanwhile.
    player->Prepare();
    // Poll measures the start timeout from this moment.
    _videoStarted = Now();
}

// A loading picture is skipped, as its callback finishes it. The error is read first, then the
// first frame, then the clock, so a frame found in the same poll as the deadline still counts.
void CrossPromoItem::Poll() {
    if (_medium != Medium::Loading || !_loadingVideo) return;
    engine::VideoPlayer* player = VideoObj.get();
    if (!player) return HideForFailure("the tile has no video player");
    if (!player->error().empty()) {
        const std::string reason = player->error();
        // The file itself is broken: it is fetched again next time.
        if (PromoDownloader* downloader = PromoDownloader::Instance(); downloader && _data)
            downloader->DiscardBroken(_data->unique_hash, reason);
        return HideForFailure(reason);
    }
    if (player->hasFirstFrame()) {
        _medium = Medium::Ready;
        _loadingVideo = false;
        return;
    }
    // A video begun at 100.0 fails in the first poll at 105.0 or later. Unlike a player error, a
    // timeout leaves the cached file in place.
    if (Now() - _videoStarted >= VIDEO_START_TIMEOUT)
        HideForFailure(fmt::format("the video did not start within {} s", VIDEO_START_TIMEOUT));
}

void CrossPromoItem::Show() {
    if (_medium != Medium::Ready || !_data) return;
    gameObject().SetActive(true);
    engine::GameObject* image = ImageObj ? &ImageObj->gameObject() : nullptr;
    engine::GameObject* video = VideoObj ? &VideoObj->gameObject() : nullptr;
    SetActive(CoverObj.get(), false);
    if (_data->type == CrossPromoData::TYPE_IMAGE) {
        SetActive(video, false);
        if (auto* img = ImageObj.get()) img->sprite = _picture;
        SetActive(image, true);
        return;
    }
    SetActive(image, false);
    SetActive(video, true);
    engine::VideoPlayer* player = VideoObj.get();
    // A video that already plays is not rewound by a second Show.
    if (!player || player->isPlaying()) return;
    player->SeekToStart();
    player->Play();
    // A file that fails later (a broken frame) hides the tile too.
    engine::Ref<CrossPromoItem> self = this;
    player->errorReceived = [self](const std::string& reason) {
        if (auto* item = self.get()) {
            if (item->_data)
                if (PromoDownloader* downloader = PromoDownloader::Instance()) downloader->DiscardBroken(item->_data->unique_hash, reason);
            item->HideForFailure(reason);
        }
    };
}

// Holds the address by value, since the routine's frame may outlive the caller's string. It polls
// once a frame until the medium leaves Loading; a failure or a Clear meanwhile ends the wait with
// nothing played.
engine::Routine CrossPromoItem::WaitVideoPlayer(std::string url) {
    if (!VideoObj.get()) co_return;
    if (!_data) _data = CrossPromoData{};
    BeginVideo(url);
    while (_medium == Medium::Loading) {
        if (!VideoObj.get()) co_return;
        Poll();
        if (_medium != Medium::Loading) break;
        co_await engine::NextFrame();
    }
    if (_medium == Medium::Ready) {
        // Shown whatever the tile held before.
        if (auto* player = VideoObj.get(); player && !player->isPlaying()) {
            SetActive(ImageObj ? &ImageObj->gameObject() : nullptr, false);
            SetActive(&player->gameObject(), true);
            SetActive(CoverObj.get(), false);
            player->SeekToStart();
            player->Play();
        }
    }
}

// The entry is kept, so data() and failure() still tell what failed and why until the next Clear
// or Load.
void CrossPromoItem::HideForFailure(const std::string& reason) {
    engine::Log::Warning(fmt::format("Cross promo tile {} hidden: {}", _data ? _data->package_name : std::string("?"), reason));
    if (auto* player = VideoObj.get()) {
        player->errorReceived = nullptr;
        player->Stop();
    }
    _medium = Medium::Failed;
    _loadingVideo = false;
    _failure = reason;
    _showWhenReady = false;
    gameObject().SetActive(false);
}

void CrossPromoItem::ClickAd() {
    if (!_data || _data->package_name.empty()) return;
    // Copied because OnClick may clear the tile, which would destroy the entry before the store is
    // asked to open it.
    const std::string package = _data->package_name;
    engine::Log::Info("Click Ad: " + package);
    if (OnClick) OnClick(package);
    if (PromoStore* promo = PromoStore::Instance()) promo->OpenOtherApp(package);
}

}  // namespace CrossPromotion
