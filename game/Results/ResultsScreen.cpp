/*
 * Runs the end of a fight from opening to the way home. OpenResultsScreen sets the bonus, resets
 * and fills the visuals, then grants the free rewards, so these are already given before either
 * button is pressed. Each button hands a callback to the ads manager; the callbacks share _isOpen,
 * and the first one to clear it decides how the screen is left. All items, free or bonus, go
 * through GenerateReward to the game's waiting list, which places them on the main board or queues
 * them.
 */
#include "game/Results/ResultsScreen.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Resources/IconResourceManager.h"
#include "game/Game.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Objects/MergeGridObject.h"
#include "services/Ads/AdsManager.h"
#include "services/Hub/VQManager.h"
#include "services/I18n/I18nManager.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(ResultsScreen, field(&ResultsScreen::header, "header"),
                      field(&ResultsScreen::winHeader, "winHeader"),
                      field(&ResultsScreen::loseHeader, "loseHeader"),
                      field(&ResultsScreen::bNoThanks, "bNoThanks"),
                      field(&ResultsScreen::winButton, "winButton"),
                      field(&ResultsScreen::loseButton, "loseButton"), field(&ResultsScreen::body, "body"),
                      field(&ResultsScreen::bClaim, "bClaim"),
                      field(&ResultsScreen::rewardIcons, "rewardIcons"),
                      field(&ResultsScreen::iRewardedResource, "iRewardedResource"),
                      field(&ResultsScreen::tRewarded, "tRewarded"))

namespace {
constexpr int kWinRewards = 3;
constexpr int kLoseRewards = 1;
// Items given for the watched ad, on top of the free ones: a win with the ad brings 3 + 3 = 6, a
// loss 1 + 2 = 3.
constexpr int kWinBonus = 3;
constexpr int kLoseBonus = 2;
constexpr float kBodyPopTime = 1.0f;
constexpr float kIconPopTime = 0.5f;
// Icons 0, 1 and 2 start at 0.5 s, 0.75 s and 1 s; with a pop of 0.5 s the last one is full size
// at 1.5 s.
constexpr float kIconFirstDelay = 0.5f;
constexpr float kIconStagger = 0.25f;
// The bonus icon sits in the gap between the translated "GET" and the plus sign.
constexpr const char* kCaptionKey = "GET";
const std::string kCaptionGap = std::string(9, ' ') + "+ ";

// Falls back to the key itself when the hub or the translations are missing, so the caption still
// reads "GET".
std::string Translate(const char* key) {
    GameUtils::VQManager* hub = VQBehaviour::VQMANAGER.get();
    GameUtils::I18nManager* i18n = hub ? hub->i18nManager().get() : nullptr;
    return i18n ? i18n->GetString(key) : std::string(key);
}

GameUtils::AdsManager* Ads() {
    GameUtils::VQManager* hub = VQBehaviour::VQMANAGER.get();
    return hub ? hub->adsManager().get() : nullptr;
}

// Older tweens are killed first, or they would go on writing the scale. The scale is set to zero
// at once, so the object stays invisible through the delay.
void PopIn(engine::Transform& t, float duration, float delay) {
    engine::Tweens::KillTweensOf(t);
    t.SetLocalScale(engine::Vector3::zero());
    engine::Tweens::Scale(t, 1.0f, duration).SetEase(engine::Ease::OutBack).SetDelay(delay);
}
}  // namespace

ResultsScreen::ResultsScreen(const ResultsScreen& other)
    : VQBehaviour(other),
      header(other.header),
      winHeader(other.winHeader),
      loseHeader(other.loseHeader),
      bNoThanks(other.bNoThanks),
      winButton(other.winButton),
      loseButton(other.loseButton),
      body(other.body),
      bClaim(other.bClaim),
      rewardIcons(other.rewardIcons),
      iRewardedResource(other.iRewardedResource),
      tRewarded(other.tRewarded) {}

void ResultsScreen::Start() {
    VQBehaviour::Start();
    if (engine::Button* b = bNoThanks.get())
        _noThanksClick = b->onClick.Subscribe(*this, [this] { OnNoThanks(); });
    if (engine::Button* b = bClaim.get()) _claimClick = b->onClick.Subscribe(*this, [this] { OnClaim(); });
}

bool ResultsScreen::InResourceFamiliesSample() {
    Game* g = GAME.get();
    return g && g->ABResourceFamilies();
}

MergeFamily ResultsScreen::DrawAttackOrDefense() {
    return engine()->random().Range(0, 2) == 0 ? MergeFamily::Attack : MergeFamily::Defense;
}

// Each call draws anew, so inside the sample the three rewards of a win can mix Attack and
// Defense; outside it they are all Resource.
MergeFamily ResultsScreen::DrawRewardFamily() {
    return InResourceFamiliesSample() ? DrawAttackOrDefense() : MergeFamily::Resource;
}

// A missing image or sprite leaves the current picture in place.
void ResultsScreen::ShowSprite(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (image && sprite) image->sprite = sprite->path();
}

void ResultsScreen::GoHome() {
    if (Game* g = GAME.get()) g->SetState(Game::States::Home);
}

void ResultsScreen::OpenResultsScreen(bool isWin) {
    _isOpen = true;
    // Must be set before SetupRewardedResource, which prints this number in the caption.
    _rewardedBonusNumber = isWin ? kWinBonus : kLoseBonus;
    SetupRewardedResource();
    // Starts at 1 because icon 0 belongs to the reward that a loss gives too. The parent is
    // switched, which also hides whatever else sits under it.
    for (size_t i = 1; i <= 2 && i < rewardIcons.size(); ++i)
        if (engine::Image* icon = rewardIcons[i].get())
            if (engine::GameObject* parent = icon->gameObject()->parent()) parent->SetActive(isWin);
    for (const engine::Ref<engine::Image>& icon : rewardIcons)
        if (icon) {
            // Clears what an earlier opening left: a pending pop would otherwise bring back an
            // icon this outcome does not show. RewardUIAnimation later scales up only the icons in
            // use.
            engine::Tweens::KillTweensOf(*icon->transform());
            icon->transform()->SetLocalScale(engine::Vector3::zero());
        }
    Display();
    ShowSprite(header.get(), isWin ? winHeader : loseHeader);
    if (engine::Button* b = bNoThanks.get())
        ShowSprite(b->gameObject()->GetComponent<engine::Image>(), isWin ? winButton : loseButton);
    if (engine::Transform* panel = body.get()) PopIn(*panel, kBodyPopTime, 0.0f);
    GenerateRewards(isWin, true);
}

// Draws the bonus family once per call and stores it, so the item granted after the ad matches the
// icon shown. The family is set even when the icon resources are missing; only the picture is
// skipped then.
void ResultsScreen::SetupRewardedResource() {
    IconResourceManager* icons = IconResourceManager::Instance.get();
    if (InResourceFamiliesSample()) {
        _rewardedResource = DrawAttackOrDefense();
        if (icons)
            ShowSprite(iRewardedResource.get(),
                       _rewardedResource == MergeFamily::Defense ? icons->defenseIcon : icons->attackIcon);
    } else {
        _rewardedResource = MergeFamily::Resource;
        if (icons && !icons->resourceIcons.empty())
            ShowSprite(iRewardedResource.get(), icons->resourceIcons[0]);
    }
    // After a win with "GET" untranslated the text is "GET", nine spaces, then "+ 3!"; after a
    // loss it ends in "+ 2!".
    if (engine::Text* caption = tRewarded.get())
        caption->text = Translate(kCaptionKey) + kCaptionGap + std::to_string(_rewardedBonusNumber) + "!";
}

// Grants and animates in one pass, so each icon shows the family that was really drawn. The item
// is granted even if its icon is missing or animation is off.
void ResultsScreen::GenerateRewards(bool isWin, bool withUIAnimation) {
    const int count = isWin ? kWinRewards : kLoseRewards;
    for (int index = 0; index < count; ++index) {
        const MergeFamily family = DrawRewardFamily();
        GenerateReward(family, 0);
        if (withUIAnimation) RewardUIAnimation(family, 0, index);
    }
}

MergeGridObject* ResultsScreen::GenerateRandomReward() {
    return GenerateReward(DrawRewardFamily(), 0);
}

// Null does not tell the caller why: there may be no board, in which case the reward is not
// queued, or the waiting list returned no item.
MergeGridObject* ResultsScreen::GenerateReward(MergeFamily family, int tier) {
    Game* g = GAME.get();
    MergeGrid* board = g ? g->mainMergeGrid.get() : nullptr;
    if (!board) {
        DebugLogError("ResultsScreen : no main board for the reward", this);
        return nullptr;
    }
    // A full board keeps the reward waiting for room; the screens say so.
    return g->rewardsWaiting().Grant(*engine(), *board, family, tier);
}

// Only tweens up to full size, so the icon must already be at scale zero, as OpenResultsScreen
// leaves it. An index beyond the authored icons is ignored.
void ResultsScreen::RewardUIAnimation(MergeFamily family, int tier, int index) {
    if (index < 0 || static_cast<size_t>(index) >= rewardIcons.size()) return;
    engine::Image* icon = rewardIcons[static_cast<size_t>(index)].get();
    if (!icon) return;
    engine::Tweens::Scale(*icon->transform(), 1.0f, kIconPopTime)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(kIconFirstDelay + kIconStagger * static_cast<float>(index));
    IconResourceManager* icons = IconResourceManager::Instance.get();
    if (!icons) return;
    // Outside the sample the tier picks the picture and the family is ignored; inside it the
    // family picks the picture and the tier is ignored.
    if (!InResourceFamiliesSample()) {
        if (tier >= 0 && static_cast<size_t>(tier) < icons->resourceIcons.size())
            ShowSprite(icon, icons->resourceIcons[static_cast<size_t>(tier)]);
    } else if (family == MergeFamily::Defense) {
        ShowSprite(icon, icons->defenseIcon);
    } else if (family == MergeFamily::Attack) {
        ShowSprite(icon, icons->attackIcon);
    }
}

void ResultsScreen::OnNoThanks() {
    GameUtils::AdsManager* ads = Ads();
    // The ad may end after this screen is destroyed, so the callback goes through a Ref.
    engine::Ref<ResultsScreen> self(this);
    auto leave = [self] {
        ResultsScreen* live = self.get();
        // Stops a second press or a late callback from sending the game home again after the
        // screen has been left.
        if (!live || !live->_isOpen) return;
        live->_isOpen = false;
        GoHome();
    };
    if (ads)
        ads->ShowInterstitial(leave, -1.0f, false);
    else
        leave();
}

void ResultsScreen::OnClaim() {
    GameUtils::AdsManager* ads = Ads();
    // Without ads there is nothing to watch, so no bonus is given and the screen stays open; No
    // Thanks still leads home.
    if (!ads) {
        DebugLogWarning("ResultsScreen : no ads manager, no bonus", this);
        return;
    }
    engine::Ref<ResultsScreen> self(this);
    ads->ShowRewarded([self](bool hasWatched) {
        if (ResultsScreen* live = self.get()) live->OnRewardedClosed(hasWatched);
    });
}

void ResultsScreen::OnRewardedClosed(bool hasWatched) {
    // Skipped or failed: the screen stays as it was, both buttons still there.
    if (!hasWatched || !_isOpen) return;
    // Cleared before the grants, so another ad answer cannot grant the bonus twice.
    _isOpen = false;
    for (int i = 0; i < _rewardedBonusNumber; ++i) GenerateReward(_rewardedResource, 0);
    GoHome();
}

}  // namespace Velquin
