/*
 * Fetches media over HTTP into files named by a hash of their address, and checks each file before
 * the saved record counts it as downloaded. Download fills the queue and DownloadFiles drains it
 * in batches: StartRequest begins each transfer, its callback fills in the shared Request, and the
 * routine waits until the whole batch is done. HandleAllRequestsWhenFinished then removes the
 * files of failed requests, marks the entries of the good ones and stores the record. The queue,
 * the in-flight names and the running flag together keep one routine at work and one transfer per
 * cache name.
 */
#include "crosspromo/ISDownloader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "crosspromo/CrossPromoGuard.h"
#include "crosspromo/ISCrossPromo.h"
#include "engine/core/Application.h"
#include "engine/core/Digest.h"
#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

namespace ISPlugins::CrossPromo {

namespace fs = std::filesystem;

namespace {

// A file that is missing or shorter than `count` gives fewer bytes, down to none, so the result's
// size has to be checked before indexing into it.
std::string FirstBytes(const std::string& path, size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

// Whether the file that arrived is the medium the entry promises; the reason otherwise.
std::string CheckMedium(const ISDownloader::Request& r, const std::string& contentType) {
    if (r.entry.type == CrossPromoData::TYPE_VIDEO) {
        if (contentType != "video/mp4") return fmt::format("unexpected content type \"{}\" for a video", contentType);
        // An MP4 file opens with a box of four size bytes followed by its type, so "ftyp" stands
        // at bytes 4 to 7. The size test comes first because substr throws when its start lies
        // past the end.
        const std::string head = FirstBytes(r.path, 12);
        if (head.size() < 12 || head.substr(4, 4) != "ftyp") return "the file is not an MP4 video";
        return {};
    }
    if (contentType != "image/png" && contentType != "image/jpeg")
        return fmt::format("unexpected content type \"{}\" for a picture", contentType);
    // Enough of the file for a JPEG's markers up to its frame header.
    const auto info = engine::ImageFile::Probe(FirstBytes(r.path, 65536));
    if (!info) return "the file is neither a PNG nor a JPEG picture";
    if (info->width > engine::ImageFile::kMaxSide || info->height > engine::ImageFile::kMaxSide)
        return fmt::format("the picture is {}x{}, larger than {}x{}", info->width, info->height, engine::ImageFile::kMaxSide,
                           engine::ImageFile::kMaxSide);
    return {};
}

}  // namespace

std::string ISDownloader::CreateMD5(std::string_view input) {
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
        // The lead byte tells how many continuation bytes to swallow. For "é" (C3 A9), C3 gives 1
        // and A9 is skipped, leaving a single '?'. A sequence cut short stops at the first byte
        // that is not a continuation, so the character after it is kept.
        const size_t extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        for (size_t k = 0; k < extra && i + 1 < input.size() && (static_cast<unsigned char>(input[i + 1]) & 0xC0) == 0x80; ++k)
            ++i;
    }
    const auto digest = engine::Digest::Md5(ascii);
    return engine::Digest::Hex(digest.data(), digest.size(), true);
}

std::string ISDownloader::CacheName(const CrossPromoData& entry) {
    return CreateMD5(entry.url_asset) + (entry.type > 0 ? ".mp4" : "");
}

std::string ISDownloader::CacheFolder() {
    return (fs::path(engine::Application::persistentDataPath()) / CACHE_FOLDER).string();
}

std::optional<std::string> ISDownloader::CachePath(std::string_view uniqueHash) {
    if (!CrossPromoGuard::IsCacheName(uniqueHash)) return std::nullopt;
    return (fs::path(CacheFolder()) / std::string(uniqueHash)).string();
}

bool ISDownloader::CacheFileExists(std::string_view uniqueHash) {
    const auto path = CachePath(uniqueHash);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

void ISDownloader::Download(const std::vector<CrossPromoData>& fileURLs) {
    for (const auto& entry : fileURLs) {
        if (!CrossPromoGuard::IsCacheName(entry.unique_hash)) {
            engine::Log::Warning(fmt::format("[ISDownloader] Refused cache name \"{}\"",
                                             CrossPromoGuard::ForLog(entry.unique_hash, 100)));
            continue;
        }
        const auto same = [&](const std::string& name) { return name == entry.unique_hash; };
        // Entries already queued from this same call are found here too, so a list naming one
        // medium twice downloads it once.
        if (std::any_of(_inFlight.begin(), _inFlight.end(), same) ||
            std::any_of(urlsToDownload.begin(), urlsToDownload.end(),
                        [&](const CrossPromoData& q) { return q.unique_hash == entry.unique_hash; }))
            continue;
        urlsToDownload.push_back(entry);
    }
    // A running routine looks at the queue again after each batch and picks up the new entries
    // itself; a second one would share _inFlight with it and clear it too early.
    if (!_running && !urlsToDownload.empty()) StartCoroutine(DownloadFiles());
}

std::shared_ptr<ISDownloader::Request> ISDownloader::StartRequest(const CrossPromoData& entry) {
    auto r = std::make_shared<Request>();
    r->entry = entry;
    r->path = CachePath(entry.unique_hash).value_or("");
    engine::Log::Info("Save Path " + r->path);
    std::string why;
    // A refused entry comes back already done with its error set, so it joins the batch like any
    // other and does not hold up the wait.
    if (r->path.empty() || !CrossPromoGuard::IsAllowedAddress(entry.url_asset, &why)) {
        r->error = r->path.empty() ? "refused cache name" : "refused address: " + why;
        r->done = true;
        return r;
    }
    std::error_code ec;
    fs::create_directories(CacheFolder(), ec);
    engine::HttpRequest request{entry.url_asset};
    request.toFile = r->path;  // written beside it and moved into place only when complete
    request.timeoutSeconds = timeoutSeconds;
    request.maxBytes = MAX_MEDIUM_BYTES;
    // The callback holds only a weak reference: once the batch has been dropped, a late answer
    // finds nothing and returns.
    std::weak_ptr<Request> weak = r;
    r->id = engine::Http::Get(request, [weak](const engine::HttpResponse& response) {
        auto req = weak.lock();
        if (!req) return;
        if (response.isNetworkError()) req->error = response.error;
        else if (!response.succeeded()) req->error = fmt::format("HTTP {}", response.status);
        else req->error = CheckMedium(*req, response.contentType);
        // Set last, because the waiting routine takes done to mean that error is final.
        req->done = true;
    });
    return r;
}

engine::Routine ISDownloader::DownloadFiles() {
    _running = true;
    struct Running {
        ISDownloader* self;
        std::vector<std::shared_ptr<Request>> batch;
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
        // At least one per batch: a count of 0 would take nothing from the queue and the outer
        // loop would never end. With 5 entries and a limit of 2 the batches are 2, 2 and 1, each
        // starting only when the previous one has finished entirely.
        const int count = std::max(1, maxConcurrentDownloads);
        for (int i = 0; i < count && !urlsToDownload.empty(); ++i) {
            CrossPromoData entry = std::move(urlsToDownload.front());
            urlsToDownload.pop_front();
            _inFlight.push_back(entry.unique_hash);
            running.batch.push_back(StartRequest(entry));
        }
        // A plain pointer in the predicate (see ServerCommunication): the batch lives in this frame.
        const auto* batch = &running.batch;
        co_await engine::WaitUntil([batch] { return AllRequestsDone(*batch); });
        // Cleared before the results are handled, so a listener of AllDownloadDoneCallback can
        // queue the same name again; _running is still set then, and the outer loop picks the
        // entry up.
        _inFlight.clear();
        HandleAllRequestsWhenFinished(running.batch);
    }
}

bool ISDownloader::AllRequestsDone(const std::vector<std::shared_ptr<Request>>& requests) {
    return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->done; });
}

bool ISDownloader::RequestHasError(const Request& request) { return !request.error.empty(); }

void ISDownloader::HandleAllRequestsWhenFinished(const std::vector<std::shared_ptr<Request>>& requests) {
    ISCrossPromo* promo = ISCrossPromo::Instance();
    for (const auto& r : requests) {
        if (!r->path.empty()) engine::ImageFile::Forget(r->path);  // a new file: decode it afresh
        if (RequestHasError(*r)) {
            engine::Log::Warning(r->entry.url_asset + " | " + r->error);
            // What arrived is not what the entry promised: it must not be shown.
            std::error_code ec;
            if (!r->path.empty()) fs::remove(r->path, ec);
            continue;
        }
        if (!promo) continue;
        // Several saved entries may share one file, so the search goes on after a match. Both
        // address and hash must agree, which leaves out an entry whose medium changed during the
        // download.
        for (auto& [id, saved] : promo->SavePromoData.DicCrossPromo) {
            if (saved.url_asset != r->entry.url_asset || saved.unique_hash != r->entry.unique_hash) continue;
            engine::Log::Info("Check By Url Success " + r->entry.url_asset + " " + id);
            saved.download_success = true;
        }
    }
    engine::Log::Info(fmt::format("All Download Finish, remaining {}", urlsToDownload.size()));
    // Raised even when some downloads failed, and before the save, so whatever listeners change in
    // the record during the call is stored with it.
    if (urlsToDownload.empty()) AllDownloadDoneCallback.Invoke();
    if (promo) promo->SaveData(nullptr);
}

bool ISDownloader::SetImage(engine::ui::Image* image, const std::string& uniqueHash) {
    engine::Log::Info("[ISDownloader] Start loading image.");
    if (!image) return false;
    const auto path = CachePath(uniqueHash);
    if (!path) {
        engine::Log::Error(fmt::format("[ISDownloader] Refused cache name \"{}\"", CrossPromoGuard::ForLog(uniqueHash, 100)));
        return false;
    }
    std::string error;
    auto sprite = engine::ImageFile::Load(*path, &error);
    if (!sprite) {
        engine::Log::Error("[ISDownloader] " + error);
        return false;
    }
    image->sprite = std::move(sprite);
    image->gameObject().SetActive(true);
    return true;
}

bool ISDownloader::DeleteFile(const std::string& uniqueHash) {
    const auto path = CachePath(uniqueHash);
    if (!path) {
        engine::Log::Warning(fmt::format("[ISDownloader] Refused to delete \"{}\"", CrossPromoGuard::ForLog(uniqueHash, 100)));
        return false;
    }
    // Done before the file is looked for, so a decoded picture is let go even when its file has
    // already gone.
    engine::ImageFile::Forget(*path);
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) {
        engine::Log::Info("NOT FOUND FILE " + uniqueHash);
        return false;
    }
    if (!fs::remove(*path, ec) || ec) {
        engine::Log::Error(fmt::format("[ISDownloader] {} could not be deleted: {}", *path, ec.message()));
        return false;
    }
    return true;
}

}  // namespace ISPlugins::CrossPromo
