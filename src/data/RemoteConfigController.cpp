#include "data/RemoteConfigController.h"

#include "data/ConfigGame.h"

void RemoteConfigController::Awake() {
    BaseController::Awake();
    if (!Consts::ConfigGame::EnableRemoteConfig) _isFetchDone = true;
}

void RemoteConfigController::InitializeFirebase() { _isFetchDone = true; }
