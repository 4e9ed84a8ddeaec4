/*
 * Builds a small skeleton from JSON text and checks the poses and pictures that a
 * SkeletonAnimation derives from it. The fixture parses the data, hands it to the component and
 * reads the result back as draw parts or as bone transforms in skeleton space. Time moves through
 * the fixture's frames or through SetTrackTime, and the pose is read afterwards. The expected
 * positions follow from the parent chain root, body, head, in which a turned bone swings what
 * hangs below it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SkeletonAnimation.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A small skeleton on real part pictures: a body bone with a head child; "party" swaps the
// body picture and fills the hat slot, which "default" leaves empty.
const char* kSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "x": 1, "y": 0},
    {"name": "head", "parent": "body", "x": 0, "y": 2, "rotation": 90}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "eye", "bone": "head", "attachment": "eye", "color": "ff000080"},
    {"name": "hat", "bone": "head", "attachment": "hat"}
  ],
  "skins": {
    "default": {
      "body": {"body": {"image": "Birds/Parts/Bird0/Body"}},
      "eye": {"eye": {"image": "Birds/Parts/Common/Eye", "x": 1},
              "shut": {"image": "Birds/Parts/Common/EyeClosed", "x": 1}}
    },
    "party": {
      "body": {"body": {"image": "Birds/Parts/Bird5/Body"}},
      "hat": {"hat": {"image": "Birds/Parts/Common/PartyHat", "y": 0.5}}
    }
  },
  "animations": {
    "turn": {
      "bones": {"body": {"rotate": [{"time": 0, "value": 0}, {"time": 2, "value": 90}]}},
      "slots": {"eye": {"attachment": [{"time": 0, "name": "eye"}, {"time": 1, "name": "shut"}]}}
    },
    "hop": {
      "duration": 3,
      "bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 4}]}}
    },
    "step": {
      "bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 1, "x": 0, "y": 4}]}}
    },
    "ease": {
      "bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "smooth"}, {"time": 1, "x": 0, "y": 4}]}}
    },
    "fade": {
      "slots": {"eye": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "ffffff00"}]}}
    },
    "empty": {}
  }
})";

class SkeletonAnimationTest : public roost_test::EngineFixture {
protected:
    // The component gets its data before a test sets an animation. With none set it shows the
    // setup pose, which the first pose test relies on.
    SkeletonAnimationTest() {
        data = SkeletonData::FromJson(Json::parse(kSkeleton), "Test");
        anim = GameObject::Create("Bird")->AddComponent<SkeletonAnimation>();
        anim->skeletonData = data;
    }

    // Collects afresh on each call, so a test sees the pose of that moment. The order of the list
    // is the slot order, which is why index 1 is the eye in the tests below.
    std::vector<SkeletonDrawPart> Parts() const {
        std::vector<SkeletonDrawPart> parts;
        anim->CollectDrawParts(parts);
        return parts;
    }
    std::vector<std::string> Pictures() const {
        std::vector<std::string> out;
        for (const auto& p : Parts()) out.push_back(p.sprite->path);
        return out;
    }
    // A bone's own rotation does not move its origin; its translation and the transforms of its
    // parents do.
    Vec2 BoneOrigin(const std::string& bone) const { return anim->BoneLocalToSkeleton(bone).Apply({0, 0}); }

    std::shared_ptr<SkeletonData> data;
    // Owned by its GameObject and not by the fixture, hence a plain pointer.
    SkeletonAnimation* anim = nullptr;
};

}  // namespace

TEST_F(SkeletonAnimationTest, DurationIsTheWrittenOneElseTheLastKey) {
    struct Case {
        const char* animation;
        // "turn" has its last eye key at 1 s but its last bone key at 2 s, and the later one
        // counts. "hop" states 3 s although its keys end at 1 s. Without keys or a stated duration
        // the result is 0.
        float duration;
    } cases[] = {{"turn", 2}, {"hop", 3}, {"step", 1}, {"empty", 0}};
    for (const auto& c : cases) {
        const auto* a = data->FindAnimation(c.animation);
        ASSERT_NE(a, nullptr) << c.animation;
        EXPECT_FLOAT_EQ(a->duration, c.duration) << c.animation;
    }
    EXPECT_EQ(data->FindAnimation("missing"), nullptr);
}

TEST_F(SkeletonAnimationTest, SetupPoseComposesBonesAndAttachmentsInSlotOrder) {
    // No animation: body at (1, 0); head 2 up and turned 90 degrees, so the eye's x offset of 1
    // points up: (1, 3). The hat slot has nothing in the default skin.
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"Birds/Parts/Bird0/Body", "Birds/Parts/Common/Eye"}));
    const auto parts = Parts();
    const Vec2 eye = parts[1].local.Apply({0, 0});
    EXPECT_NEAR(eye.x, 1, 1e-4);
    EXPECT_NEAR(eye.y, 3, 1e-4);
    EXPECT_NEAR(parts[1].color.r, 1, 1e-4);
    // The slot colour is written as ff000080, red first and alpha last: hex 80 is 128 of 255.
    EXPECT_NEAR(parts[1].color.a, 128 / 255.f, 1e-3);
}

TEST_F(SkeletonAnimationTest, OneShotClampsAtItsDurationAndHoldsTheLastPose) {
    ASSERT_NE(anim->SetAnimation(0, "turn", false), nullptr);
    Advance(1.0);
    EXPECT_NEAR(anim->GetCurrent()->time, 1.0f, 1e-3);
    EXPECT_FALSE(anim->GetCurrent()->complete());
    // The total of 2.5 s runs past the 2 s duration. The time must stop at exactly 2, hence the
    // stricter comparison than for the running time above.
    Advance(1.5);
    EXPECT_FLOAT_EQ(anim->GetCurrent()->time, 2.0f);
    EXPECT_TRUE(anim->GetCurrent()->complete());
    // Body turned 90 degrees: the head, 2 up from the body, now points to -x.
    const Vec2 head = BoneOrigin("head");
    // The head's offset (0, 2), turned by 90 degrees, becomes (-2, 0); added to the body's place
    // at (1, 0) this gives (-1, 0).
    EXPECT_NEAR(head.x, -1, 1e-3);
    EXPECT_NEAR(head.y, 0, 1e-3);
    EXPECT_EQ(anim->SlotAttachment("eye"), "shut");
}

TEST_F(SkeletonAnimationTest, LoopWrapsAndPosesAtTheWrappedTime) {
    anim->SetAnimation(0, "turn", true);
    Advance(2.5);
    // 2.5 s less one length of 2 s leaves 0.5 s. A looping track is not complete even after a full
    // round.
    EXPECT_NEAR(anim->GetCurrent()->time, 0.5f, 1e-3);
    EXPECT_FALSE(anim->GetCurrent()->complete());
    // 0.5 s into the turn: 22.5 degrees; the eye key of 1 s is not reached yet after the wrap.
    const Affine2 body = anim->BoneLocalToSkeleton("body");
    // The b entry of the transform holds the sine of the rotation, so it checks the angle without
    // working the angle out.
    EXPECT_NEAR(body.b, std::sin(22.5f * 3.14159265f / 180.f), 1e-3);
    EXPECT_EQ(anim->SlotAttachment("eye"), "eye");
}

TEST_F(SkeletonAnimationTest, TrackTimeIsWrappedForLoopsAndClampedForOneShots) {
    anim->SetAnimation(0, "turn", true);
    // 4.5 s holds two whole rounds of 2 s and leaves 0.5 s. The same value on the one-shot below
    // is clamped to 2 s instead.
    anim->SetTrackTime(4.5f);
    EXPECT_NEAR(anim->GetCurrent()->time, 0.5f, 1e-4);
    // No frame has run since the time was set, so the bones must already be posed for it.
    EXPECT_NEAR(anim->BoneLocalToSkeleton("body").b, std::sin(22.5f * 3.14159265f / 180.f), 1e-3);
    anim->SetAnimation(0, "turn", false);
    anim->SetTrackTime(4.5f);
    EXPECT_FLOAT_EQ(anim->GetCurrent()->time, 2.0f);
    EXPECT_TRUE(anim->GetCurrent()->complete());
    // Time below zero is clamped to the start rather than counted back from the end.
    anim->SetTrackTime(-1);
    EXPECT_FLOAT_EQ(anim->GetCurrent()->time, 0.0f);
}

TEST_F(SkeletonAnimationTest, KeysInterpolateByTheirCurve) {
    struct Case {
        const char* animation;
        float at;
        float y;
    } cases[] = {
        {"hop", 0.25f, 1.0f},   // linear
        {"hop", 2.0f, 4.0f},    // past the last key: held
        {"step", 0.9f, 0.0f},   // stepped: the earlier value until the next key
        {"step", 1.05f, 4.0f},
        {"ease", 0.5f, 2.0f},   // smooth: the midpoint is the midpoint...
        {"ease", 0.25f, 4 * (0.5f - 0.5f * std::cos(0.25f * 3.14159265f))},  // ...but it starts slow
    };
    for (const auto& c : cases) {
        anim->SetAnimation(0, c.animation, false);
        Advance(c.at);
        // At full speed the linear move covers 4/60, about 0.07, in a frame, so the tolerance of
        // 0.02 still catches an error of one frame there.
        EXPECT_NEAR(BoneOrigin("root").y, c.y, 0.02) << c.animation << " at " << c.at;
    }
}

TEST_F(SkeletonAnimationTest, SkinChangeMidAnimationKeepsTheTimeAndShowsAtOnce) {
    anim->SetAnimation(0, "turn", true);
    // At 1.5 s the body is turned by 67.5 degrees and the eye's key at 1 s has passed, so the
    // closed eye shows.
    Advance(1.5);
    const float time = anim->GetCurrent()->time;
    const Affine2 before = anim->BoneLocalToSkeleton("body");
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"Birds/Parts/Bird0/Body", "Birds/Parts/Common/EyeClosed"}));

    anim->SetSkin("party");
    // This order matters: the slots go back to their setup attachments under the new skin, which
    // fills the hat, and Apply then puts the animation's keys on top, which closes the eye again.
    // Without Apply the reset would leave the eye on its setup attachment.
    anim->SetSlotsToSetupPose();
    anim->Apply();
    // Without another frame: the party body and hat show, the eye falls back to "default"
    // and keeps the attachment its key set; the animation did not restart.
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"Birds/Parts/Bird5/Body", "Birds/Parts/Common/EyeClosed",
                                                    "Birds/Parts/Common/PartyHat"}));
    EXPECT_FLOAT_EQ(anim->GetCurrent()->time, time);
    EXPECT_EQ(anim->GetCurrent()->animation, "turn");
    const Affine2 after = anim->BoneLocalToSkeleton("body");
    EXPECT_FLOAT_EQ(after.a, before.a);
    EXPECT_FLOAT_EQ(after.b, before.b);
    // The animation goes on from where it was, still short of its 2 s length, so no wrap hides a
    // restart.
    Advance(0.25);
    EXPECT_NEAR(anim->GetCurrent()->time, time + 0.25f, 1e-3);

    anim->SetSkin("default");
    anim->Apply();
    EXPECT_EQ(Pictures().size(), 2u);  // the hat goes with its skin
}

TEST_F(SkeletonAnimationTest, UnknownSkinOrAnimationIsRefusedAndLogged) {
    anim->SetAnimation(0, "turn", true);
    anim->SetSkin("pirate");
    // A refused skin leaves the current one in use, and a refused animation below likewise leaves
    // the running one on the track.
    EXPECT_EQ(anim->skin(), "default");
    EXPECT_TRUE(log->Contains("Skin not found: pirate"));
    EXPECT_EQ(anim->SetAnimation(0, "moonwalk", true), nullptr);
    EXPECT_EQ(anim->GetCurrent()->animation, "turn");
    EXPECT_EQ(anim->SetAnimation(1, "turn", true), nullptr);  // only track 0
}

TEST_F(SkeletonAnimationTest, ColourKeysTintAndATransparentSlotIsNotDrawn) {
    anim->SetAnimation(0, "fade", false);
    // Halfway through the fade the alpha is about 0.5. The key's colour replaces the slot's own,
    // which has an alpha near 0.5 as well but a red tint.
    Advance(0.5);
    auto parts = Parts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NEAR(parts[1].color.a, 0.5f, 0.02);
    Advance(1.0);
    // The fade ends at 1 s with alpha 0, and the eye is then left out of the list altogether, not
    // drawn invisibly.
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"Birds/Parts/Bird0/Body"}));
}

TEST_F(SkeletonAnimationTest, MalformedPiecesAreSkippedWithAWarning) {
    // The text holds five bad pieces: an unknown parent, a slot on an unknown bone, a skin entry
    // for an unknown slot, keys for an unknown bone and an unknown kind of timeline.
    auto broken = SkeletonData::FromJson(Json::parse(R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "nobody"}],
      "slots": [{"name": "a", "bone": "ghost", "attachment": "x"}],
      "skins": {"default": {"nowhere": {"x": {"image": "Birds/Parts/Common/Eye"}}}},
      "animations": {"wave": {"bones": {"ghost": {"rotate": [{"time": 1, "value": 5}]},
                                         "arm": {"spin": [{"time": 2, "value": 5}]}}}}
    })"), "Broken");
    EXPECT_EQ(broken->bones.size(), 2u);
    // The bone and the slot are kept with a replacement for the bad name: -1 makes "arm" a bone
    // without a parent, and index 0 hangs the slot on the root.
    EXPECT_EQ(broken->bones[1].parent, -1);
    EXPECT_EQ(broken->slots[0].bone, 0);
    ASSERT_NE(broken->FindAnimation("wave"), nullptr);
    // The animation itself can still be found, but neither of its bone entries survives.
    EXPECT_TRUE(broken->FindAnimation("wave")->bones.empty());
    EXPECT_GE(log->CountContaining("Skeleton Broken"), 4);
    anim->skeletonData = broken;
    anim->SetAnimation(0, "wave", true);
    Frames(3);
    // The slot asks for attachment "x", and the skin's one entry for that name belonged to the
    // unknown slot, so nothing is left to draw. Playing the emptied animation for a few frames
    // must not fail either.
    EXPECT_TRUE(Parts().empty());
}
