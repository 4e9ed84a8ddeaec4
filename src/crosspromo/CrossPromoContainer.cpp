/*
 * Takes the server's list through three stages: request, reconciliation with the saved record,
 * filling of tiles. OnEnable starts a request or, once a list is held, goes on from there; an
 * accepted answer leads to CrossPromoInit, which edits the record in place, saves it and hands
 * missing media to the downloader. ShowCrossAd then runs at once or on the downloader's all-done
 * event, and it alone sets _isInitCrossPromo. Until that flag is set, each showing with a list in
 * hand reconciles again. Callbacks hold weak references, since the strip can be destroyed before
 * they run.
 */
#include "crosspromo/CrossPromoContainer.h"

#include <fmt/format.h>

#include "crosspromo/CrossPromoGuard.h"
#include "crosspromo/CrossPromoItem.h"
#include "crosspromo/ISCrossPromo.h"
#include "crosspromo/ISDownloader.h"
#include "crosspromo/ServerCommunication.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace ISPlugins::CrossPromo {

void CrossPromoContainer::Awake() {
    // The strip's own object is left out: HideAllItem and ShowCrossAd deactivate tile objects, and
    // would otherwise switch off the strip itself.
    for (auto* item : gameObject().GetComponentsInChildren<CrossPromoItem>(true))
        if (&item->gameObject() != &gameObject()) _listCrossPromoItem.emplace_back(item);
}

void CrossPromoContainer::OnEnable() {
    if (_isGetDataSuccess) {
        if (!_isInitCrossPromo) CrossPromoInit();
        return;
    }
    if (_isRequesting) return;  // the answer to the last showing is still on its way
    ServerCommunication* server = ServerCommunication::Instance();
    if (!server) return;
    // Set before the call, because both callbacks clear it: if one ran during the call, setting
    // the flag afterwards would leave it on and block every later request.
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
    // Tiles filled before this point stay visible; otherwise they are hidden until ShowCrossAd has
    // something for them.
    if (!_isInitCrossPromo) HideAllItem();
    _layoutGroup = gameObject().GetComponent<engine::ui::HorizontalLayoutGroup>();
    engine::Ref<CrossPromoContainer> self = this;
    for (auto& ref : _listCrossPromoItem) {
        CrossPromoItem* item = ref.get();
        if (!item) continue;
        // OnPromoItemClick is looked up at the moment of the tap, so it may be assigned or
        // replaced after Start.
        item->OnClick = [self](const std::string& package) {
            if (auto* strip = self.get(); strip && strip->OnPromoItemClick) strip->OnPromoItemClick(package);
        };
    }
}

void CrossPromoContainer::OnDestroy() {
    _allDoneListener.Disconnect();
}

void CrossPromoContainer::OnApplicationQuit() {
    if (ISCrossPromo* promo = ISCrossPromo::Instance()) promo->SaveData(nullptr);
}

void CrossPromoContainer::HideAllItem() {
    for (auto& ref : _listCrossPromoItem)
        if (auto* item = ref.get()) item->gameObject().SetActive(false);
}

void CrossPromoContainer::APIGetDataSuccess(const CrossPromoServerResponse& respon) {
    _isRequesting = false;
    engine::Log::Info(respon.success ? "True" : "False");
    // An answer marked unsuccessful leaves _isGetDataSuccess false, as a failed request does, so
    // the next showing asks the server again.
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
        // An empty reason means accepted. The tests run from the cheapest to the address check,
        // and the first that fails gives the reason.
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
        // Only accepted packages count as seen. If a package comes first with an ftp address and
        // again with an https one, the first is refused and the second still gets its place.
        seen.insert(entry.package_name);
        out.push_back(entry);
    }
    return out;
}

void CrossPromoContainer::CrossPromoInit() {
    ISCrossPromo* promo = ISCrossPromo::Instance();
    ISDownloader* downloader = ISDownloader::Instance();
    // Leaving here or below keeps _isInitCrossPromo false, so a later showing tries again with the
    // list already received.
    if (!promo || !downloader) return;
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
        // A package not yet in the record: the cache name is set before the copies are made, so
        // the download and the record agree on it. The download mark is false, as the response
        // parser cleared it.
        if (it == saved.end()) {
            entry.unique_hash = ISDownloader::CacheName(entry);
            downloads.push_back(entry);
            saved[entry.package_name] = entry;
            continue;
        }
        CrossPromoData& old = it->second;
        const std::string name = ISDownloader::CacheName(entry);
        // The cached file is kept only if all of this holds. With a saved v of 3, a listed 3 or 2
        // keeps it and a listed 4 fetches again; so does a changed address, type or name, or a
        // file no longer on the disk.
        if (old.v >= entry.v && old.download_success && old.unique_hash == name && old.url_asset == entry.url_asset &&
            old.type == entry.type && ISDownloader::CacheFileExists(old.unique_hash))
            continue;
        // Must come before old.unique_hash is overwritten below, as the record is where the old
        // file's name is kept.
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
    // Packages the server no longer lists lose their file and their record entry. erase returns
    // the next position, so the iterator is advanced by hand only for entries that stay.
    for (auto it = saved.begin(); it != saved.end();) {
        if (listed.contains(it->first)) {
            ++it;
            continue;
        }
        downloader->DeleteFile(it->second.unique_hash);
        it = saved.erase(it);
    }
    promo->SaveData(nullptr);
    // Connected once per downloader, so reconciling again does not add a second handler.
    if (_listenedDownloader.get() != downloader) {
        _listenedDownloader = downloader;
        engine::Ref<CrossPromoContainer> self = this;
        _allDoneListener = downloader->AllDownloadDoneCallback.Connect([self] {
            engine::Log::Info("All Downloaded");
            // A hidden strip is not filled here. If it was never filled before, its next showing
            // runs CrossPromoInit, which finds the arrived files and fills the tiles without a
            // download.
            if (auto* strip = self.get(); strip && strip->gameObject().activeInHierarchy()) strip->ShowCrossAd();
        });
    }
    if (downloads.empty()) ShowCrossAd();
    else downloader->Download(downloads);
}

void CrossPromoContainer::ShowCrossAd() {
    ISCrossPromo* promo = ISCrossPromo::Instance();
    if (!promo) return;
    const auto& saved = promo->SavePromoData.DicCrossPromo;
    // Counts tiles, not entries: an entry without its medium is skipped and uses no tile. With A,
    // B, C listed, B not downloaded and three tiles, A takes the first, C the second, and the
    // third is hidden below.
    size_t i = 0;
    for (const auto& entry : _listCrossPromoData) {
        if (i >= _listCrossPromoItem.size()) break;
        auto it = saved.find(entry.package_name);
        if (it == saved.end() || !it->second.download_success) continue;
        CrossPromoItem* item = _listCrossPromoItem[i].get();
        ++i;
        if (!item) continue;
        const CrossPromoData* shown = item->data();
        // Worked out before SetActive(true), which would make the activeSelf test meaningless. A
        // tile already showing this package and file is not initialised again, so a playing video
        // is not restarted.
        const bool same = shown && shown->package_name == it->second.package_name &&
                          shown->unique_hash == it->second.unique_hash && item->gameObject().activeSelf();
        item->gameObject().SetActive(true);
        if (!same) item->Init(it->second);
        // insert reports true only the first time, so filling the strip again does not announce a
        // package twice.
        if (_shownPackages.insert(entry.package_name).second && OnPromoItemShow) OnPromoItemShow(entry.package_name);
    }
    for (; i < _listCrossPromoItem.size(); ++i)
        if (auto* item = _listCrossPromoItem[i].get()) item->gameObject().SetActive(false);
    _isInitCrossPromo = true;
    // The layout group places the visible tiles at the next frame's layout pass.
}

}  // namespace ISPlugins::CrossPromo
