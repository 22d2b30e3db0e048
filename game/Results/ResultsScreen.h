#pragma once
// The end of a fight: grants the free reward items onto the main board at once (3 after a win, 1
// after a loss) with staggered pop-in icons, offers more of one announced family for a watched
// rewarded ad, and leaves for the home screen by either button, each through its ad flow.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/RegistrationAccess.h"
#include "engine/resources/Sprite.h"
#include "framework/Core/VQBehaviour.h"
#include "merge/Data/MergeFamily.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Velquin {

class MergeGridObject;

class ResultsScreen : public VQBehaviour {
public:
    engine::Ref<engine::Image> header;
    std::shared_ptr<engine::Sprite> winHeader;
    std::shared_ptr<engine::Sprite> loseHeader;
    engine::Ref<engine::Button> bNoThanks;
    std::shared_ptr<engine::Sprite> winButton;
    std::shared_ptr<engine::Sprite> loseButton;
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Button> bClaim;
    // One per free reward, at least 3; icons 1 and 2 sit under parents shown only after a win.
    std::vector<engine::Ref<engine::Image>> rewardIcons;
    engine::Ref<engine::Image> iRewardedResource;
    engine::Ref<engine::Text> tRewarded;

    ResultsScreen() = default;
    // A copy takes the authored references; it wires its own buttons.
    ResultsScreen(const ResultsScreen& other);

    MergeFamily rewardedResource() const { return _rewardedResource; }
    int rewardedBonusNumber() const { return _rewardedBonusNumber; }

    // Opens the screen for the fight's outcome and grants the free rewards.
    void OpenResultsScreen(bool isWin);
    // The free rewards: 3 after a win, else 1; with their icons when `withUIAnimation`.
    void GenerateRewards(bool isWin, bool withUIAnimation);
    // One free reward of a random allowed family, tier 0; null when it waits for room.
    MergeGridObject* GenerateRandomReward();
    // An item of `family` and `tier` on the main board's first empty slot, popping to full size;
    // on a full board it waits in the game's list for room (null then).
    MergeGridObject* GenerateReward(MergeFamily family, int tier);
    // Picks the bonus family and fills its icon and caption.
    void SetupRewardedResource();
    // Pops in reward icon `index` with the picture of `family` and `tier`.
    void RewardUIAnimation(MergeFamily family, int tier, int index);

    // The two buttons' actions.
    void OnNoThanks();
    void OnClaim();

protected:
    void Start() override;

private:
    VQ_REGISTRATION_ACCESS(ResultsScreen)

    static bool InResourceFamiliesSample();
    MergeFamily DrawAttackOrDefense();
    MergeFamily DrawRewardFamily();
    void OnRewardedClosed(bool hasWatched);
    static void ShowSprite(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite);
    static void GoHome();

    MergeFamily _rewardedResource = MergeFamily::Resource;
    int _rewardedBonusNumber = 0;
    // Between an opening and the way home; a late ad answer changes nothing after that.
    bool _isOpen = false;
    engine::ScopedConnection _noThanksClick;
    engine::ScopedConnection _claimClick;
};

}  // namespace Velquin
