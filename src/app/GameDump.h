#pragma once
// The `dump FILE` snapshot of the running game, for scripts and checks. Its members (kept
// stable, documented in README.md): scene, mode, classic_level, challenge_level, gems, keys,
// time_scale, popups, hud, branches, selected_branch, flights_pending, sounds, where things are
// on the screen (screen, branch_rects, birds_rects, buttons: rectangles [x, y, w, h] in pixels
// from the bottom-left corner), alert, stuck, and every member other folders contribute through
// engine::StateDump ("tutorial", "ads", ...).
#include <string>

#include "engine/core/Json.h"

namespace app {

engine::Json GameDump();
/// Writes GameDump() to the file; an empty text or why it could not be written.
std::string WriteGameDump(const std::string& file);

}  // namespace app
