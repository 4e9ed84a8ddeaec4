// The service singleton base: made on first use under its type's full name, kept across scene
// loads, never made again once destroyed, and a second component removes itself.
#include <gtest/gtest.h>

#include "crosspromo/PromoDownloader.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

namespace {

using CrossPromotion::PromoDownloader;

class SingletonTest : public roost_test::EngineFixture {
protected:
    // The instance and the mark that it was destroyed belong to the type and outlive a test.
    // Resetting on both sides keeps a destroyed mark from making Instance() return null in the
    // next test, whichever fixture that uses.
    SingletonTest() { PromoDownloader::ResetForTests(); }
    ~SingletonTest() override { PromoDownloader::ResetForTests(); }
};

TEST_F(SingletonTest, FirstUseMakesOnePersistentObjectNamedAfterTheType) {
    PromoDownloader* first = PromoDownloader::Instance();
    ASSERT_TRUE(first);
    // The expected name is not the C++ name CrossPromotion::PromoDownloader, so renaming the class
    // or its namespace must leave this text as it is.
    EXPECT_EQ(first->gameObject().name(), "ISPlugins.CrossPromo.ISDownloader");
    EXPECT_EQ(first->gameObject().scene(), &engine::SceneManager::persistentScene());
    EXPECT_EQ(PromoDownloader::Instance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<PromoDownloader>().size(), 1u);

    engine::SceneManager::CreateScene("Next");
    Frames(1);
    EXPECT_EQ(PromoDownloader::Instance(), first) << "survives a scene change";
}

TEST_F(SingletonTest, AfterDestructionInstanceIsNullWithTheWarningAndNewcomersRemoveThemselves) {
    PromoDownloader* first = PromoDownloader::Instance();
    engine::Destroy(&first->gameObject());
    Frames(1);
    EXPECT_TRUE(PromoDownloader::IsDestroyed());
    EXPECT_EQ(PromoDownloader::Instance(), nullptr);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "[Singleton] Singleton was already destroyed by quiting game. Returning null"), 1);

    auto* late = engine::GameObject::Create("Late")->AddComponent<PromoDownloader>();
    // The component is gone after the next frame, so late must not be used from then on. The Ref
    // can still be asked, and turns false once its target is destroyed.
    engine::Ref<PromoDownloader> lateRef = late;
    Frames(1);
    EXPECT_FALSE(lateRef) << "the component removed itself";
    EXPECT_TRUE(engine::FindGameObject("Late")) << "its object stays";
    EXPECT_EQ(PromoDownloader::Instance(), nullptr);
}

TEST_F(SingletonTest, APlacedComponentBecomesTheInstanceAndASecondOneRemovesItself) {
    auto* placed = engine::GameObject::Create("Placed")->AddComponent<PromoDownloader>();
    // Instance() has to find the component already added instead of making its own object, so the
    // placed one wins by coming first.
    EXPECT_EQ(PromoDownloader::Instance(), placed);
    EXPECT_EQ(placed->gameObject().scene(), scene) << "a placed instance is not moved out of its scene";
    engine::Ref<PromoDownloader> second = engine::GameObject::Create("Second")->AddComponent<PromoDownloader>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(PromoDownloader::Instance(), placed);
}

}  // namespace
