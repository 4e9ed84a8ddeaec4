/*
 * Turns a JSON document describing bones, slots, skins and animations into shared skeleton data,
 * and plays that data back as a list of placed, tinted sprites. Loading resolves names to indices
 * once, so posing works on plain arrays. Playback keeps one track: Update and the setters change
 * its time or settings and mark the pose stale, and the getters pose again on demand through
 * EnsurePosed. Pose writes a world transform per bone and a state per slot, which CollectDrawParts
 * combines with the chosen skin. Sections must be read in the order bones, slots, skins,
 * animations, because each looks up names from the ones before.
 */
#include "engine/render/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprites.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// A value of the wrong type counts as missing: "x": "5" is text, so the fallback is returned and
// the load goes on.
float Num(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// Missing and non-text values both give an empty string, which callers take to mean "not set".
std::string Str(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "rrggbb" or "rrggbbaa".
Color ParseColor(const Json& j, Color fallback) {
    // Callers pass a null Json when the key is missing, so that case ends here with the fallback.
    if (!j.is_string()) return fallback;
    const std::string s = j.get<std::string>();
    if (s.size() != 6 && s.size() != 8) return fallback;
    char* end = nullptr;
    const unsigned long v = std::strtoul(s.c_str(), &end, 16);
    // Parsing must consume the whole text; "12345g" stops at the g and gives the fallback.
    if (end != s.c_str() + s.size()) return fallback;
    if (s.size() == 6) return Color::Hex(static_cast<unsigned>(v));
    // With eight digits the low byte is alpha: "ff800040" splits into colour ff8000 and alpha 64 /
    // 255, about 0.25.
    return Color::Hex(static_cast<unsigned>(v >> 8), static_cast<float>(v & 255) / 255.f);
}

// The curve belongs to the key that starts a span and shapes the way to the next key. Missing or
// unknown names mean linear.
SkeletonData::Curve ParseCurve(const Json& key) {
    const std::string c = Str(key, "curve");
    if (c == "stepped") return SkeletonData::Curve::Stepped;
    if (c == "smooth") return SkeletonData::Curve::Smooth;
    return SkeletonData::Curve::Linear;
}

// Finds the name's index in this slot, adding it at the end when it is new. Names are only ever
// appended, so an index handed out earlier stays valid while skins and animations add more.
int AttachmentIndex(SkeletonData::Slot& slot, const std::string& attachmentName) {
    for (size_t i = 0; i < slot.attachmentNames.size(); ++i)
        if (slot.attachmentNames[i] == attachmentName) return static_cast<int>(i);
    slot.attachmentNames.push_back(attachmentName);
    return static_cast<int>(slot.attachmentNames.size()) - 1;
}

float Shape(float u, SkeletonData::Curve curve) {
    switch (curve) {
        case SkeletonData::Curve::Stepped: return 0;
        case SkeletonData::Curve::Smooth: return 0.5f - 0.5f * std::cos(u * 3.14159265f);
        case SkeletonData::Curve::Linear: break;
    }
    return u;
}

// The index of the last key at or before t (keys sorted by time); 0 before the first key.
template <class K>
size_t KeyAt(const std::vector<K>& keys, float t) {
    // The answer stays within [lo, hi). With key times 0, 1, 2 and t = 1.5, lo moves to 1, then hi
    // to 2, giving index 1. An empty list also gives 0, so callers that index the result must make
    // sure there is a key.
    size_t lo = 0, hi = keys.size();
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (keys[mid].time <= t) lo = mid;
        else hi = mid;
    }
    return lo;
}

// Needs at least one key. Before the first key and after the last one the nearest key's value
// holds. Between keys at times 1 and 3 with x 10 and 20, t = 1.5 gives u = 0.25 and a linear x of
// 12.5.
Vec2 Sample(const std::vector<SkeletonData::Key>& keys, float t) {
    const size_t i = KeyAt(keys, t);
    const auto& k = keys[i];
    if (i + 1 >= keys.size() || t <= k.time) return {k.x, k.y};
    const auto& n = keys[i + 1];
    const float span = n.time - k.time;
    const float u = span > 0 ? Shape((t - k.time) / span, k.curve) : 1.f;
    return {Lerp(k.x, n.x, u), Lerp(k.y, n.y, u)};
}

// Same rules as for vectors: the end colours hold outside the keys, and the start key's curve
// shapes the blend.
Color Sample(const std::vector<SkeletonData::ColorKey>& keys, float t) {
    const size_t i = KeyAt(keys, t);
    const auto& k = keys[i];
    if (i + 1 >= keys.size() || t <= k.time) return k.color;
    const auto& n = keys[i + 1];
    const float span = n.time - k.time;
    return Lerp(k.color, n.color, span > 0 ? Shape((t - k.time) / span, k.curve) : 1.f);
}

template <class K>
void SortKeys(std::vector<K>& keys) {
    // A stable sort keeps keys of equal time in document order. KeyAt picks the last of them once
    // that time is reached, so the later entry wins.
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

}  // namespace

// Looks up slot, then attachment index, in a table of positions in data.attachments. Rows may be
// shorter than the slot's name list, since names can be added after a row was sized, so an index
// past the end means this skin has no such attachment, just like a -1 entry. The result points
// into data.
const SkeletonData::Attachment* SkeletonData::Skin::Find(const SkeletonData& data, int slot, int attachment) const {
    if (slot < 0 || slot >= static_cast<int>(lookup.size())) return nullptr;
    const auto& row = lookup[static_cast<size_t>(slot)];
    if (attachment < 0 || attachment >= static_cast<int>(row.size())) return nullptr;
    const int at = row[static_cast<size_t>(attachment)];
    return at >= 0 ? &data.attachments[static_cast<size_t>(at)] : nullptr;
}

// The pointer refers to an element of animations, so it holds only while that list is unchanged
// and the data is alive.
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

const SkeletonData::Skin* SkeletonData::FindSkin(const std::string& skin) const {
    for (const auto& s : skinData)
        if (s.name == skin) return &s;
    return nullptr;
}

// Gives -1 for an unknown name; with duplicate names the first bone wins. While bones are still
// being read it sees just those already added, which is how the reader enforces parents first.
int SkeletonData::FindBone(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(const std::string& slotName) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return static_cast<int>(i);
    return -1;
}

namespace {

// Reads one skeleton document section by section into `data`; each section may refer only to
// what the ones before it read (slots to bones, skins to slots, animations to both).
struct SkeletonReader {
    // Both members are references, so a reader must not outlive the data and name it was made
    // with.
    SkeletonData& data;
    const std::string& name;

    void Warn(const std::string& what) const { Log::Warning("Skeleton " + name + ": " + what); }

    // Parents come first, so world transforms are one pass in list order.
    void Bones(const Json& list) {
        for (const auto& b : list) {
            if (!b.is_object()) continue;
            SkeletonData::Bone bone;
            bone.name = Str(b, "name");
            const std::string parent = Str(b, "parent");
            if (!parent.empty()) {
                // A parent listed further down is not found either. The bone then keeps -1 and is
                // posed as a root.
                bone.parent = data.FindBone(parent);
                if (bone.parent < 0) Warn("bone " + bone.name + " has an unknown parent " + parent);
            }
            bone.position = {Num(b, "x", 0), Num(b, "y", 0)};
            bone.rotation = Num(b, "rotation", 0);
            bone.scale = {Num(b, "scaleX", 1), Num(b, "scaleY", 1)};
            data.bones.push_back(std::move(bone));
        }
    }

    void Slots(const Json& list) {
        for (const auto& s : list) {
            if (!s.is_object()) continue;
            SkeletonData::Slot slot;
            slot.name = Str(s, "name");
            slot.bone = data.FindBone(Str(s, "bone"));
            if (slot.bone < 0) {
                Warn("slot " + slot.name + " is on an unknown bone");
                // Bone 0 exists whenever slots are read, because FromJson adds a root bone when
                // the document gave none.
                slot.bone = 0;
            }
            slot.color = ParseColor(s.value("color", Json()), Color::White());
            const std::string setup = Str(s, "attachment");
            // Slots without a setup attachment keep the field's default. A named one is the first
            // name registered, so it gets index 0.
            if (!setup.empty()) slot.attachment = AttachmentIndex(slot, setup);
            data.slots.push_back(std::move(slot));
        }
    }

    // An object of skin name -> slot name -> attachment name -> placement, or a list of names.
    void Skins(const Json& skins) {
        if (skins.is_array()) {
            for (const auto& s : skins) {
                if (!s.is_string()) continue;
                data.skins.push_back(s.get<std::string>());
                // A plain list of names carries no placements: every row is empty, so Find returns
                // null for these skins, yet SetSkin accepts their names.
                data.skinData.push_back(SkeletonData::Skin{s.get<std::string>(), std::vector<std::vector<int>>(data.slots.size())});
            }
            return;
        }
        if (!skins.is_object()) return;
        for (const auto& [skinName, skinDoc] : skins.items()) {
            SkeletonData::Skin skin;
            skin.name = skinName;
            // One empty row per slot; SkinSlot lengthens just the rows this skin uses.
            skin.lookup.resize(data.slots.size());
            if (skinDoc.is_object())
                for (const auto& [slotName, slotDoc] : skinDoc.items()) SkinSlot(skin, slotName, slotDoc);
            data.skins.push_back(skinName);
            data.skinData.push_back(std::move(skin));
        }
    }

    // Stores one slot's attachments for a skin. The attachments of all skins share one list in the
    // data, and the skin's row holds positions in it.
    void SkinSlot(SkeletonData::Skin& skin, const std::string& slotName, const Json& slotDoc) {
        const int slot = data.FindSlot(slotName);
        if (slot < 0 || !slotDoc.is_object()) {
            Warn("skin " + skin.name + " names an unknown slot " + slotName);
            return;
        }
        for (const auto& [attName, a] : slotDoc.items()) {
            if (!a.is_object()) continue;
            SkeletonData::Attachment att;
            att.name = attName;
            const std::string image = Str(a, "image");
            // Without an image the attachment is still registered but has no sprite, so
            // CollectDrawParts passes over it.
            if (!image.empty()) att.sprite = Sprites::Load(image);
            // Placement relative to the slot's bone, built once here and multiplied by the bone's
            // world transform at draw time.
            att.local = Affine2::TRS({Num(a, "x", 0), Num(a, "y", 0)}, Num(a, "rotation", 0), {Num(a, "scaleX", 1), Num(a, "scaleY", 1)});
            const int index = AttachmentIndex(data.slots[static_cast<size_t>(slot)], attName);
            auto& row = skin.lookup[static_cast<size_t>(slot)];
            // New cells are -1, meaning "not in this skin". Setting index 2 in an empty row first
            // makes it -1, -1, -1.
            if (row.size() <= static_cast<size_t>(index)) row.resize(static_cast<size_t>(index) + 1, -1);
            // The size before the push is the position the new attachment is about to take, so
            // this line must come before the push.
            row[static_cast<size_t>(index)] = static_cast<int>(data.attachments.size());
            data.attachments.push_back(std::move(att));
        }
    }

    void Animations(const Json& list) {
        for (const auto& [animName, anim] : list.items()) {
            SkeletonData::Animation animation;
            animation.name = animName;
            // Raised by each timeline reader to the latest key time seen, and used as the duration
            // when the document gives none.
            float lastKey = 0;
            if (anim.is_object()) {
                if (auto bones = anim.find("bones"); bones != anim.end() && bones->is_object())
                    for (const auto& [boneName, timelines] : bones->items()) BoneTimelines(animation, boneName, timelines, lastKey);
                if (auto slots = anim.find("slots"); slots != anim.end() && slots->is_object())
                    for (const auto& [slotName, timelines] : slots->items()) SlotTimelines(animation, slotName, timelines, lastKey);
                // Must follow both timeline passes. Keys ending at 1.2 give a duration of 1.2
                // unless "duration" is set; negative values become 0.
                animation.duration = std::max(0.f, Num(anim, "duration", lastKey));
            }
            data.animations.push_back(std::move(animation));
        }
    }

    void BoneTimelines(SkeletonData::Animation& animation, const std::string& boneName, const Json& timelines, float& lastKey) {
        using BoneTimeline = SkeletonData::BoneTimeline;
        const int bone = data.FindBone(boneName);
        if (bone < 0 || !timelines.is_object()) {
            Warn("animation " + animation.name + " names an unknown bone " + boneName);
            return;
        }
        for (const auto& [kindName, keys] : timelines.items()) {
            BoneTimeline tl;
            tl.bone = bone;
            if (kindName == "rotate") tl.kind = BoneTimeline::Rotate;
            else if (kindName == "translate") tl.kind = BoneTimeline::Translate;
            else if (kindName == "scale") tl.kind = BoneTimeline::Scale;
            else {
                Warn("animation " + animation.name + " has an unknown timeline " + kindName);
                continue;
            }
            if (!keys.is_array()) continue;
            // Scale keys multiply the setup scale while translations are added, so a missing axis
            // must be 1 for the former and 0 for the latter to leave it unchanged.
            const float fallback = tl.kind == BoneTimeline::Scale ? 1.f : 0.f;
            for (const auto& k : keys) {
                if (!k.is_object()) continue;
                SkeletonData::Key key;
                key.time = Num(k, "time", 0);
                // Rotation has a single value, carried in x; Pose reads just that part.
                if (tl.kind == BoneTimeline::Rotate) key.x = Num(k, "value", 0);
                else {
                    key.x = Num(k, "x", fallback);
                    key.y = Num(k, "y", fallback);
                }
                key.curve = ParseCurve(k);
                lastKey = std::max(lastKey, key.time);
                tl.keys.push_back(key);
            }
            // Sample reads the first key without checking, so a timeline with no keys must not
            // reach the animation.
            if (tl.keys.empty()) continue;
            SortKeys(tl.keys);
            animation.bones.push_back(std::move(tl));
        }
    }

    // Gathers a slot's attachment switches and colour keys into one timeline. Either list may stay
    // empty, so Pose checks each before reading it.
    void SlotTimelines(SkeletonData::Animation& animation, const std::string& slotName, const Json& timelines, float& lastKey) {
        const int slot = data.FindSlot(slotName);
        if (slot < 0 || !timelines.is_object()) {
            Warn("animation " + animation.name + " names an unknown slot " + slotName);
            return;
        }
        SkeletonData::SlotTimeline tl;
        tl.slot = slot;
        if (auto keys = timelines.find("attachment"); keys != timelines.end() && keys->is_array()) {
            for (const auto& k : *keys) {
                if (!k.is_object()) continue;
                SkeletonData::AttachmentKey key;
                key.time = Num(k, "time", 0);
                const std::string att = Str(k, "name");
                // A key without a name gives -1, which hides the slot. A name no skin uses still
                // gets an index, and Find then returns null for it.
                key.attachment = att.empty() ? -1 : AttachmentIndex(data.slots[static_cast<size_t>(slot)], att);
                lastKey = std::max(lastKey, key.time);
                tl.attachment.push_back(key);
            }
            SortKeys(tl.attachment);
        }
        if (auto keys = timelines.find("color"); keys != timelines.end() && keys->is_array()) {
            for (const auto& k : *keys) {
                if (!k.is_object()) continue;
                SkeletonData::ColorKey key;
                key.time = Num(k, "time", 0);
                key.color = ParseColor(k.value("color", Json()), Color::White());
                key.curve = ParseCurve(k);
                lastKey = std::max(lastKey, key.time);
                tl.color.push_back(key);
            }
            SortKeys(tl.color);
        }
        if (!tl.attachment.empty() || !tl.color.empty()) animation.slots.push_back(std::move(tl));
    }
};

}  // namespace

// Returns data even for a bad document: a non-object gives an empty skeleton, and unusable entries
// inside a valid one are skipped or replaced by defaults.
std::shared_ptr<SkeletonData> SkeletonData::FromJson(const Json& doc, const std::string& name) {
    auto data = std::make_shared<SkeletonData>();
    data->name = name;
    data->source = doc;
    if (!doc.is_object()) {
        Log::Error("Skeleton " + name + " is not a JSON object");
        return data;
    }
    SkeletonReader read{*data, name};
    if (auto it = doc.find("bones"); it != doc.end() && it->is_array()) read.Bones(*it);
    // Has to run before the slots are read, since a slot on an unknown bone falls back to index 0.
    if (data->bones.empty()) data->bones.push_back(Bone{"root"});
    if (auto it = doc.find("slots"); it != doc.end() && it->is_array()) read.Slots(*it);
    if (auto it = doc.find("skins"); it != doc.end()) read.Skins(*it);
    if (auto it = doc.find("animations"); it != doc.end() && it->is_object()) read.Animations(*it);
    return data;
}

// Null means the resource gave no document; one that loads but is not an object still yields an
// empty skeleton from FromJson.
std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& resourcePath) {
    auto doc = Resources::LoadJson(resourcePath);
    if (!doc) return nullptr;
    return FromJson(*doc, resourcePath);
}

// Starts the animation from time 0, even if it is already playing. Track 0 is the only one. On an
// unknown name the current track goes on unchanged. The result points at the stored entry, which
// the next successful call overwrites.
const SkeletonAnimation::TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    if (track != 0 || !skeletonData) return nullptr;
    const auto* anim = skeletonData->FindAnimation(name);
    if (!anim) {
        Log::Warning("Animation not found: " + name);
        return nullptr;
    }
    track_ = TrackEntry{name, loop, 0, anim->duration};
    animation_ = anim;
    // Remembers which data the raw animation_ pointer belongs to, so Pose can tell when
    // skeletonData has been exchanged and look the name up again.
    animationData_ = skeletonData.get();
    dirty_ = true;
    return &*track_;
}

const SkeletonAnimation::TrackEntry* SkeletonAnimation::GetCurrent(int track) const {
    if (track != 0 || !track_) return nullptr;
    return &*track_;
}

// Negative times become 0. With a duration of 1, 2.5 wraps to 0.5 when looping and stops at 1
// otherwise. The duration check keeps fmod from dividing by zero, which would give NaN.
void SkeletonAnimation::SetTrackTime(float seconds) {
    if (!track_) return;
    track_->time = std::max(0.f, seconds);
    if (track_->loop && track_->duration > 0) track_->time = std::fmod(track_->time, track_->duration);
    else if (!track_->loop) track_->time = std::min(track_->time, track_->duration);
    dirty_ = true;
}

void SkeletonAnimation::SetSkin(const std::string& skin) {
    // An unknown name is refused and the current skin stays, but a skeleton that lists no skins
    // accepts any name.
    if (skeletonData && !skeletonData->skins.empty() && !skeletonData->HasSkin(skin)) {
        Log::Warning("Skin not found: " + skin);
        return;
    }
    skin_ = skin;
    dirty_ = true;
}

void SkeletonAnimation::SetSlotsToSetupPose() {
    ++setupPoseCount_;
    if (!skeletonData) return;
    slotState_.resize(skeletonData->slots.size());
    for (size_t i = 0; i < slotState_.size(); ++i)
        slotState_[i] = {skeletonData->slots[i].attachment, skeletonData->slots[i].color};
    dirty_ = true;
}

// Poses at once, even when nothing is marked stale. The counter covers these explicit calls, not
// the poses EnsurePosed makes.
void SkeletonAnimation::Apply() {
    ++applyCount_;
    Pose();
}

// Lets several changes in a row cost a single pose. Comparing the data pointer also catches a
// skeletonData that was replaced without setting dirty_.
void SkeletonAnimation::EnsurePosed() const {
    if (dirty_ || posedData_ != skeletonData.get()) Pose();
}

// Setup pose, then the current animation at the track time; bones in list order (parents first).
void SkeletonAnimation::Pose() const {
    const SkeletonData* data = skeletonData.get();
    posedData_ = data;
    dirty_ = false;
    if (!data) {
        world_.clear();
        slotState_.clear();
        return;
    }
    // animation_ points into the earlier data, so it must be looked up again by name before use.
    // If the new skeleton lacks that animation the pointer becomes null and the setup pose shows.
    if (track_ && animationData_ != data) {
        animation_ = data->FindAnimation(track_->animation);
        animationData_ = data;
    }
    const SkeletonData::Animation* anim = track_ ? animation_ : nullptr;
    const float t = track_ ? track_->time : 0.f;

    const size_t boneCount = data->bones.size();
    // Local pose per bone: position, rotation, scale.
    thread_local std::vector<SkeletonData::Bone> local;
    // Works on a copy, so the timelines leave the setup pose in the shared data untouched. The
    // thread-local buffer keeps its memory between calls.
    local.assign(data->bones.begin(), data->bones.end());
    if (anim) {
        // Keys are relative to the setup pose: a bone at rotation 30 with a key of 15 ends at 45,
        // and scale 2 with a key of 0.5 ends at 1.
        for (const auto& tl : anim->bones) {
            auto& b = local[static_cast<size_t>(tl.bone)];
            const Vec2 v = Sample(tl.keys, t);
            switch (tl.kind) {
                case SkeletonData::BoneTimeline::Rotate: b.rotation += v.x; break;
                case SkeletonData::BoneTimeline::Translate: b.position = b.position + v; break;
                case SkeletonData::BoneTimeline::Scale: b.scale = {b.scale.x * v.x, b.scale.y * v.y}; break;
            }
        }
    }
    world_.resize(boneCount);
    for (size_t i = 0; i < boneCount; ++i) {
        const auto& b = local[i];
        const Affine2 m = Affine2::TRS(b.position, b.rotation, b.scale);
        // The parent must have a smaller index, so that its entry in world_ was already written in
        // this pass; a bone failing that test is placed as a root.
        world_[i] = b.parent >= 0 && static_cast<size_t>(b.parent) < i ? world_[static_cast<size_t>(b.parent)] * m : m;
    }

    slotState_.resize(data->slots.size());
    // Slots start from setup on every pose, so a switch or tint from an earlier time or animation
    // does not linger.
    for (size_t i = 0; i < slotState_.size(); ++i)
        slotState_[i] = {data->slots[i].attachment, data->slots[i].color};
    if (anim) {
        for (const auto& tl : anim->slots) {
            auto& s = slotState_[static_cast<size_t>(tl.slot)];
            // Before its first attachment key the slot keeps its setup attachment. Colour differs:
            // Sample gives the first key's colour even earlier than that key.
            if (!tl.attachment.empty() && t >= tl.attachment.front().time)
                s.attachment = tl.attachment[KeyAt(tl.attachment, t)].attachment;
            if (!tl.color.empty()) s.color = Sample(tl.color, t);
        }
    }
}

// Appends to out without clearing it, in slot list order, so later slots come later in the list.
void SkeletonAnimation::CollectDrawParts(std::vector<SkeletonDrawPart>& out) const {
    if (!skeletonData) return;
    EnsurePosed();
    const SkeletonData& data = *skeletonData;
    const SkeletonData::Skin* skin = data.FindSkin(skin_);
    // Stands in for attachments the chosen skin lacks, slot by slot. It is null when the chosen
    // skin is "default" itself, as a second lookup would find nothing new.
    const SkeletonData::Skin* fallback = skin_ == "default" ? nullptr : data.FindSkin("default");
    for (size_t i = 0; i < data.slots.size(); ++i) {
        const SlotState& s = slotState_[i];
        if (s.attachment < 0 || s.color.a <= 0) continue;
        const int slot = static_cast<int>(i);
        const SkeletonData::Attachment* att = skin ? skin->Find(data, slot, s.attachment) : nullptr;
        if (!att && fallback) att = fallback->Find(data, slot, s.attachment);
        if (!att || !att->sprite) continue;
        // Read right to left: the attachment's own placement first, then its bone's world
        // transform, giving skeleton space.
        out.push_back({att->sprite, world_[static_cast<size_t>(data.slots[i].bone)] * att->local, s.color});
    }
}

// The name is checked before posing, because world_ can be indexed only with a bone of the current
// data after EnsurePosed. Without data or for an unknown bone a default Affine2 comes back.
Affine2 SkeletonAnimation::BoneLocalToSkeleton(const std::string& bone) const {
    if (!skeletonData) return {};
    const int index = skeletonData->FindBone(bone);
    if (index < 0) return {};
    EnsurePosed();
    return world_[static_cast<size_t>(index)];
}

// Gives the name the pose selects, whether or not the current skin has a sprite for it; empty when
// the slot is unknown or shows nothing.
std::string SkeletonAnimation::SlotAttachment(const std::string& slot) const {
    if (!skeletonData) return {};
    const int index = skeletonData->FindSlot(slot);
    if (index < 0) return {};
    EnsurePosed();
    const int att = slotState_[static_cast<size_t>(index)].attachment;
    if (att < 0) return {};
    return skeletonData->slots[static_cast<size_t>(index)].attachmentNames[static_cast<size_t>(att)];
}

// Advances the track by the scaled frame time. With a duration of 1, going from 0.9 by 0.2 wraps
// to 0.1 when looping and holds at 1 otherwise. Posing itself waits until a getter needs it.
void SkeletonAnimation::Update() {
    if (track_) {
        track_->time += Time::deltaTime() * timeScale;
        if (track_->loop && track_->duration > 0) track_->time = std::fmod(track_->time, track_->duration);
        else if (!track_->loop && track_->time > track_->duration) track_->time = track_->duration;
    }
    dirty_ = true;
}

}  // namespace engine
