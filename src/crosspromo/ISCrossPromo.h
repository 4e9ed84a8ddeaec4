#pragma once
// Owner of the saved cross-promotion record; opens promoted applications. (Only its start is
// called so far; the record and the server list come with the promotion strip.)
namespace ISPlugins::CrossPromo {

class ISCrossPromo {
public:
    static ISCrossPromo& Instance() {
        static ISCrossPromo instance;
        return instance;
    }
    void Init() { _initialized = true; }
    bool IsInitialized() const { return _initialized; }

private:
    bool _initialized = false;
};

}  // namespace ISPlugins::CrossPromo
