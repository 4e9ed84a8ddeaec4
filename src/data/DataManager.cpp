#include "data/DataManager.h"

DataManager& DataManager::Instance() {
    static DataManager instance;
    return instance;
}
