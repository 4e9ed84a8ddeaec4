#pragma once
// Skeletal animation state: the skeleton data (named animations with durations, skins), one
// track (track 0) with its current animation, loop flag and time, the skin and the setup pose.
// How bones, slots and attachments are posed and drawn is the skeleton runtime's business; this
// component keeps the state game code drives.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

struct SkeletonData {
    struct Animation {
        std::string name;
        float duration = 0;
    };
    std::string name;
    std::vector<Animation> animations;
    std::vector<std::string> skins;
    /// The whole document, for the runtime that poses and draws it.
    Json source;

    const Animation* FindAnimation(const std::string& animationName) const;
    bool HasSkin(const std::string& skin) const;
    /// Reads a skeleton asset; nothing (logged) when it cannot be read.
    static std::shared_ptr<SkeletonData> Load(const std::string& resourcePath);
    static std::shared_ptr<SkeletonData> FromJson(const Json& doc, const std::string& name);
};

/// One posed attachment: a sprite drawn as a quad of its world size centred on its pivot, mapped
/// by `local` into the skeleton object's local space.
struct SkeletonDrawPart {
    std::shared_ptr<Sprite> sprite;
    Affine2 local;
    Color color = Color::White();
};

class SkeletonAnimation : public Component {
public:
    struct TrackEntry {
        std::string animation;
        bool loop = false;
        float time = 0;      // seconds into the animation
        float duration = 0;
        bool complete() const { return !loop && time >= duration; }
    };

    std::shared_ptr<SkeletonData> skeletonData;
    float timeScale = 1;

    /// Sets the animation of a track (only track 0 exists); nothing if the name is unknown.
    const TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    const TrackEntry* GetCurrent(int track = 0) const;
    void SetSkin(const std::string& skin);
    const std::string& skin() const { return skin_; }
    /// Puts every slot back to the setup pose (the skin's attachments, no animation applied).
    void SetSlotsToSetupPose();
    /// Poses the skeleton from the current track; after a skin change it shows at once.
    void Apply();
    /// How often the pose was reset and applied (the runtime redraws from these).
    int setupPoseCount() const { return setupPoseCount_; }
    int applyCount() const { return applyCount_; }

    /// The attachments of the current pose, in draw order (the renderer draws these).
    void CollectDrawParts(std::vector<SkeletonDrawPart>& out) const;

    void Update() override;

private:
    std::optional<TrackEntry> track_;
    std::string skin_ = "default";
    int setupPoseCount_ = 0;
    int applyCount_ = 0;
};

}  // namespace engine
