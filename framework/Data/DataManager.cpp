#include "framework/Data/DataManager.h"

#include <algorithm>

#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(DataManager)

DataManager* VQBehaviour::dataManager() const {
    return DATAMANAGER.get();
}
void VQBehaviour::SetDataManager(DataManager* d) {
    DATAMANAGER = d;
}

void DataManager::Awake() {
    ADataManager::Awake();
    SetDataManager(this);
}

// Leaving the game saves; the store folds its log into its file and syncs it when it closes, after
// the saves of every other part's leaving (a fold here would be followed by their writes and a
// second fold).
void DataManager::OnApplicationQuit() {
    // Listeners run before the base class handles the quit.
    _onSave.Raise();
    ADataManager::OnApplicationQuit();
}

// A paused game folds the store's log into its file and syncs it, so what was played survives a
// power loss too, not only the process's death (the system may end a paused game at any time).
void DataManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    _onSave.Raise();
    ForceSave();
}

int DataManager::GetLevel() {
    return GetInt(LEVEL, DEFAULT_LEVEL);
}

int DataManager::NextLevel() {
    // A missing entry counts as level 1, so the first call stores and returns 2. No upper limit
    // applies here.
    int level = GetLevel() + 1;
    SetInt(LEVEL, level);
    return level;
}

int DataManager::PrevLevel() {
    int level = std::max(GetLevel() - 1, DEFAULT_LEVEL);
    SetInt(LEVEL, level);
    return level;
}

std::string DataManager::GetPseudo() {
    return GetString(PSEUDO, "Player");
}
void DataManager::SetPseudo(const std::string& pseudo) {
    SetString(PSEUDO, pseudo);
}
int DataManager::GetNumCharacter() {
    return GetInt(NUMCHARACTER, -1);
}
void DataManager::SetNumCharacter(int num) {
    SetInt(NUMCHARACTER, num);
}
void DataManager::UnlockNumCharacter(int num) {
    SetInt(std::string(NUMCHARACTER) + std::to_string(num), 1);
}

bool DataManager::IsUnlockNumCharacter(int num) {
    // This query writes on every call, and must do so before the read for character 0 to pass on
    // an empty store.
    UnlockNumCharacter(0);
    return GetInt(std::string(NUMCHARACTER) + std::to_string(num), 0) == 1;
}

bool DataManager::GetDinosaurTypeUnlocked(PlayerDinosaurType dinosaurType) {
    return GetBool(std::string(DINO_TYPE) + std::string(ToString(dinosaurType)), false);
}

void DataManager::SetDinosaurTypeUnlocked(PlayerDinosaurType dinosaurType) {
    SetBool(std::string(DINO_TYPE) + std::string(ToString(dinosaurType)), true);
}

}  // namespace Velquin
