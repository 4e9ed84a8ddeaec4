#pragma once
// The strip of promoted applications on the level-complete popup. On each showing, until one
// list has arrived, it asks the server for the list (never when no real server is configured);
// it then reconciles the list with the saved record and the media cache (new or changed media
// downloaded, the ones the tiles need first; dropped ones deleted) and fills its tiles in the
// server's order. The first entries that have not failed hold the tiles; each tile loads its
// medium while hidden and shows once the medium is ready and every entry before it has shown or
// failed. An entry whose medium fails (download, decoding, a video that does not start) gives
// its place to the next one; OnPromoItemShow runs only for tiles that reached the screen. A
// cached file that failed to decode is fetched again at the next showing.
//
// Entries refused before anything is done with them: a package id that is not one, a media type
// other than image or video, a package already listed, an address that is not https.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "crosspromo/CrossPromoData.h"
#include "crosspromo/CrossPromoServerResponse.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/ui/Event.h"
#include "engine/ui/HorizontalLayoutGroup.h"

namespace CrossPromotion {

class CrossPromoItem;
class PromoDownloader;

class CrossPromoContainer : public engine::Component {
public:
    /// Run for each tile that reached the screen, with the promoted package (once per package).
    std::function<void(const std::string&)> OnPromoItemShow;
    /// Run when a tile is tapped, with the promoted package.
    std::function<void(const std::string&)> OnPromoItemClick;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    void CrossPromoInit();
    void ShowCrossAd();
    void HideAllItem();
    void APIGetDataSuccess(const CrossPromoServerResponse& respon);
    void APIGetDataFail(const std::string& msg);

    const std::vector<engine::Ref<CrossPromoItem>>& items() const { return _listCrossPromoItem; }
    bool isGetDataSuccess() const { return _isGetDataSuccess; }
    bool isInitCrossPromo() const { return _isInitCrossPromo; }
    /// Nothing is on its way: no list asked for, and every tile shows or no entry is left to fill
    /// it, and no download runs.
    bool settled() const;

    /// The entries of a list that can take a tile, in order (refused ones logged).
    static std::vector<CrossPromoData> AcceptedEntries(const std::vector<CrossPromoData>& list);
    /// The dump's `promotion` member: whether a list arrived, and the tiles on screen.
    engine::Json Dump() const;

private:
    std::vector<engine::Ref<CrossPromoItem>> _listCrossPromoItem;
    std::vector<CrossPromoData> _listCrossPromoData;
    bool _isGetDataSuccess = false;
    bool _isInitCrossPromo = false;
    bool _isRequesting = false;
    engine::Ref<engine::ui::HorizontalLayoutGroup> _layoutGroup;
    engine::ui::Connection _allDoneListener;  // one handler on the downloader per strip
    engine::Ref<PromoDownloader> _listenedDownloader;
    std::set<std::string> _shownPackages;
    std::set<std::string> _failed;     // packages whose medium failed in this process
    std::set<std::string> _refetch;    // failed ones whose file was deleted: fetched at the next showing
    bool _noServerLogged = false;
    int _dumpId = 0;
};

}  // namespace CrossPromotion
