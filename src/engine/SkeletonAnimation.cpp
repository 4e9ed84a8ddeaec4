/*
 * Loads skeleton data from JSON and advances the state of a single animation track. SetAnimation
 * copies the duration from the loaded data into the track entry, and Update then moves the clock
 * from that copy alone. Resetting and applying the pose just raise counters here, and no draw
 * parts are produced.
 */
#include "engine/SkeletonAnimation.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace engine {

const SkeletonData::Animation* SkeletonData::FindAnimation(const std::string& animationName) const {
    for (const auto& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

bool SkeletonData::HasSkin(const std::string& skin) const {
    for (const auto& s : skins)
        if (s == skin) return true;
    return false;
}

std::shared_ptr<SkeletonData> SkeletonData::FromJson(const Json& doc, const std::string& name) {
    auto data = std::make_shared<SkeletonData>();
    data->name = name;
    data->source = doc;
    if (auto it = doc.find("animations"); it != doc.end() && it->is_object()) {
        for (auto& [animName, anim] : it->items()) {
            float duration = 0;
            // A missing or non-numeric duration leaves 0. The animation can still be found by
            // name, but looped its time grows without wrapping, and unlooped it counts as complete
            // at once.
            if (anim.is_object() && anim.contains("duration") && anim["duration"].is_number())
                duration = anim["duration"].get<float>();
            data->animations.push_back({animName, duration});
        }
    }
    if (auto it = doc.find("skins"); it != doc.end()) {
        if (it->is_array()) {
            for (auto& s : *it)
                if (s.is_string()) data->skins.push_back(s.get<std::string>());
                else if (s.is_object() && s.contains("name")) data->skins.push_back(s["name"].get<std::string>());
        } else if (it->is_object()) {
            for (auto& [skinName, _] : it->items()) data->skins.push_back(skinName);
        }
    }
    return data;
}

std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& resourcePath) {
    auto doc = Resources::LoadJson(resourcePath);
    if (!doc) return nullptr;
    return FromJson(*doc, resourcePath);
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    if (track != 0 || !skeletonData) return nullptr;
    const auto* anim = skeletonData->FindAnimation(name);
    if (!anim) {
        Log::Warning("Animation not found: " + name);
        return nullptr;
    }
    // Setting the animation that is already current restarts it from time 0. The returned pointer
    // leads into track_, so a later call changes the entry it shows.
    track_ = TrackEntry{name, loop, 0, anim->duration};
    return &*track_;
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::GetCurrent(int track) const {
    if (track != 0 || !track_) return nullptr;
    return &*track_;
}

void SkeletonAnimation::SetSkin(const std::string& skin) {
    // With no skin list there is nothing to check against, so any name is accepted.
    if (skeletonData && !skeletonData->skins.empty() && !skeletonData->HasSkin(skin)) {
        Log::Warning("Skin not found: " + skin);
        return;
    }
    skin_ = skin;
}

void SkeletonAnimation::SetSlotsToSetupPose() { ++setupPoseCount_; }

void SkeletonAnimation::Apply() { ++applyCount_; }

void SkeletonAnimation::CollectDrawParts(std::vector<SkeletonDrawPart>& /*out*/) const {}

void SkeletonAnimation::Update() {
    if (!track_) return;
    track_->time += Time::deltaTime() * timeScale;
    // fmod keeps the overshoot: with a duration of 2, a time of 2.5 becomes 0.5. An unlooped track
    // is held at exactly its duration, which is enough for complete() to be true.
    if (track_->loop && track_->duration > 0) track_->time = std::fmod(track_->time, track_->duration);
    else if (!track_->loop && track_->time > track_->duration) track_->time = track_->duration;
}

}  // namespace engine
