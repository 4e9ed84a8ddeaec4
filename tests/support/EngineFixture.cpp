#include "support/EngineFixture.h"

#include <filesystem>
#include <stdlib.h>

#include "engine/Application.h"
#include "engine/Http.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/Screen.h"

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
