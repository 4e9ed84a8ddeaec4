#pragma once
// Work outside the game that the game waits for: a web request or download in flight, the first
// decode of a medium. The network and the media decoders raise the count while such work runs
// (from any thread); the frame loop of a headless run reads it. A headless run steps a fixed
// 1/60 s per frame as fast as it can, which would make the outside world look very slow to the
// game (a download of 0.3 s spanning minutes of game time); while the count is above zero its
// frames are paced to real time instead, one step per step of wall time, so a time limit the
// game puts on such work means the same off-screen as in a window.
namespace engine {

class OutsideWork {
public:
    static void Begin();
    static void End();
    /// Operations in flight now.
    static int pending();

    /// Headless frame loops call this before each fixed step of `stepSeconds`: while outside
    /// work is pending it sleeps until that step is due in wall time (steps paced one after the
    /// other from the first paced frame); otherwise it returns at once.
    static void PaceHeadlessStep(double stepSeconds);

    /// Raises the count for its lifetime, or until Done.
    class Scope {
    public:
        Scope() { Begin(); }
        ~Scope() { Done(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        void Done() {
            if (held_) End();
            held_ = false;
        }

    private:
        bool held_ = true;
    };
};

}  // namespace engine
