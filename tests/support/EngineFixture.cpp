#include "support/EngineFixture.h"

#include <filesystem>
#include <stdlib.h>

#include "crosspromo/PromoStore.h"
#include "crosspromo/PromoDownloader.h"
#include "crosspromo/ServerCommunication.h"
#include "engine/core/Application.h"
#include "engine/net/Http.h"
#include "engine/storage/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/render/Screen.h"

namespace roost_test {

EngineFixture::EngineFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "roost-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) dataDir = pattern;
    engine::Preferences::Close();
    engine::Application::SetPersistentDataPath(dataDir);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Audio::SetBackend(nullptr);
    engine::Resources::SetRoot(ROOST_ASSETS_DIR);
    engine::Screen::SetSize(1080, 1920);
    // Each test is a new process for the services that make themselves on first use.
    CrossPromotion::ServerCommunication::ResetForTests();
    CrossPromotion::PromoDownloader::ResetForTests();
    CrossPromotion::PromoStore::ResetForTests();
    runtime = std::make_unique<engine::Runtime>();
    scene = &engine::SceneManager::CreateScene("Test");
}

EngineFixture::~EngineFixture() {
    runtime.reset();
    // Requests of this test must not call back into the next one.
    engine::Http::SetTransport(nullptr);
    engine::Preferences::Close();
    std::error_code ec;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
}

}  // namespace roost_test
