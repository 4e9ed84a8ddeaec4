#pragma once
// What differs between the desktop and the web page, for the code above the engine to ask about
// instead of testing the build itself.
#include <functional>
#include <optional>
#include <string>

namespace engine::Platform {

/// True in the web build (a browser page; no threads, no child processes).
bool web();
/// Whether work may run on threads of its own. Where it may not (the web page), work that runs
/// on a worker thread on the desktop runs in slices on the main loop instead.
bool threads();
/// The end of a frame: waits `seconds` (0: none) and, in the page, hands control back to the
/// browser so it can draw the canvas and deliver input before the next frame.
void EndFrame(double seconds);
/// The player data folder's changes are kept for good before this returns: in the page they are
/// written to the browser's storage (IndexedDB); on the desktop the files are already there.
/// False when that failed.
bool CommitStorage();

// The page's automation entry (window.roost). Nothing of this is ever called on the desktop.
namespace page {
/// A script handed to roost.run that has not been taken yet.
std::optional<std::string> TakeScript();
/// Answers the oldest roost.run: its exit status and the failing line's message (empty: none).
void FinishScript(int status, const std::string& error);
/// What roost.dump() returns: the snapshot as JSON text.
void SetDumpProvider(std::function<std::string()> provider);
/// A member of the page's address (?headless=1 gives "1"); empty when absent.
std::string Query(const std::string& name);
/// The first game frame has been drawn (the page's start-up measure).
void FirstFrameDrawn();
/// While one lives, the game runs from a page event (the tab being hidden) rather than from its
/// own loop, which cannot wait there: CommitStorage returns at once, and the page writes the
/// data folder to IndexedDB when the event has been handled.
class FromPageEvent {
public:
    FromPageEvent();
    ~FromPageEvent();
    FromPageEvent(const FromPageEvent&) = delete;
    FromPageEvent& operator=(const FromPageEvent&) = delete;
};
}  // namespace page

}  // namespace engine::Platform
