#pragma once
// Keeps the promoted applications' media in the cache folder <data folder>/ISCrossPromo: downloads
// queued entries a few at a time (one routine; a new Download merges into its queue), marks the
// entries of the saved record whose file arrived, saves the record after every batch, and loads
// cached pictures into images. Every cache read, write and delete goes through CachePath, which
// accepts only the names the client makes (CreateMD5 of the address, plus ".mp4" for a video).
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PersistentLazySingleton.h"
#include "crosspromo/CrossPromoData.h"
#include "engine/core/Routine.h"
#include "engine/net/Http.h"
#include "engine/ui/Event.h"
#include "engine/ui/Image.h"

namespace ISPlugins::CrossPromo {

class ISDownloader : public PersistentLazySingleton<ISDownloader> {
public:
    static constexpr const char* kTypeName = "ISPlugins.CrossPromo.ISDownloader";
    static constexpr const char* CACHE_FOLDER = "ISCrossPromo";
    /// Larger media are refused.
    static constexpr std::size_t MAX_MEDIUM_BYTES = 16u << 20;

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
        std::string error;  // empty when the file arrived and is what the entry says
    };

    /// Queues the entries (one per cache name, skipping those queued or downloading) and starts
    /// the batch routine unless it runs.
    void Download(const std::vector<CrossPromoData>& fileURLs);
    bool isDownloading() const { return _running; }

    /// Loads the cached picture into `image` and shows the image's object; false (logged, the
    /// image left hidden) when the file is missing or not a picture we accept.
    bool SetImage(engine::ui::Image* image, const std::string& uniqueHash);
    /// Removes a cached file; false when the name is refused or the file was not there.
    bool DeleteFile(const std::string& uniqueHash);

    /// 32 upper-case hex digits of the MD5 of `input` as ASCII (other characters become '?').
    static std::string CreateMD5(std::string_view input);
    /// The cache name of an entry: CreateMD5(url_asset), plus ".mp4" for a video.
    static std::string CacheName(const CrossPromoData& entry);
    static std::string CacheFolder();
    /// <cache folder>/<name> for a cache name; nothing for any other name.
    static std::optional<std::string> CachePath(std::string_view uniqueHash);
    static bool CacheFileExists(std::string_view uniqueHash);

    static bool AllRequestsDone(const std::vector<std::shared_ptr<Request>>& requests);
    static bool RequestHasError(const Request& request);
    void HandleAllRequestsWhenFinished(const std::vector<std::shared_ptr<Request>>& requests);

private:
    engine::Routine DownloadFiles();
    std::shared_ptr<Request> StartRequest(const CrossPromoData& entry);
    bool _running = false;
    std::vector<std::string> _inFlight;  // cache names of the batch in progress
};

}  // namespace ISPlugins::CrossPromo
