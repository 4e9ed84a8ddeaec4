/*
 * Waits in a coroutine for the end of the frame, then loads the "Loading" scene and polls until it
 * is done.
 */
#include "flow/BootController.h"

#include "engine/core/Scene.h"

void BootController::Start() { StartCoroutine(LoadLoadingScene()); }

engine::Routine BootController::LoadLoadingScene() {
    co_await engine::WaitForEndOfFrame();
    auto op = engine::SceneManager::LoadSceneAsync("Loading");
    while (op && !op->isDone()) co_await engine::NextFrame();
}
