// The promotion server's answers, the stored promotion record and picture headers on arbitrary
// bytes. A stored record that reads must write out and read back to the same text; an accepted
// answer keeps at most fifty entries and never takes the server's download mark; a picture
// header read never reports a size it does not hold.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "crosspromo/CrossPromoContainer.h"
#include "crosspromo/CrossPromoSaveData.h"
#include "crosspromo/CrossPromoServerResponse.h"
#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace cp = CrossPromotion;
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> problems;
    if (auto saved = cp::CrossPromoSaveData::Parse(text, problems)) {
        const std::string written = saved->ToJsonText();
        std::vector<std::string> again;
        auto reread = cp::CrossPromoSaveData::Parse(written, again);
        if (!reread || reread->ToJsonText() != written) std::abort();
    }

    std::string error;
    if (auto answer = cp::CrossPromoServerResponse::Parse(text, &error)) {
        if (answer->data.size() > cp::CrossPromoServerResponse::MAX_ENTRIES) std::abort();
        for (const auto& e : answer->data)
            if (e.download_success) std::abort();
        // Whatever survives the entry checks has a usable id, a known type and an allowed address.
        for (const auto& e : cp::CrossPromoContainer::AcceptedEntries(answer->data))
            if (e.package_name.empty() || (e.type != 0 && e.type != 1)) std::abort();
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }

    if (auto info = engine::ImageFile::Probe(text))
        if (info->width <= 0 || info->height <= 0) std::abort();
    return 0;
}
