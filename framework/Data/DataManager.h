#pragma once
// The game's store: level, player name, chosen character and its unlocks, dinosaur-type unlocks.
// Registered as VQBehaviour::DATAMANAGER at creation.
#include <string>

#include "engine/core/Event.h"
#include "framework/Data/ADataManager.h"
#include "framework/Data/PlayerDinosaurType.h"

namespace Velquin {

class DataManager : public ADataManager {
public:
    static constexpr const char* PSEUDO = "PSEUDO";
    static constexpr const char* LEVEL = "LEVEL";
    static constexpr const char* NUMCHARACTER = "NUMCHARACTER";
    static constexpr int DEFAULT_LEVEL = 1;
    static constexpr const char* DINO_TYPE = "DINO_TYPE";

    DataManager() : ADataManager("", 1) {}

    engine::Event<>& onSave() { return _onSave; }

    int GetLevel();
    int NextLevel();
    // Never below DEFAULT_LEVEL.
    int PrevLevel();
    std::string GetPseudo();
    void SetPseudo(const std::string& pseudo);
    int GetNumCharacter();
    void SetNumCharacter(int num);
    void UnlockNumCharacter(int num);
    // Character 0 is always unlocked (stored on the way).
    bool IsUnlockNumCharacter(int num);
    bool GetDinosaurTypeUnlocked(PlayerDinosaurType dinosaurType);
    void SetDinosaurTypeUnlocked(PlayerDinosaurType dinosaurType);
    void Save() { _onSave.Raise(); }

protected:
    void Awake() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Event<> _onSave;
};

}  // namespace Velquin
