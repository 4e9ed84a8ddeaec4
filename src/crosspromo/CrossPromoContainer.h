#pragma once
// The strip of promoted applications on the level-complete popup. On each showing, until one
// list has arrived, it asks the server for the list; it then reconciles the list with the saved
// record and the media cache (new or changed media downloaded, dropped ones deleted) and fills
// its tiles, in the server's order, with the applications whose media are on the disk.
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
#include "engine/ui/Event.h"
#include "engine/ui/HorizontalLayoutGroup.h"

namespace ISPlugins::CrossPromo {

class CrossPromoItem;
class ISDownloader;

class CrossPromoContainer : public engine::Component {
public:
    /// Run for each tile that is filled, with the promoted package (once per package).
    std::function<void(const std::string&)> OnPromoItemShow;
    /// Run when a tile is tapped, with the promoted package.
    std::function<void(const std::string&)> OnPromoItemClick;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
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

    /// The entries of a list that can take a tile, in order (refused ones logged).
    static std::vector<CrossPromoData> AcceptedEntries(const std::vector<CrossPromoData>& list);

private:
    std::vector<engine::Ref<CrossPromoItem>> _listCrossPromoItem;
    std::vector<CrossPromoData> _listCrossPromoData;
    bool _isGetDataSuccess = false;
    bool _isInitCrossPromo = false;
    bool _isRequesting = false;
    engine::Ref<engine::ui::HorizontalLayoutGroup> _layoutGroup;
    engine::ui::Connection _allDoneListener;  // one handler on the downloader per strip
    engine::Ref<ISDownloader> _listenedDownloader;
    std::set<std::string> _shownPackages;
};

}  // namespace ISPlugins::CrossPromo
