#pragma once
// Keeps the promoted applications' media in the cache folder <data folder>/PromoStore: downloads
// queued entries a few at a time (one routine; a new Download merges into its queue), marks each
// entry of the saved record as soon as its file arrived, saves the record after every batch, and
// decodes cached pictures off the main thread. Every cache read, write and delete goes through
// CachePath, which accepts only the names the client makes (CreateMD5 of the address, plus ".mp4"
// for a video), and only regular files in a real folder count as cached.
//
// The cache holds at most MAX_CACHE_BYTES. The strip pins the media it shows or is about to show;
// those download first and are never dropped. Others are fetched only while the cache has room
// for them; when it overflows, the unpinned media shown longest ago go first. A cached file that
// turns out not to decode is deleted and its entry unmarked, so that it is fetched again.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/PersistentLazySingleton.h"
#include "crosspromo/CrossPromoData.h"
#include "engine/core/Routine.h"
#include "engine/core/Worker.h"
#include "engine/net/Http.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Event.h"
#include "engine/ui/Image.h"

namespace CrossPromotion {

class PromoDownloader : public PersistentLazySingleton<PromoDownloader> {
public:
    static constexpr const char* kTypeName = "ISPlugins.CrossPromo.ISDownloader";
    static constexpr const char* CACHE_FOLDER = "ISCrossPromo";
    /// Larger media are refused.
    static constexpr std::size_t MAX_MEDIUM_BYTES = 16u << 20;
    /// The most the cache folder holds.
    static constexpr std::size_t MAX_CACHE_BYTES = 64u << 20;
    /// A picture that takes longer to decode (work time, off the main thread) is refused.
    static constexpr double MAX_DECODE_SECONDS = 3;

    /// Raised each time the queue has been emptied.
    engine::ui::Event<> AllDownloadDoneCallback;
    /// Downloads started per batch.
    int maxConcurrentDownloads = 2;
    /// Entries still to download.
    std::deque<CrossPromoData> urlsToDownload;
    /// Seconds before a download that has not completed fails.
    double timeoutSeconds = 60;

    struct Request {
        CrossPromoData entry;
        std::string path;
        engine::HttpRequestId id = 0;
        bool done = false;
        bool handled = false;
        std::string error;  // empty when the file arrived and is what the entry says
    };

    /// Queues the entries (one per cache name, skipping those queued or downloading; pinned ones
    /// ahead of the others) and starts the batch routine unless it runs.
    void Download(const std::vector<CrossPromoData>& fileURLs);
    bool isDownloading() const { return _running; }
    bool IsQueuedOrDownloading(const std::string& uniqueHash) const;
    /// The last download of that name in this process failed.
    bool DownloadFailed(const std::string& uniqueHash) const { return _failedDownloads.contains(uniqueHash); }

    /// The cache names the strip shows or is about to show: fetched first, never dropped.
    void Pin(std::set<std::string> uniqueHashes) { _pinned = std::move(uniqueHashes); }
    /// A medium reached the screen: it becomes the last the cache would drop.
    void NoteShown(const std::string& uniqueHash);
    /// Bytes of the regular files in the cache folder.
    static std::size_t CacheBytes();
    /// Drops unpinned media, those shown longest ago first, until the cache fits its bound.
    void EnforceCacheBound();
    /// Deletes cached files no saved entry names (left by an older list or a cut download).
    void RemoveStrays();

    /// The picture cached under `uniqueHash`, decoded off the main thread and reduced to be drawn
    /// at fitW x fitH; `done` gets it (or null and the reason) on the main thread. A file that
    /// does not decode is deleted and its entries unmarked. Nothing (done not called) when the
    /// name is refused or the file is not cached.
    std::optional<engine::Worker::JobId> LoadPicture(
        const std::string& uniqueHash, int fitW, int fitH,
        std::function<void(std::shared_ptr<engine::Sprite>, const std::string&)> done);
    /// Loads the cached picture into `image` (off the main thread) and shows the image's object
    /// once decoded; false (logged, the image left hidden) when the file is missing or refused.
    bool SetImage(engine::ui::Image* image, const std::string& uniqueHash);
    /// A cached medium that cannot be shown as it is: deleted, and every entry naming it unmarked.
    void DiscardBroken(const std::string& uniqueHash, const std::string& reason);
    /// Removes a cached file; false when the name is refused or the file was not there.
    bool DeleteFile(const std::string& uniqueHash);

    /// 32 upper-case hex digits of the MD5 of `input` as ASCII (other characters become '?').
    static std::string CreateMD5(std::string_view input);
    /// The cache name of an entry: CreateMD5(url_asset), plus ".mp4" for a video.
    static std::string CacheName(const CrossPromoData& entry);
    static std::string CacheFolder();
    /// The cache folder is a folder of ours (absent, or a real folder, not a link); why otherwise.
    static bool CacheFolderUsable(std::string* why = nullptr);
    /// <cache folder>/<name> for a cache name; nothing for any other name.
    static std::optional<std::string> CachePath(std::string_view uniqueHash);
    /// A regular file (not a link, not a folder) under that name in a usable cache folder.
    static bool CacheFileExists(std::string_view uniqueHash);

    static bool AllRequestsDone(const std::vector<std::shared_ptr<Request>>& requests);
    static bool RequestHasError(const Request& request);
    void HandleAllRequestsWhenFinished(const std::vector<std::shared_ptr<Request>>& requests);

private:
    engine::Routine DownloadFiles();
    std::shared_ptr<Request> StartRequest(const CrossPromoData& entry);
    /// Marks the entries of one completed request (or removes what arrived if it is not right).
    void FinishRequest(Request& r);
    bool HasRoomFor(std::size_t downloads) const;
    bool _running = false;
    std::vector<std::string> _inFlight;  // cache names of the batch in progress
    std::set<std::string> _pinned;
    std::set<std::string> _failedDownloads;
};

}  // namespace CrossPromotion
