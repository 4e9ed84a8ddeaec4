/*
 * Fills a fixed row of tiles with promoted applications from a server's list. Control runs from
 * OnEnable, which requests the list, to APIGetDataSuccess, which filters it, then CrossPromoInit,
 * which brings the saved record in line, and ShowCrossAd, which Update repeats once it has run.
 * The record in PromoStore links these steps: ShowCrossAd loads a medium only when its entry there
 * is marked as downloaded and the file exists. _failed keeps a package off the tiles, and _refetch
 * lifts that at a later showing.
 */
#include "crosspromo/CrossPromoContainer.h"

#include <fmt/format.h>

#include "crosspromo/CrossPromoGuard.h"
#include "crosspromo/CrossPromoItem.h"
#include "crosspromo/PromoStore.h"
#include "crosspromo/PromoDownloader.h"
#include "crosspromo/ServerCommunication.h"
#include "crosspromo/ServerConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"

namespace CrossPromotion {

void CrossPromoContainer::Awake() {
    // The order found here is the order of the tiles, since ShowCrossAd gives tile i the i-th
    // holder. An item on the strip's own object is left out, because hiding it would switch off
    // the strip itself.
    for (auto* item : gameObject().GetComponentsInChildren<CrossPromoItem>(true))
        if (&item->gameObject() != &gameObject()) _listCrossPromoItem.emplace_back(item);
    engine::Ref<CrossPromoContainer> self = this;
    _dumpId = engine::StateDump::Add("promotion", [self] { return self ? self->Dump() : engine::Json(nullptr); });
}

engine::Json CrossPromoContainer::Dump() const {
    engine::Json tiles = engine::Json::array();
    for (const auto& ref : _listCrossPromoItem) {
        const CrossPromoItem* item = ref.get();
        const CrossPromoData* data = item ? item->data() : nullptr;
        if (!data) continue;
        // Indexed by the numeric value of CrossPromoItem::Medium, so the names must stay in step
        // with that enum.
        static constexpr const char* kStates[] = {"none", "loading", "ready", "failed"};
        tiles.push_back({{"package", data->package_name},
                         {"medium", data->type == CrossPromoData::TYPE_IMAGE ? "picture" : "video"},
                         {"state", kStates[static_cast<int>(item->medium())]},
                         {"shown", item->gameObject().activeInHierarchy() && item->medium() == CrossPromoItem::Medium::Ready}});
    }
    return {{"list_received", _isGetDataSuccess}, {"tiles", std::move(tiles)}};
}

// Once a list is held the server is not asked again; the strip only reworks what it has. A failed
// request leaves _isGetDataSuccess false, so the next showing sends a new one.
void CrossPromoContainer::OnEnable() {
    if (_isGetDataSuccess) {
        if (!_refetch.empty()) {
            // Media that failed to decode were deleted: this showing fetches them again.
            for (const auto& package : _refetch) _failed.erase(package);
            _refetch.clear();
            CrossPromoInit();
        } else if (!_isInitCrossPromo) {
            // CrossPromoInit may have returned early, for instance because the saved record was
            // not read, and then the flag is still unset; this showing tries again.
            CrossPromoInit();
        }
        return;
    }
    if (_isRequesting) return;  // the answer to the last showing is still on its way
    if (!ServerConfig::HasRealServer()) {
        if (!_noServerLogged)
            engine::Log::Info(fmt::format("Cross promo: no server configured (\"{}\"); the strip stays empty",
                                          CrossPromoGuard::ForLog(ServerConfig::BaseUrl(), 200)));
        _noServerLogged = true;
        return;
    }
    ServerCommunication* server = ServerCommunication::Instance();
    if (!server) return;
    // Set before the call, so that an answer delivered during the call itself can still clear it.
    // Set afterwards, it would stay true and block later requests.
    _isRequesting = true;
    engine::Ref<CrossPromoContainer> self = this;
    server->GetVelmorCrossData(
        [self](const CrossPromoServerResponse& r) {
            if (auto* strip = self.get()) strip->APIGetDataSuccess(r);
        },
        [self](const std::string& msg) {
            if (auto* strip = self.get()) strip->APIGetDataFail(msg);
        });
}

void CrossPromoContainer::Start() {
    // The list can be in place before Start runs; hiding the tiles then would undo what
    // ShowCrossAd has shown.
    if (!_isInitCrossPromo) HideAllItem();
    _layoutGroup = gameObject().GetComponent<engine::ui::HorizontalLayoutGroup>();
    engine::Ref<CrossPromoContainer> self = this;
    for (auto& ref : _listCrossPromoItem) {
        CrossPromoItem* item = ref.get();
        if (!item) continue;
        item->OnClick = [self](const std::string& package) {
            // OnPromoItemClick is read at the tap, so a handler assigned after Start is still
            // called.
            if (auto* strip = self.get(); strip && strip->OnPromoItemClick) strip->OnPromoItemClick(package);
        };
    }
}

void CrossPromoContainer::Update() {
    // Media become ready or fail between download events, so the tiles are looked at again each
    // frame.
    if (_isInitCrossPromo) ShowCrossAd();
}

void CrossPromoContainer::OnDestroy() {
    engine::StateDump::Remove(_dumpId);
    _allDoneListener.Disconnect();
}

void CrossPromoContainer::OnApplicationQuit() {
    if (PromoStore* promo = PromoStore::Instance()) promo->SaveData(nullptr);
}

void CrossPromoContainer::HideAllItem() {
    for (auto& ref : _listCrossPromoItem)
        if (auto* item = ref.get()) item->gameObject().SetActive(false);
}

void CrossPromoContainer::APIGetDataSuccess(const CrossPromoServerResponse& respon) {
    // Cleared whatever the answer says, or no later showing could ask again.
    _isRequesting = false;
    engine::Log::Info(respon.success ? "True" : "False");
    if (!respon.success) {
        engine::Log::Info("RESPON DATA FALSE");
        return;
    }
    _isGetDataSuccess = true;
    _listCrossPromoData = AcceptedEntries(respon.data);
    CrossPromoInit();
}

void CrossPromoContainer::APIGetDataFail(const std::string& msg) {
    _isRequesting = false;
    engine::Log::Info(msg);
}

std::vector<CrossPromoData> CrossPromoContainer::AcceptedEntries(const std::vector<CrossPromoData>& list) {
    std::vector<CrossPromoData> out;
    std::set<std::string> seen;
    for (const auto& entry : list) {
        std::string why;
        if (!CrossPromoGuard::IsPackageId(entry.package_name)) why = "not a package id";
        else if (entry.type != CrossPromoData::TYPE_IMAGE && entry.type != CrossPromoData::TYPE_VIDEO)
            why = fmt::format("unknown media type {}", entry.type);
        else if (seen.contains(entry.package_name)) why = "listed twice";
        else if (!CrossPromoGuard::IsAllowedAddress(entry.url_asset, &why)) why = "media address refused: " + why;
        if (!why.empty()) {
            engine::Log::Warning(fmt::format("Cross promo entry \"{}\" refused: {}",
                                             CrossPromoGuard::ForLog(entry.package_name, 100), why));
            continue;
        }
        // Recorded only on acceptance, so a refused entry does not block a later valid one with
        // the same package.
        seen.insert(entry.package_name);
        out.push_back(entry);
    }
    return out;
}

// Compares the accepted list with the saved record, queues new or changed media and drops saved
// entries that are no longer listed. The record must be complete before ShowCrossAd runs, because
// the tiles are filled from it and not from the list.
void CrossPromoContainer::CrossPromoInit() {
    PromoStore* promo = PromoStore::Instance();
    PromoDownloader* downloader = PromoDownloader::Instance();
    if (!promo || !downloader) return;
    // An unread record would look like an empty one: each listed entry would seem new, and the
    // save below would store that result.
    if (!promo->IsInitialized()) {
        engine::Log::Warning("Cross promo: the saved record was never read; no tiles");
        return;
    }
    auto& saved = promo->SavePromoData.DicCrossPromo;
    engine::Log::Info("Save Data Cross Promo: " + CrossPromoGuard::ForLog(promo->SavePromoData.ToJsonText()));
    std::vector<CrossPromoData> downloads;
    std::set<std::string> listed;
    for (auto& entry : _listCrossPromoData) {
        engine::Log::Info("Data app_id: " + entry.package_name);
        listed.insert(entry.package_name);
        auto it = saved.find(entry.package_name);
        if (it == saved.end()) {
            entry.unique_hash = PromoDownloader::CacheName(entry);
            downloads.push_back(entry);
            // Copied after unique_hash is set, so the record and the download agree on the file
            // name.
            saved[entry.package_name] = entry;
            continue;
        }
        CrossPromoData& old = it->second;
        const std::string name = PromoDownloader::CacheName(entry);
        // An entry is left alone only if nothing differs and its file is still there. A saved v of
        // 3 against a listed 2 does not force a download; a listed 4 does.
        if (old.v >= entry.v && old.download_success && old.unique_hash == name && old.url_asset == entry.url_asset &&
            old.type == entry.type && PromoDownloader::CacheFileExists(old.unique_hash))
            continue;
        // The old file is deleted while the record still holds its name; the assignments below
        // overwrite it.
        downloader->DeleteFile(old.unique_hash);
        entry.unique_hash = name;
        downloads.push_back(entry);
        old.unique_hash = entry.unique_hash;
        old.v = entry.v;
        old.type = entry.type;
        old.url_asset = entry.url_asset;
        // Its file is gone: not shown again until the new one has arrived.
        old.download_success = false;
    }
    for (auto it = saved.begin(); it != saved.end();) {
        if (listed.contains(it->first)) {
            ++it;
            continue;
        }
        downloader->DeleteFile(it->second.unique_hash);
        // erase returns the following iterator, so the loop steps forward itself only for entries
        // it keeps.
        it = saved.erase(it);
    }
    downloader->RemoveStrays();
    promo->SaveData(nullptr);
    // This method can run again for a refetch, so the handler is connected only when the
    // downloader is not the one already listened to.
    if (_listenedDownloader.get() != downloader) {
        _listenedDownloader = downloader;
        engine::Ref<CrossPromoContainer> self = this;
        _allDoneListener = downloader->AllDownloadDoneCallback.Connect([self] {
            engine::Log::Info("All Downloaded");
            if (auto* strip = self.get(); strip && strip->gameObject().activeInHierarchy()) strip->ShowCrossAd();
        });
    }
    // The entries the tiles need are pinned and go first (ShowCrossAd); the rest follow.
    ShowCrossAd();
    if (!downloads.empty()) downloader->Download(downloads);
}

// Called from Update, from the downloader's event and from CrossPromoInit, so its steps act only
// on a difference: Load when the tile holds another medium, Show when it is hidden, Download when
// the file is not already queued.
void CrossPromoContainer::ShowCrossAd() {
    PromoStore* promo = PromoStore::Instance();
    PromoDownloader* downloader = PromoDownloader::Instance();
    if (!promo || !downloader || !gameObject().activeInHierarchy()) return;
    auto& saved = promo->SavePromoData.DicCrossPromo;
    // Each pass places the tiles; a medium that fails frees its tile, and the next pass moves the
    // following entries up. Every pass fails one more entry at most, so this ends.
    for (size_t guard = 0; guard <= _listCrossPromoData.size(); ++guard) {
        // The pointers reach into the saved record, so no entry may be erased from it during a
        // pass.
        std::vector<const CrossPromoData*> holders;  // saved entries holding the tiles, in order
        for (const auto& entry : _listCrossPromoData) {
            // With two tiles and entries A, B and C, a failed B is skipped below, so A and C
            // become the holders and C takes the second tile.
            if (holders.size() >= _listCrossPromoItem.size()) break;
            auto it = saved.find(entry.package_name);
            if (it == saved.end() || _failed.contains(entry.package_name)) continue;
            if (!it->second.download_success && downloader->DownloadFailed(it->second.unique_hash)) {
                _failed.insert(entry.package_name);  // its download failed: the next entry takes the tile
                continue;
            }
            holders.push_back(&it->second);
        }
        std::set<std::string> pins;
        for (const auto* e : holders) pins.insert(e->unique_hash);
        downloader->Pin(pins);

        std::vector<CrossPromoData> needed;
        bool before = true;  // every entry before this tile shows
        bool failedNow = false;
        for (size_t i = 0; i < _listCrossPromoItem.size(); ++i) {
            CrossPromoItem* item = _listCrossPromoItem[i].get();
            if (!item) continue;
            if (i >= holders.size()) {
                // The test keeps a spare tile that is already empty and hidden from being cleared
                // again every frame.
                if (item->data() || item->gameObject().activeSelf()) item->Clear();
                continue;
            }
            const CrossPromoData& entry = *holders[i];
            const CrossPromoData* held = item->data();
            // The cache name counts as well as the package: an entry whose name changed has to be
            // loaded anew into its tile.
            const bool same = held && held->package_name == entry.package_name && held->unique_hash == entry.unique_hash;
            if (same) item->Poll();
            // A failed medium is told first: its file may be gone already.
            const bool failed = same && item->medium() == CrossPromoItem::Medium::Failed;
            if (!failed && (!entry.download_success || !PromoDownloader::CacheFileExists(entry.unique_hash))) {
                if (same || item->gameObject().activeSelf()) item->Clear();
                if (!downloader->IsQueuedOrDownloading(entry.unique_hash)) needed.push_back(entry);
                // Later tiles may still load in this pass, but they stay hidden until this one has
                // shown.
                before = false;
                continue;
            }
            if (!same) {
                item->Load(entry);
                // Polled at once, so a medium that is already ready or has failed is handled in
                // this same pass.
                item->Poll();
            }
            if (item->medium() == CrossPromoItem::Medium::Failed) {
                _failed.insert(entry.package_name);
                // Its file was deleted as broken: the next showing fetches it again.
                if (auto it = saved.find(entry.package_name); it != saved.end() && !it->second.download_success)
                    _refetch.insert(entry.package_name);
                item->Clear();
                failedNow = true;
                // The holders are now out of date, so the remaining tiles wait for the next pass.
                break;
            }
            if (item->medium() != CrossPromoItem::Medium::Ready || !before) {
                before = false;
                continue;
            }
            if (!item->gameObject().activeSelf()) item->Show();
            // insert reports true only for a package this strip has not shown before, so a tile
            // that is hidden and shown again is not reported twice.
            if (_shownPackages.insert(entry.package_name).second) {
                downloader->NoteShown(entry.unique_hash);
                if (OnPromoItemShow) OnPromoItemShow(entry.package_name);
            }
        }
        // The needed list of this pass is dropped too; the next pass builds it again from the new
        // holders.
        if (failedNow) continue;
        for (auto& e : needed) {
            // A mark whose file is gone is no mark: the file is fetched again.
            if (auto it = saved.find(e.package_name); it != saved.end()) it->second.download_success = false;
            // needed holds copies, so the mark is cleared here as well as in the record.
            e.download_success = false;
        }
        if (!needed.empty()) downloader->Download(needed);
        break;
    }
    // Set even if no tile shows yet, because it is what lets Update go on calling this method. The
    // early return above leaves it unset while the strip is inactive.
    _isInitCrossPromo = true;
    // The layout group places the visible tiles at the next frame's layout pass.
}

// A failed request also counts as settled, although the next showing will ask again. A tile that
// has data but is inactive is still loading or waiting for one before it, so the strip is not
// settled.
bool CrossPromoContainer::settled() const {
    if (_isRequesting) return false;
    if (!_isGetDataSuccess) return true;  // no list, none asked for: nothing comes
    PromoDownloader* downloader = PromoDownloader::Instance();
    if (!_isInitCrossPromo || (downloader && downloader->isDownloading())) return false;
    for (const auto& ref : _listCrossPromoItem) {
        const CrossPromoItem* item = ref.get();
        if (item && item->data() && !item->gameObject().activeSelf()) return false;
    }
    return true;
}

}  // namespace CrossPromotion
