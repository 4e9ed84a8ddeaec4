/*
 * Drives a DipAnimatorController through an Animator and checks the pose it leaves on a child
 * sprite. A trigger makes the sprite dip and tilt before it returns to rest, while an integer
 * parameter sets how far it sags. Each test sets parameters, steps frames and then reads the
 * sprite's local transform.
 */
#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "engine/render/DipAnimatorController.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class DipAnimatorTest : public roost_test::EngineFixture {
protected:
    DipAnimatorTest() {
        GameObject* branch = GameObject::Create("Branch");
        picture = GameObject::Create("Sprite", &branch->transform());
        picture->transform().SetLocalPosition({1.25f, 0, 0});
        animator = branch->AddComponent<Animator>();
        dip = std::make_shared<DipAnimatorController>("bird", "birdCount");
        dip->target = picture;
        animator->controller = dip;
        Frames(1);
    }
    float y() const { return picture->transform().localPosition().y; }
    GameObject* picture;
    Animator* animator;
    std::shared_ptr<DipAnimatorController> dip;
};

TEST_F(DipAnimatorTest, TriggerDipsThePerchAndItSettlesBackAtRest) {
    animator->SetTrigger("bird");
    float lowest = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        lowest = std::min(lowest, y());
    }
    // The lowest of 30 sampled frames has to pass half of dipDepth without exceeding the full
    // depth, so no frame needs to land exactly on the bottom.
    EXPECT_LT(lowest, -dip->dipDepth * 0.5f) << "it went down";
    EXPECT_GE(lowest, -dip->dipDepth - 1e-4f);
    Advance(1);
    EXPECT_FALSE(dip->dipping());
    EXPECT_NEAR(y(), 0, 1e-5f);
    EXPECT_NEAR(picture->transform().localPosition().x, 1.25f, 1e-6f);
    EXPECT_NEAR(picture->transform().localRotation(), 0, 1e-5f);
}

TEST_F(DipAnimatorTest, BirdCountSagsTheRestPoseAndOtherParametersDoNothing) {
    animator->SetInteger("other", 4);
    animator->SetTrigger("other");
    Advance(0.5);
    EXPECT_NEAR(y(), 0, 1e-6f);
    animator->SetInteger("birdCount", 3);
    Advance(1);
    EXPECT_NEAR(y(), -3 * dip->sagPerUnit, 1e-4f);
    animator->SetInteger("birdCount", 0);
    Advance(1);
    EXPECT_NEAR(y(), 0, 1e-4f);
}

TEST_F(DipAnimatorTest, AMirroredPerchTurnsTheOtherWaySoItsFreeEndDips) {
    animator->SetTrigger("bird");
    Frames(6);
    const float tilt = picture->transform().localRotation();
    EXPECT_LT(tilt, 0) << "clockwise: the tip at +x goes down";
    // The first dip must end before the flip, so that both tilts are sampled six frames after a
    // trigger that starts from rest.
    Advance(1);
    picture->transform().SetLocalScale({-1, 1, 1});
    animator->SetTrigger("bird");
    Frames(6);
    EXPECT_NEAR(picture->transform().localRotation(), -tilt, 1e-4f);
}

}  // namespace
