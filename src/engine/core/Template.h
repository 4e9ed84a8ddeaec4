#pragma once
// Templates (prefabs): a named builder that makes a configured object tree. Instantiate builds a
// new tree; its Awake hooks run once the whole tree exists. prototype() is one tree built under
// an inactive holder, never awake, for reading a template's configured fields.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;
    Template() = default;
    Template(std::string name, Builder builder);

    explicit operator bool() const { return data_ != nullptr; }
    const std::string& name() const;
    std::uint64_t id() const { return data_ ? data_->id : 0; }

    GameObject* Instantiate(Transform* parent = nullptr) const;
    template <class T>
    T* Instantiate(Transform* parent = nullptr) const {
        GameObject* go = Instantiate(parent);
        return go ? go->GetComponent<T>() : nullptr;
    }
    GameObject* prototype() const;
    template <class T>
    T* Get() const {
        GameObject* p = prototype();
        return p ? p->GetComponent<T>() : nullptr;
    }
    bool operator==(const Template& o) const { return data_ == o.data_; }

private:
    struct Data {
        std::string name;
        Builder builder;
        std::uint64_t id;
        Ref<GameObject> prototype;
    };
    GameObject* Build(Transform* parent) const;
    std::shared_ptr<Data> data_;
};

}  // namespace engine
