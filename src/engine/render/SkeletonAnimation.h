#pragma once
// Skeletal animation: skeleton data read from a JSON asset, and the component that plays it.
//
// Data model (world units, degrees counter-clockwise):
//   bones       a tree; each bone has a parent (listed before it), a setup position, rotation
//               and scale relative to its parent.
//   slots       what is drawn, in the order listed (first drawn first); each slot hangs on a
//               bone and has a setup attachment name (or none) and a tint colour.
//   skins       per skin, per slot, named attachments: a sprite placed on the slot's bone by an
//               offset, rotation and scale. A slot's attachment name is looked up in the current
//               skin first, then in "default", so a skin only lists what it changes or adds.
//   animations  keyframed timelines: bone rotate (added to the setup rotation), translate
//               (added to the setup position), scale (multiplies the setup scale), slot
//               attachment (the name from that key on; null hides the slot) and slot colour.
//               Keys interpolate linearly unless a key says "curve": "stepped" or "smooth".
//               The duration is the written one, else the time of the last key.
//
// The component has one track (track 0): an animation, a loop flag and a time. Each frame it
// advances the time (looping wraps, one-shot clamps at the duration) and poses the skeleton from
// the setup pose plus the animation at that time. A skin change shows at the next pose; Apply()
// poses at once, so SetSkin + SetSlotsToSetupPose + Apply shows the new skin mid-animation
// without touching the animation time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

struct SkeletonData {
    enum class Curve : std::uint8_t { Linear, Stepped, Smooth };

    struct Bone {
        std::string name;
        int parent = -1;
        Vec2 position;
        float rotation = 0;
        Vec2 scale{1, 1};
    };
    struct Slot {
        std::string name;
        int bone = 0;
        int attachment = -1;  // index into attachmentNames, -1: nothing drawn
        Color color = Color::White();
        /// Every attachment name any skin or animation uses on this slot.
        std::vector<std::string> attachmentNames;
    };
    struct Attachment {
        std::string name;
        std::shared_ptr<Sprite> sprite;
        Affine2 local;  // offset, rotation and scale on the bone
    };
    struct Skin {
        std::string name;
        /// Per slot, per attachment name index: an index into `attachments`, or -1.
        std::vector<std::vector<int>> lookup;
        const Attachment* Find(const SkeletonData& data, int slot, int attachment) const;
    };

    struct Key {
        float time = 0;
        float x = 0, y = 0;  // rotate uses x
        Curve curve = Curve::Linear;
    };
    struct BoneTimeline {
        enum Kind : std::uint8_t { Rotate, Translate, Scale } kind = Rotate;
        int bone = 0;
        std::vector<Key> keys;
    };
    struct AttachmentKey {
        float time = 0;
        int attachment = -1;
    };
    struct ColorKey {
        float time = 0;
        Color color;
        Curve curve = Curve::Linear;
    };
    struct SlotTimeline {
        int slot = 0;
        std::vector<AttachmentKey> attachment;
        std::vector<ColorKey> color;
    };

    struct Animation {
        std::string name;
        float duration = 0;
        std::vector<BoneTimeline> bones;
        std::vector<SlotTimeline> slots;
    };

    std::string name;
    std::vector<Animation> animations;
    std::vector<std::string> skins;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<Skin> skinData;  // same order as `skins`
    std::vector<Attachment> attachments;
    /// The whole document, for tools that want fields the runtime does not use.
    Json source;

    const Animation* FindAnimation(const std::string& animationName) const;
    bool HasSkin(const std::string& skin) const;
    const Skin* FindSkin(const std::string& skin) const;
    int FindBone(const std::string& boneName) const;
    int FindSlot(const std::string& slotName) const;
    /// Reads a skeleton asset; nothing (logged) when it cannot be read.
    static std::shared_ptr<SkeletonData> Load(const std::string& resourcePath);
    /// Builds the data from a document; malformed parts are logged and skipped.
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

    /// Sets the animation of a track (only track 0 exists) from its start; nothing if the name
    /// is unknown.
    const TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    const TrackEntry* GetCurrent(int track = 0) const;
    /// Moves the current animation to a time (wrapped or clamped as the track plays), e.g. so
    /// that birds starting together do not breathe in step.
    void SetTrackTime(float seconds);
    /// Selects a skin by name (unknown names are logged and ignored); shows at the next pose.
    void SetSkin(const std::string& skin);
    const std::string& skin() const { return skin_; }
    /// Puts every slot back to the setup pose (the skin's attachments, no animation applied).
    void SetSlotsToSetupPose();
    /// Poses the skeleton from the current track at once; after a skin change it shows at once.
    void Apply();
    /// How often the pose was reset and applied on request.
    int setupPoseCount() const { return setupPoseCount_; }
    int applyCount() const { return applyCount_; }

    /// The attachments of the current pose, in draw order (the renderer draws these).
    void CollectDrawParts(std::vector<SkeletonDrawPart>& out) const;
    /// A bone's pose in the skeleton object's local space (identity for an unknown bone).
    Affine2 BoneLocalToSkeleton(const std::string& bone) const;
    /// The name of the attachment a slot shows now, empty when it shows nothing.
    std::string SlotAttachment(const std::string& slot) const;

    void Update() override;

private:
    struct SlotState {
        int attachment = -1;
        Color color;
    };
    void Pose() const;
    void EnsurePosed() const;

    std::optional<TrackEntry> track_;
    mutable const SkeletonData::Animation* animation_ = nullptr;
    mutable const SkeletonData* animationData_ = nullptr;  // the data animation_ points into
    std::string skin_ = "default";
    int setupPoseCount_ = 0;
    int applyCount_ = 0;
    // The pose is a cache of (data, skin, track time); rebuilt when stale.
    mutable std::vector<Affine2> world_;
    mutable std::vector<SlotState> slotState_;
    mutable const SkeletonData* posedData_ = nullptr;
    mutable bool dirty_ = true;
};

}  // namespace engine
