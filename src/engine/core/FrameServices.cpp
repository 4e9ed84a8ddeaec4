#include "engine/core/FrameServices.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
struct Entry {
    int id;
    std::function<void()> poll;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}
int g_nextId = 1;
}  // namespace

int FrameServices::Add(std::function<void()> poll) {
    const int id = g_nextId++;
    entries().push_back({id, std::move(poll)});
    return id;
}

void FrameServices::Remove(int id) {
    std::erase_if(entries(), [id](const Entry& e) { return e.id == id; });
}

void FrameServices::Run() {
    // A copy: a service may add or remove services while it runs.
    const auto list = entries();
    for (const auto& e : list)
        if (e.poll) e.poll();
}

}  // namespace engine
