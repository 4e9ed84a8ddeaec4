/*
 * Downloads the promotion media, checks what arrived, and keeps the cache folder within its size.
 * Download fills urlsToDownload and starts DownloadFiles unless it runs; that routine takes the
 * queue in batches, StartRequest sends each entry, and FinishRequest marks the matching saved
 * entries or removes a file that failed. The queue, the names in flight, the pinned names and the
 * record in PromoStore are shared by these steps and decide what is fetched first and what may be
 * dropped. Names become paths through CachePath, which refuses anything but a cache name.
 */
#include "crosspromo/PromoDownloader.h"

#include <algorithm>
#include <map>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "crosspromo/CrossPromoGuard.h"
#include "crosspromo/PromoStore.h"
#include "engine/core/Application.h"
#include "engine/core/Digest.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/ImageFile.h"
#include "engine/ui/RectTransform.h"

namespace CrossPromotion {

namespace fs = std::filesystem;

namespace {

// Returns what the file has when it is shorter than asked: 5 bytes for a 5-byte file and a count
// of 12. A file that cannot be opened gives an empty string, as gcount is then 0.
std::string FirstBytes(const std::string& path, size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

// Whether the file that arrived is the medium the entry promises; the reason otherwise.
std::string CheckMedium(const PromoDownloader::Request& r, const std::string& contentType) {
    if (r.entry.type == CrossPromoData::TYPE_VIDEO) {
        if (contentType != "video/mp4") return fmt::format("unexpected content type \"{}\" for a video", contentType);
        const std::string head = FirstBytes(r.path, 12);
        // An MP4 file normally opens with a box whose four-byte length comes before its type, so
        // the type is looked for at offset 4.
        if (head.size() < 12 || head.substr(4, 4) != "ftyp") return "the file is not an MP4 video";
        return {};
    }
    if (contentType != "image/png" && contentType != "image/jpeg")
        return fmt::format("unexpected content type \"{}\" for a picture", contentType);
    // Enough of the file for a JPEG's markers up to its frame header.
    const auto info = engine::ImageFile::Probe(FirstBytes(r.path, 65536));
    if (!info) return "the file is neither a PNG nor a JPEG picture";
    // One side over the limit is enough to refuse; a side equal to kMaxSide passes. Only the first
    // bytes have been read so far, so an oversized picture is turned away before it is decoded.
    if (info->width > engine::ImageFile::kMaxSide || info->height > engine::ImageFile::kMaxSide)
        return fmt::format("the picture is {}x{}, larger than {}x{}", info->width, info->height, engine::ImageFile::kMaxSide,
                           engine::ImageFile::kMaxSide);
    return {};
}

}  // namespace

std::string PromoDownloader::CreateMD5(std::string_view input) {
    // As ASCII: each character outside it, however many bytes its UTF-8 form takes, becomes '?'.
    std::string ascii;
    ascii.reserve(input.size());
    for (size_t i = 0; i < input.size(); ++i) {
        const auto c = static_cast<unsigned char>(input[i]);
        if (c < 0x80) {
            ascii.push_back(static_cast<char>(c));
            continue;
        }
        ascii.push_back('?');
        // The lead byte tells how many continuation bytes belong to the character: C3 A9 has one,
        // so "a", C3 A9, "b" becomes "a?b". A stray continuation byte has none and gives a '?' of
        // its own.
        const size_t extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // Stops at the first byte that is not a continuation, so a cut-off character does not
        // swallow its neighbour: E2 followed by "A" gives "?A".
        for (size_t k = 0; k < extra && i + 1 < input.size() && (static_cast<unsigned char>(input[i + 1]) & 0xC0) == 0x80; ++k)
            ++i;
    }
    const auto digest = engine::Digest::Md5(ascii);
    return engine::Digest::Hex(digest.data(), digest.size(), true);
}

// The name depends on the address and the kind alone, so applications that share an address share
// one file. This is why the loops over the saved record go on after a first match.
std::string PromoDownloader::CacheName(const CrossPromoData& entry) {
    return CreateMD5(entry.url_asset) + (entry.type > 0 ? ".mp4" : "");
}

std::string PromoDownloader::CacheFolder() {
    return (fs::path(engine::Application::persistentDataPath()) / CACHE_FOLDER).string();
}

// A missing folder counts as usable, because StartRequest creates it. The status is taken without
// following links, so a link to a folder is refused as well.
bool PromoDownloader::CacheFolderUsable(std::string* why) {
    std::error_code ec;
    const auto status = fs::symlink_status(CacheFolder(), ec);
    if (ec || status.type() == fs::file_type::not_found || status.type() == fs::file_type::directory) return true;
    if (why) *why = CacheFolder() + " is not a folder (a link or a file stands there)";
    return false;
}

std::optional<std::string> PromoDownloader::CachePath(std::string_view uniqueHash) {
    if (!CrossPromoGuard::IsCacheName(uniqueHash)) return std::nullopt;
    return (fs::path(CacheFolder()) / std::string(uniqueHash)).string();
}

bool PromoDownloader::CacheFileExists(std::string_view uniqueHash) {
    const auto path = CachePath(uniqueHash);
    if (!path || !CacheFolderUsable()) return false;
    std::error_code ec;
    // The link itself is examined, so a link under a cache name is not a cached file even when it
    // points at one.
    return fs::symlink_status(*path, ec).type() == fs::file_type::regular;
}

// Both places are searched because an entry leaves the queue when its request starts.
bool PromoDownloader::IsQueuedOrDownloading(const std::string& uniqueHash) const {
    return std::find(_inFlight.begin(), _inFlight.end(), uniqueHash) != _inFlight.end() ||
           std::any_of(urlsToDownload.begin(), urlsToDownload.end(),
                       [&](const CrossPromoData& q) { return q.unique_hash == uniqueHash; });
}

void PromoDownloader::Download(const std::vector<CrossPromoData>& fileURLs) {
    for (const auto& entry : fileURLs) {
        if (!CrossPromoGuard::IsCacheName(entry.unique_hash)) {
            engine::Log::Warning(fmt::format("[ISDownloader] Refused cache name \"{}\"",
                                             CrossPromoGuard::ForLog(entry.unique_hash, 100)));
            continue;
        }
        // This also drops duplicates within one list, as the first of them is in the queue by now.
        if (IsQueuedOrDownloading(entry.unique_hash)) continue;
        _failedDownloads.erase(entry.unique_hash);
        if (_pinned.contains(entry.unique_hash)) {
            // What the strip needs goes ahead of what it may need later.
            const auto firstUnpinned = std::find_if(urlsToDownload.begin(), urlsToDownload.end(),
                                                    [&](const CrossPromoData& q) { return !_pinned.contains(q.unique_hash); });
            // Pinned entries keep their own order at the front: with P1 pinned, a queue of P1, U1,
            // U2 that receives a pinned P2 becomes P1, P2, U1, U2.
            urlsToDownload.insert(firstUnpinned, entry);
        } else {
            urlsToDownload.push_back(entry);
        }
    }
    // A routine already running needs no second start: its loop looks at the queue again after
    // each batch.
    if (!_running && !urlsToDownload.empty()) StartCoroutine(DownloadFiles());
}

// Counts the regular files directly in the folder, whatever their names, so partial downloads
// weigh in too. A file whose size cannot be read adds nothing, and a missing folder gives 0.
std::size_t PromoDownloader::CacheBytes() {
    std::size_t total = 0;
    std::error_code ec;
    if (!CacheFolderUsable()) return 0;
    for (const auto& f : fs::directory_iterator(CacheFolder(), ec)) {
        std::error_code fileEc;
        if (f.symlink_status(fileEc).type() != fs::file_type::regular) continue;
        const auto size = f.file_size(fileEc);
        if (!fileEc) total += static_cast<std::size_t>(size);
    }
    return total;
}

bool PromoDownloader::HasRoomFor(std::size_t downloads) const {
    // Sizes are unknown beforehand, so each download is reckoned at the largest size allowed. With
    // space left for two and a half such media, two downloads fit and three do not.
    return CacheBytes() + downloads * MAX_MEDIUM_BYTES <= MAX_CACHE_BYTES;
}

std::shared_ptr<PromoDownloader::Request> PromoDownloader::StartRequest(const CrossPromoData& entry) {
    auto r = std::make_shared<Request>();
    r->entry = entry;
    r->path = CachePath(entry.unique_hash).value_or("");
    engine::Log::Info("Save Path " + r->path);
    std::string why;
    // The checks run in this order and stop at the first that fails, so why holds that one's
    // reason. A refused request comes back already done with its error set, and the batch then
    // treats it as any other failure.
    if (r->path.empty() || !CrossPromoGuard::IsAllowedAddress(entry.url_asset, &why) || !CacheFolderUsable(&why)) {
        r->error = r->path.empty() ? "refused cache name" : "refused: " + why;
        r->done = true;
        return r;
    }
    std::error_code ec;
    fs::create_directories(CacheFolder(), ec);
    engine::HttpRequest request{entry.url_asset};
    request.toFile = r->path;  // written beside it and moved into place only when complete
    request.timeoutSeconds = timeoutSeconds;
    request.maxBytes = MAX_MEDIUM_BYTES;
    // Every hop of a redirect keeps to the addresses a medium may come from.
    request.allowAddress = [](const std::string& url, std::string* reason) {
        return CrossPromoGuard::IsAllowedAddress(url, reason);
    };
    // The batch owns the request and the callback only observes it, so an answer that arrives
    // after the batch has been dropped is ignored.
    std::weak_ptr<Request> weak = r;
    engine::Ref<PromoDownloader> self = this;
    r->id = engine::Http::Get(request, [weak, self](const engine::HttpResponse& response) {
        auto req = weak.lock();
        if (!req) return;
        if (response.isNetworkError()) req->error = response.error;
        else if (!response.succeeded()) req->error = fmt::format("HTTP {}", response.status);
        else req->error = CheckMedium(*req, response.contentType);
        req->done = true;
        // Handled on arrival, without waiting for the slower requests of the batch.
        if (auto* downloader = self.get()) downloader->FinishRequest(*req);
    });
    return r;
}

engine::Routine PromoDownloader::DownloadFiles() {
    _running = true;
    struct Running {
        PromoDownloader* self;
        std::vector<std::shared_ptr<Request>> batch;
        // Runs at the normal end as well, where no request is pending and only the state is reset.
        // Without that reset Download would take the routine for running and never start another.
        ~Running() {
            // Ended early (the downloader destroyed): nothing may call back into it.
            for (auto& r : batch)
                if (!r->done && r->id) engine::Http::Cancel(r->id);
            self->_running = false;
            self->_inFlight.clear();
        }
    } running{this, {}};
    while (!urlsToDownload.empty()) {
        running.batch.clear();
        _inFlight.clear();
        // At least one, since with a count of 0 the inner loop would take nothing and the outer
        // one would never empty the queue.
        const int count = std::max(1, maxConcurrentDownloads);
        while (static_cast<int>(running.batch.size()) < count && !urlsToDownload.empty()) {
            CrossPromoData entry = std::move(urlsToDownload.front());
            urlsToDownload.pop_front();
            // Media the strip does not need wait until the cache has room for them.
            if (!_pinned.contains(entry.unique_hash) && !HasRoomFor(running.batch.size() + 1)) {
                // The check above counts the requests already in this batch, whose files may not
                // be on disk yet. A skipped entry leaves the queue without being noted as failed,
                // and must be handed to Download again to be fetched.
                engine::Log::Info(fmt::format("[ISDownloader] {} not fetched now: the cache is full", entry.url_asset));
                continue;
            }
            _inFlight.push_back(entry.unique_hash);
            running.batch.push_back(StartRequest(entry));
        }
        // A plain pointer in the predicate (see ServerCommunication): the batch lives in this frame.
        const auto* batch = &running.batch;
        co_await engine::WaitUntil([batch] { return AllRequestsDone(*batch); });
        // Emptied before the batch is wrapped up, so a listener of AllDownloadDoneCallback can
        // queue one of these names again; the loop then picks it up.
        _inFlight.clear();
        HandleAllRequestsWhenFinished(running.batch);
    }
}

// An empty batch counts as done, which is what happens when all its entries were skipped for lack
// of room.
bool PromoDownloader::AllRequestsDone(const std::vector<std::shared_ptr<Request>>& requests) {
    return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->done; });
}

bool PromoDownloader::RequestHasError(const Request& request) { return !request.error.empty(); }

void PromoDownloader::FinishRequest(Request& r) {
    // A request that was answered comes here twice, from its response and again at the end of the
    // batch; the second call must change nothing.
    if (r.handled) return;
    r.handled = true;
    if (!r.path.empty()) engine::ImageFile::Forget(r.path);  // a new file: decode it afresh
    if (RequestHasError(r)) {
        engine::Log::Warning(r.entry.url_asset + " | " + r.error);
        _failedDownloads.insert(r.entry.unique_hash);
        // What arrived is not what the entry promised: it must not be shown.
        std::error_code ec;
        if (!r.path.empty() && fs::symlink_status(r.path, ec).type() == fs::file_type::regular) fs::remove(r.path, ec);
        return;
    }
    PromoStore* promo = PromoStore::Instance();
    if (!promo) return;
    // Marked at once, so that its tile can show while the rest of the batch still comes.
    for (auto& [id, saved] : promo->SavePromoData.DicCrossPromo) {
        // Both address and name must still match, so an entry whose medium was changed in the
        // record during the download is not marked by the old file.
        if (saved.url_asset != r.entry.url_asset || saved.unique_hash != r.entry.unique_hash) continue;
        engine::Log::Info("Check By Url Success " + r.entry.url_asset + " " + id);
        saved.download_success = true;
    }
    // The cache has just grown by this file, so the bound is checked after each arrival and not
    // once per batch.
    EnforceCacheBound();
}

void PromoDownloader::HandleAllRequestsWhenFinished(const std::vector<std::shared_ptr<Request>>& requests) {
    // Refused requests never had a response and get their handling here; the answered ones return
    // at once.
    for (const auto& r : requests) FinishRequest(*r);
    engine::Log::Info(fmt::format("All Download Finish, remaining {}", urlsToDownload.size()));
    // Invoked before the save, so what a listener changes in the record is written along with the
    // new marks.
    if (urlsToDownload.empty()) AllDownloadDoneCallback.Invoke();
    if (PromoStore* promo = PromoStore::Instance()) promo->SaveData(nullptr);
}

void PromoDownloader::NoteShown(const std::string& uniqueHash) {
    PromoStore* promo = PromoStore::Instance();
    if (!promo || !CrossPromoGuard::IsCacheName(uniqueHash)) return;
    auto& order = promo->SavePromoData.ShownOrder;
    // Removed and added again, so a name stands once and at the end: with A, B, C in the order,
    // showing A gives B, C, A.
    std::erase(order, uniqueHash);
    order.push_back(uniqueHash);
    promo->SaveData(nullptr);
}

// Drops files until the total is within the bound. Pinned, queued and downloading media are passed
// over, so the cache can stay above the bound when nothing else is left to drop.
void PromoDownloader::EnforceCacheBound() {
    std::size_t total = CacheBytes();
    if (total <= MAX_CACHE_BYTES) return;
    PromoStore* promo = PromoStore::Instance();
    if (!promo) return;
    auto& saved = promo->SavePromoData.DicCrossPromo;
    auto& order = promo->SavePromoData.ShownOrder;
    // Never shown first (in name order), then the order of the last showings.
    std::vector<std::string> victims;
    for (const auto& [id, e] : saved)
        if (std::find(order.begin(), order.end(), e.unique_hash) == order.end()) victims.push_back(e.unique_hash);
    std::sort(victims.begin(), victims.end());
    // With A, B and C saved and an order of B, A, the candidates are C, B, A. A name shared by two
    // entries may stand here twice; the second time its file is gone and it is passed over.
    victims.insert(victims.end(), order.begin(), order.end());
    for (const auto& name : victims) {
        if (total <= MAX_CACHE_BYTES) break;
        if (_pinned.contains(name) || IsQueuedOrDownloading(name) || !CacheFileExists(name)) continue;
        std::error_code ec;
        const auto size = fs::file_size(*CachePath(name), ec);
        if (!DeleteFile(name)) continue;
        // The sizes are unsigned, so the subtraction is capped at the total to keep it from
        // wrapping. A size that could not be read takes nothing off, and the loop may then drop
        // one file more.
        total -= ec ? 0 : std::min<std::size_t>(total, static_cast<std::size_t>(size));
        for (auto& [id, e] : saved)
            if (e.unique_hash == name) e.download_success = false;
        engine::Log::Info(fmt::format("[ISDownloader] {} dropped from the cache to keep it under {} bytes", name,
                                      MAX_CACHE_BYTES));
    }
    // Names whose files had vanished earlier leave the order too, along with those dropped above.
    std::erase_if(order, [&](const std::string& name) { return !CacheFileExists(name); });
    promo->SaveData(nullptr);
}

// The saved record must be loaded before this runs: finished files are known by it alone, and with
// an empty record all of them would count as strays.
void PromoDownloader::RemoveStrays() {
    PromoStore* promo = PromoStore::Instance();
    if (!promo || !CacheFolderUsable()) return;
    std::set<std::string> known;
    for (const auto& [id, e] : promo->SavePromoData.DicCrossPromo) known.insert(e.unique_hash);
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(CacheFolder(), ec)) {
        const std::string name = f.path().filename().string();
        const bool part = name.size() > 5 && name.ends_with(".part");
        // A partial file is judged by the name it was meant to get: "<name>.part" gives "<name>".
        const std::string base = part ? name.substr(0, name.size() - 5) : name;
        if (!CrossPromoGuard::IsCacheName(base)) continue;  // not ours: left alone
        // The two kinds have different reasons to stay: a partial file while its download is
        // queued or running, a finished one while the saved record names it.
        if (part ? IsQueuedOrDownloading(base) : known.contains(base)) continue;
        std::error_code rm;
        fs::remove(f.path(), rm);  // a link goes, never what it points at
    }
    // Changes the record in memory only; the next SaveData writes it.
    std::erase_if(promo->SavePromoData.ShownOrder, [&](const std::string& n) { return !known.contains(n); });
}

// An empty result means no job was started and done will not be called, so the caller has to
// handle that case itself.
std::optional<engine::Worker::JobId> PromoDownloader::LoadPicture(
    const std::string& uniqueHash, int fitW, int fitH,
    std::function<void(std::shared_ptr<engine::Sprite>, const std::string&)> done) {
    const auto path = CachePath(uniqueHash);
    if (!path) {
        engine::Log::Error(fmt::format("[ISDownloader] Refused cache name \"{}\"", CrossPromoGuard::ForLog(uniqueHash, 100)));
        return std::nullopt;
    }
    if (!CacheFileExists(uniqueHash)) {
        engine::Log::Error(fmt::format("[ISDownloader] {} is not a cached file", *path));
        return std::nullopt;
    }
    engine::PictureDecoder::Options options;
    options.fitWidth = fitW;
    options.fitHeight = fitH;
    options.maxSide = engine::ImageFile::kMaxSide;
    options.maxSeconds = MAX_DECODE_SECONDS;
    engine::Ref<PromoDownloader> self = this;
    return engine::ImageFile::LoadAsync(
        *path, options, [self, uniqueHash, done = std::move(done)](std::shared_ptr<engine::Sprite> sprite, const std::string& error) {
            // The broken file is discarded before done runs, so the caller already finds the
            // download mark cleared.
            if (!sprite)
                if (auto* downloader = self.get()) downloader->DiscardBroken(uniqueHash, error);
            if (done) done(std::move(sprite), error);
        });
}

// True means that loading has begun, not that a picture is shown. When decoding fails later, the
// image keeps its sprite and its object is not activated.
bool PromoDownloader::SetImage(engine::ui::Image* image, const std::string& uniqueHash) {
    engine::Log::Info("[ISDownloader] Start loading image.");
    if (!image) return false;
    engine::Ref<engine::ui::Image> target = image;
    const auto rect = image->gameObject().GetComponent<engine::ui::RectTransform>();
    // The longer side serves for both directions: a rect of 300 x 120 asks for a fit of 300 x 300.
    // Without a rect the fit is 0.
    const int fit = rect ? static_cast<int>(std::max(rect->size().x, rect->size().y)) : 0;
    return LoadPicture(uniqueHash, fit, fit, [target](std::shared_ptr<engine::Sprite> sprite, const std::string&) {
               auto* img = target.get();
               if (!img || !sprite) return;
               img->sprite = std::move(sprite);
               img->gameObject().SetActive(true);
           }).has_value();
}

// No download is started here. The entries lose their mark and the record is saved, which leaves
// the new fetch to whoever next queues them.
void PromoDownloader::DiscardBroken(const std::string& uniqueHash, const std::string& reason) {
    engine::Log::Error(fmt::format("[ISDownloader] {}: the cached file is deleted and fetched again", reason));
    DeleteFile(uniqueHash);
    PromoStore* promo = PromoStore::Instance();
    if (!promo) return;
    for (auto& [id, e] : promo->SavePromoData.DicCrossPromo)
        if (e.unique_hash == uniqueHash) e.download_success = false;
    std::erase(promo->SavePromoData.ShownOrder, uniqueHash);
    promo->SaveData(nullptr);
}

bool PromoDownloader::DeleteFile(const std::string& uniqueHash) {
    const auto path = CachePath(uniqueHash);
    if (!path) {
        engine::Log::Warning(fmt::format("[ISDownloader] Refused to delete \"{}\"", CrossPromoGuard::ForLog(uniqueHash, 100)));
        return false;
    }
    // The decoded picture is forgotten before the file is looked at, so it does not linger when
    // the file is already missing.
    engine::ImageFile::Forget(*path);
    std::error_code ec;
    const auto type = fs::symlink_status(*path, ec).type();
    if (type == fs::file_type::not_found || ec) {
        engine::Log::Info("NOT FOUND FILE " + uniqueHash);
        return false;
    }
    // A link is removed itself; a folder planted under the name stays (remove takes empty ones only).
    if (!fs::remove(*path, ec) || ec) {
        engine::Log::Error(fmt::format("[ISDownloader] {} could not be deleted: {}", *path, ec.message()));
        return false;
    }
    // Removing a link gives false, since no cached file was there; EnforceCacheBound relies on
    // true to mean that space was freed.
    return type == fs::file_type::regular;
}

}  // namespace CrossPromotion
