#pragma once
// A multicast event of the UI toolkit (a button's onClick, a toggle's onValueChanged).
// Listeners may add or remove listeners while it is raised; those changes apply next time.
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    /// Returns an id for RemoveListener.
    int AddListener(Listener l) {
        listeners_.push_back({++nextId_, std::move(l)});
        return nextId_;
    }
    void RemoveListener(int id) { std::erase_if(listeners_, [id](const auto& e) { return e.first == id; }); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke(Args... args) const {
        const auto copy = listeners_;
        for (const auto& [id, l] : copy)
            if (l) l(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

}  // namespace engine::ui
