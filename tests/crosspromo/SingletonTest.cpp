// The service singleton base: made on first use under its type's full name, kept across scene
// loads, never made again once destroyed, and a second component removes itself.
#include <gtest/gtest.h>

#include "crosspromo/ISDownloader.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

namespace {

using ISPlugins::CrossPromo::ISDownloader;

// Clears the downloader's static singleton state around every test. One test destroys the
// instance, and without the reset that mark would carry over and make Instance() return null in
// the tests that need a live one.
class SingletonTest : public roost_test::EngineFixture {
protected:
    SingletonTest() { ISDownloader::ResetForTests(); }
    // Runs before the base fixture's destructor, so the engine set up by the fixture is still
    // there during the reset.
    ~SingletonTest() override { ISDownloader::ResetForTests(); }
};

TEST_F(SingletonTest, FirstUseMakesOnePersistentObjectNamedAfterTheType) {
    ISDownloader* first = ISDownloader::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject().name(), "ISPlugins.CrossPromo.ISDownloader");
    EXPECT_EQ(first->gameObject().scene(), &engine::SceneManager::persistentScene());
    EXPECT_EQ(ISDownloader::Instance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<ISDownloader>().size(), 1u);

    // A new scene and one frame give the engine the chance to drop objects of the old scene. The
    // same pointer afterwards shows the instance does not belong to it.
    engine::SceneManager::CreateScene("Next");
    Frames(1);
    EXPECT_EQ(ISDownloader::Instance(), first) << "survives a scene change";
}

TEST_F(SingletonTest, AfterDestructionInstanceIsNullWithTheWarningAndNewcomersRemoveThemselves) {
    ISDownloader* first = ISDownloader::Instance();
    engine::Destroy(&first->gameObject());
    Frames(1);
    EXPECT_TRUE(ISDownloader::IsDestroyed());
    EXPECT_EQ(ISDownloader::Instance(), nullptr);
    // Exactly one warning, from the single Instance() call above. IsDestroyed() must answer
    // without logging.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "[Singleton] Singleton was already destroyed by quiting game. Returning null"), 1);

    auto* late = engine::GameObject::Create("Late")->AddComponent<ISDownloader>();
    // The Ref is taken while the component still exists. After the frame it tests false, where the
    // raw pointer could no longer be used.
    engine::Ref<ISDownloader> lateRef = late;
    Frames(1);
    EXPECT_FALSE(lateRef) << "the component removed itself";
    EXPECT_TRUE(engine::FindGameObject("Late")) << "its object stays";
    EXPECT_EQ(ISDownloader::Instance(), nullptr);
}

TEST_F(SingletonTest, APlacedComponentBecomesTheInstanceAndASecondOneRemovesItself) {
    // Added before any call of Instance(), so the lookup finds this component instead of making a
    // persistent object.
    auto* placed = engine::GameObject::Create("Placed")->AddComponent<ISDownloader>();
    EXPECT_EQ(ISDownloader::Instance(), placed);
    EXPECT_EQ(placed->gameObject().scene(), scene) << "a placed instance is not moved out of its scene";
    engine::Ref<ISDownloader> second = engine::GameObject::Create("Second")->AddComponent<ISDownloader>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(ISDownloader::Instance(), placed);
}

}  // namespace
