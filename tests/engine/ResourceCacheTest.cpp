/*
 * Checks when cached sprites and audio clips are kept and when they are let go. The fixture writes
 * two small asset folders and points the shared resource root at the first; the tests then load by
 * name, switch root or unload, and load again. Differing widths and file paths reveal which folder
 * an asset came from.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "engine/audio/AudioClips.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprites.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
// Two resource roots holding the same paths with different content, so a sprite or clip kept
// from the first root shows when the second one is asked.
class ResourceCacheTest : public roost_test::EngineFixture {
protected:
    ResourceCacheTest() : base(std::filesystem::temp_directory_path() / ("roost_caches_" + std::to_string(::getpid()))) {
        for (const char* root : {"a", "b"}) std::filesystem::create_directories(base / root);
        Picture("a", "Pic", 10);
        Picture("b", "Pic", 20);
        Picture("a", "Other", 30);
        std::ofstream(base / "a" / "Beep.wav") << "a";
        std::ofstream(base / "b" / "Beep.wav") << "b";
        Resources::SetRoot(base / "a");
    }
    ~ResourceCacheTest() override {
        // The root is shared by the whole process, so it goes back to the real assets before the
        // temporary folders are deleted.
        Resources::SetRoot(ROOST_ASSETS_DIR);
        std::filesystem::remove_all(base);
    }
    void Picture(const char* root, const char* name, int width) {
        std::ofstream(base / root / (std::string(name) + ".svg"))
            << "<svg width=\"" << width << "\" height=\"5\"><rect width=\"1\" height=\"1\"/></svg>";
    }
    std::filesystem::path base;
};
}  // namespace

TEST_F(ResourceCacheTest, ANewRootForgetsTheSpritesAndClipsOfTheOldOneButNotRegisteredClips) {
    auto registered = std::make_shared<AudioClip>();
    // Registered from memory with no file behind it in either folder, so after a root change it
    // could not be loaded again if it were dropped.
    AudioClips::Register("Sounds/Made", registered);
    ASSERT_NE(Sprites::Load("Pic"), nullptr);
    EXPECT_EQ(Sprites::Load("Pic")->width, 10);
    const auto clip = AudioClips::Load("Beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(AudioClips::Load("Beep"), clip) << "a clip is loaded once";

    Resources::SetRoot(base / "b");
    EXPECT_EQ(Sprites::Load("Pic")->width, 20);
    const auto again = AudioClips::Load("Beep");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->file, (base / "b" / "Beep.wav").string());
    EXPECT_EQ(AudioClips::Load("Sounds/Made"), registered);
}

TEST_F(ResourceCacheTest, UnloadingDropsOnlyWhatNobodyHolds) {
    const auto held = Sprites::Load("Pic");
    // Weak pointers do not keep their object alive, so while these have not expired the cache must
    // be the owner.
    std::weak_ptr<Sprite> dropped = Sprites::Load("Other");
    std::weak_ptr<AudioClip> droppedClip = AudioClips::Load("Beep");
    ASSERT_FALSE(dropped.expired()) << "the cache keeps a sprite nobody else holds";
    ASSERT_FALSE(droppedClip.expired());

    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(dropped.expired());
    EXPECT_TRUE(droppedClip.expired());
    // The same pointer comes back, so the held sprite stayed in the cache instead of being loaded
    // a second time.
    EXPECT_EQ(Sprites::Load("Pic"), held);
}
