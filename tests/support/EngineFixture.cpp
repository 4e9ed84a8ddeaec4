#include "support/EngineFixture.h"

#include "engine/Resources.h"
#include "engine/Screen.h"

namespace roost_test {

EngineFixture::EngineFixture() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Audio::SetBackend(nullptr);
    engine::Resources::SetRoot(ROOST_ASSETS_DIR);
    engine::Screen::SetSize(1080, 1920);
    runtime = std::make_unique<engine::Runtime>();
    scene = &engine::SceneManager::CreateScene("Test");
}

EngineFixture::~EngineFixture() { runtime.reset(); }

}  // namespace roost_test
