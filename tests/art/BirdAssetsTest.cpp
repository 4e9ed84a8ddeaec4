/*
 * Checks the bird art as data: the skeletons, animations, skins and sprites reached through
 * Birds/catalogue.json. Tests that cover each colour call ReadCatalogue first, because it fills
 * the lists their loops run over. The others load a single bird, put it on a SkeletonAnimation and
 * inspect the parts it would draw. Where a pose depends on time, the fixture's Advance moves the
 * animation on before anything is measured.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/SkeletonAnimation.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class BirdAssetsTest : public roost_test::EngineFixture {
protected:
    // The catalogue's colours as (id, skeleton path), and its skin names.
    void ReadCatalogue() {
        // A fatal assertion in a helper leaves only the helper. The calling test is marked as
        // failed but goes on, with both lists empty.
        auto doc = Resources::LoadJson("Birds/catalogue.json");
        ASSERT_TRUE(doc.has_value());
        for (const auto& c : (*doc)["colours"]) colours.emplace_back(c["id"].get<int>(), c["skeleton"].get<std::string>());
        for (const auto& s : (*doc)["skins"]) skins.push_back(s.get<std::string>());
    }
    // The id is more than a label: it also forms the "Bird<id>/" folder name that a colour's own
    // pictures must come from.
    std::vector<std::pair<int, std::string>> colours;
    std::vector<std::string> skins;
};

const char* kAnimations[] = {"idle", "fly", "grounding", "touching"};

}  // namespace

TEST_F(BirdAssetsTest, EveryColourLoadsWithTheFourAnimationsAndEverySkin) {
    ReadCatalogue();
    // The exact sizes and names are checked before the loops, so a short or empty catalogue cannot
    // pass by giving them little to do.
    ASSERT_EQ(colours.size(), 10u);
    ASSERT_EQ(skins, (std::vector<std::string>{"default", "party", "winter"}));
    for (const auto& [id, path] : colours) {
        auto data = SkeletonData::Load(path);
        ASSERT_NE(data, nullptr) << path;
        for (const char* name : kAnimations) {
            const auto* a = data->FindAnimation(name);
            ASSERT_NE(a, nullptr) << path << " " << name;
            EXPECT_GT(a->duration, 0.1f) << path << " " << name;
            EXPECT_LT(a->duration, 3.0f) << path << " " << name;
        }
        // Each skin must exist in each colour's skeleton, since the catalogue lists skins once for
        // the whole set and not per colour.
        for (const auto& skin : skins) EXPECT_TRUE(data->HasSkin(skin)) << path << " " << skin;
        for (const auto& att : data->attachments) {
            ASSERT_NE(att.sprite, nullptr) << path << " " << att.name;
            EXPECT_GT(att.sprite->width, 1) << att.sprite->file;
        }
    }
    // The log is searched as well, so a problem that was reported but still produced a usable
    // object fails the test too.
    EXPECT_EQ(log->CountContaining("not found"), 0);
    EXPECT_EQ(log->CountContaining("Skeleton "), 0);
}

TEST_F(BirdAssetsTest, LoopingAnimationsEndWhereTheyStart) {
    // idle, fly and touching loop on the board: a pose that differs at the seam would jump.
    ReadCatalogue();
    // One component serves the whole test; swapping skeletonData and calling SetAnimation starts
    // each combination afresh.
    auto* anim = GameObject::Create("Bird")->AddComponent<SkeletonAnimation>();
    for (const auto& [id, path] : colours) {
        anim->skeletonData = SkeletonData::Load(path);
        for (const char* name : {"idle", "fly", "touching"}) {
            // Looping is off so that playback stops on the last pose. A looping track would wrap
            // to its beginning, and the comparison would then say nothing about the seam.
            anim->SetAnimation(0, name, false);
            std::vector<Vec2> start;
            // The probe point (0.1, 0.1) lies off the bone's origin, so a difference in rotation
            // or scale moves it as well as a difference in position.
            for (const auto& b : anim->skeletonData->bones) start.push_back(anim->BoneLocalToSkeleton(b.name).Apply({0.1f, 0.1f}));
            // Runs 0.1 s past the end, so a 1.2 s animation is advanced by 1.3 s and rounding
            // cannot leave it just short of complete.
            Advance(anim->GetCurrent()->duration + 0.1);
            ASSERT_TRUE(anim->GetCurrent()->complete());
            for (size_t i = 0; i < start.size(); ++i) {
                const Vec2 end = anim->BoneLocalToSkeleton(anim->skeletonData->bones[i].name).Apply({0.1f, 0.1f});
                EXPECT_NEAR(end.x, start[i].x, 1e-3) << path << " " << name << " bone " << anim->skeletonData->bones[i].name;
                EXPECT_NEAR(end.y, start[i].y, 1e-3) << path << " " << name << " bone " << anim->skeletonData->bones[i].name;
            }
        }
    }
}

TEST_F(BirdAssetsTest, NoTwoColoursShareAMarkingCrestOrTail) {
    // Colour-blind players tell the birds apart by these, so each must be unique to its colour.
    ReadCatalogue();
    // The sets live outside the loop and gather values over the colours. insert().second is false
    // when a value is already present, so the second colour to use a crest is the one reported.
    std::set<std::string> markings, crests, tails;
    for (const auto& [id, path] : colours) {
        auto doc = Resources::LoadJson(path);
        ASSERT_TRUE(doc.has_value());
        EXPECT_TRUE(markings.insert((*doc)["marking"].get<std::string>()).second) << path;
        EXPECT_TRUE(crests.insert((*doc)["crest"].get<std::string>()).second) << path;
        EXPECT_TRUE(tails.insert((*doc)["tail"].get<std::string>()).second) << path;
        // ...and each colour draws them from pictures of its own.
        auto data = SkeletonData::Load(path);
        const auto* skin = data->FindSkin("default");
        for (const char* slot : {"marking", "crest", "tail"}) {
            const int s = data->FindSlot(slot);
            // A negative index means the slot was not found; it has to be caught before the cast
            // to size_t turns it into a huge position.
            ASSERT_GE(s, 0);
            const auto* att = skin->Find(*data, s, data->slots[static_cast<size_t>(s)].attachment);
            ASSERT_NE(att, nullptr) << path << " " << slot;
            // The trailing slash matters: without it, "Bird1" would also match a folder named
            // "Bird10".
            EXPECT_NE(att->sprite->path.find("Bird" + std::to_string(id) + "/"), std::string::npos) << att->sprite->path;
        }
    }
}

TEST_F(BirdAssetsTest, BirdsFaceRightAndStandOnTheirRoot) {
    // Unmirrored birds sit on left branches and must look toward the screen centre (+x).
    auto* anim = GameObject::Create("Bird")->AddComponent<SkeletonAnimation>();
    anim->skeletonData = SkeletonData::Load("Birds/Bird0");
    ASSERT_NE(anim->skeletonData, nullptr);
    std::vector<SkeletonDrawPart> parts;
    anim->CollectDrawParts(parts);
    // The starting values are ones that fail the checks below, so a skeleton without a beak, a
    // tail or any parts cannot pass by accident.
    float beakX = -1, tailX = 1, lowest = 1;
    for (const auto& p : parts) {
        const Vec2 c = p.local.Apply({0, 0});
        if (p.sprite->path.find("Beak") != std::string::npos) beakX = c.x;
        if (p.sprite->path.find("Tail") != std::string::npos) tailX = c.x;
        // A part's bottom edge is its centre minus half its height: a centre at 0.1 with a height
        // of 0.2 reaches down to 0. Rotation is not taken into account.
        lowest = std::min(lowest, c.y - p.sprite->worldSize().y / 2);
    }
    EXPECT_GT(beakX, 0.2f);
    EXPECT_LT(tailX, -0.2f);
    EXPECT_NEAR(lowest, 0.0f, 0.03f);  // the feet touch the perch
}

TEST_F(BirdAssetsTest, PartyAndWinterSkinsAddTheirPiecesOverTheDefaultBird) {
    auto* anim = GameObject::Create("Bird")->AddComponent<SkeletonAnimation>();
    anim->skeletonData = SkeletonData::Load("Birds/Bird4");
    anim->SetAnimation(0, "fly", true);
    Advance(0.1);
    // Collects the distinct sprite paths drawn right now. Being a set, it counts a picture used by
    // two parts once.
    auto pictures = [&] {
        std::set<std::string> out;
        std::vector<SkeletonDrawPart> parts;
        anim->CollectDrawParts(parts);
        for (const auto& p : parts) out.insert(p.sprite->path);
        return out;
    };
    const auto plain = pictures();
    struct Case {
        const char* skin;
        std::vector<std::string> added;
    } cases[] = {
        {"party", {"Birds/Parts/Common/PartyHat"}},
        {"winter", {"Birds/Parts/Common/BobbleHat", "Birds/Parts/Common/Scarf"}},
    };
    for (const auto& c : cases) {
        anim->SetSkin(c.skin);
        // After the skin changes, the slots are put back to their setup attachments so that they
        // pick up the new skin's pieces, and Apply then lays the running animation over them
        // again.
        anim->SetSlotsToSetupPose();
        anim->Apply();
        const auto dressed = pictures();
        for (const auto& a : c.added) EXPECT_TRUE(dressed.count(a)) << c.skin << " " << a;
        for (const auto& p : plain) EXPECT_TRUE(dressed.count(p)) << c.skin << " lost " << p;
        // Together with the two loops above, the size makes the match exact: the plain pictures
        // plus the listed ones and nothing else. Since winter follows party on the same component,
        // it also proves that the party hat is gone.
        EXPECT_EQ(dressed.size(), plain.size() + c.added.size()) << c.skin;
    }
}
