/*
 * Runs the consent screen from creation to close. At creation the policy addresses are read, the
 * partner buttons are built from them, the screen is hidden and the step buttons are wired. Show
 * keeps the caller's action and opens step 1, and ShowStep then swaps the panels so that one shows
 * at a time. Every accept button stores consents through the data manager, if there is one, and
 * ends in Close, which hides the screen and runs the kept action once.
 */
#include "services/Gdpr/GdprManager.h"

#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/platform/BrowserOpener.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/RectLayout.h"
#include "services/Data/VQDataManager.h"
#include "services/Hub/VQManager.h"
#include "services/I18n/I18nManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_RECORD(GdprManager::Privacy, field(&GdprManager::Privacy::label, "label"),
                   field(&GdprManager::Privacy::link, "link"),
                   field(&GdprManager::Privacy::display, "display"))

VQ_REGISTER_COMPONENT(GdprManager, field(&GdprManager::canvas, "canvas"),
                      field(&GdprManager::pfBPrivacy, "pfBPrivacy"),
                      field(&GdprManager::gridPrivacies, "gridPrivacies"),
                      field(&GdprManager::step1, "step1"), field(&GdprManager::step2, "step2"),
                      field(&GdprManager::step3, "step3"), field(&GdprManager::bS1Accept, "bS1Accept"),
                      field(&GdprManager::bS1No, "bS1No"), field(&GdprManager::bS2Accept, "bS2Accept"),
                      field(&GdprManager::bS2Next, "bS2Next"), field(&GdprManager::bS3Accept, "bS3Accept"),
                      field(&GdprManager::bS3Back, "bS3Back"),
                      field(&GdprManager::togAnalytics, "togAnalytics"),
                      field(&GdprManager::togAds, "togAds"), field(&GdprManager::texts, "texts"),
                      field(&GdprManager::privacies, "privacies"))

namespace {
constexpr const char* kLogPrefix = "[GameUtils - GDPR] ";
constexpr int kGridColumns = 2;
// Serves twice in PlaceInGrid: as the gap between rows and as the width taken off each button.
constexpr float kGridSpacing = 16.0f;

void ReplaceAll(std::string& text, std::string_view marker, std::string_view value) {
    // An empty marker matches at every position, so the loop below would never end.
    if (marker.empty()) return;
    // The search resumes after the inserted value, so a value that itself contains the marker is
    // not replaced again within this call.
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}
}  // namespace

// The partners that receive data; the addresses of their policies are settings (PRIVACY_LINKS).
GdprManager::GdprManager()
    : privacies{{"AdColony", "", true},  {"Amazon", "", false},    {"AppLovin", "", true},
                {"Facebook", "", true},  {"Fyber", "", true},      {"Google", "", true},
                {"InMobi", "", true},    {"IronSource", "", true}, {"Line", "", true},
                {"Mintegral", "", true}, {"MyTarget", "", true},   {"ByteDance", "", true},
                {"Smaato", "", false},   {"TapJoy", "", false},    {"Tenjin", "", true},
                {"TikTok", "", true},    {"Chartboost", "", true}, {"Vungle", "", true}} {}

// LoadLinks must come before BuildPrivacies, because each button takes its own copy of the address
// when it is made.
void GdprManager::Awake() {
    BaseManager::Awake();
    LoadLinks();
    BuildPrivacies();
    HideAll();
    ReplaceGameName();
    WireButtons();
    // Translated labels write their text again from their key (on their own creation, when a step
    // first shows, and on a change of language): the marker is replaced after each of them.
    if (I18nManager* i18n = Manager<I18nManager>())
        i18n->onChange.Subscribe(*this, [this] { ReplaceGameName(); });
}

// ---------------------------------------------------------------- partners

void GdprManager::LoadLinks() {
    std::optional<std::string> text = engine()->GetSystem<engine::ResourceStore>().ReadText(PRIVACY_LINKS);
    if (!text) return;
    std::shared_ptr<const engine::JsonValue> links = engine::Json::ParseShared(*text);
    if (!links || !engine::Json::IsObject(*links)) {
        engine::Log::Error(std::string(kLogPrefix) + PRIVACY_LINKS + ": not a JSON object");
        return;
    }
    // Only empty links are filled, so an address already set on the component wins over the asset.
    // The label doubles as the key in the asset: renaming a partner means renaming its key too.
    for (Privacy& privacy : privacies) {
        if (!privacy.link.empty()) continue;
        const engine::JsonValue* link = engine::Json::Member(*links, privacy.label);
        // A missing key or a value that is not a string leaves the link empty; the partner keeps
        // its button.
        if (const std::string* address = link ? engine::Json::String(*link) : nullptr)
            privacy.link = *address;
    }
}

// The index advances only for displayed partners, so hidden ones leave no hole in the grid. With
// the constructor's list AdColony gets 0, Amazon is skipped, AppLovin gets 1 and Facebook gets 2,
// the start of the second row.
void GdprManager::BuildPrivacies() {
    if (!pfBPrivacy || !gridPrivacies) return;
    int index = 0;
    for (const Privacy& privacy : privacies)
        if (privacy.display) AddPrivacyButton(privacy, index++);
}

void GdprManager::AddPrivacyButton(const Privacy& privacy, int index) {
    engine::Button* button = engine()->Instantiate(*pfBPrivacy, gridPrivacies.get());
    if (!button) return;
    // The template may be kept inactive in the scene, so the copy is switched on explicitly.
    button->gameObject()->SetActive(true);
    if (auto* rect = button->gameObject()->GetComponent<engine::RectLayout>()) PlaceInGrid(*rect, index);
    if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true))
        label->text = privacy.label;
    // The handler holds a copy of the address, not a reference into the partner list, so it stays
    // valid if the list changes; a later change of link does not reach the button.
    OnClick(button, [this, link = privacy.link] { OpenLink(link); });
}

// Each button is stretched over half of the grid's width and hung from its top edge. Index 3 gives
// column 1 and row 1: anchors from 0.5 to 1.0 and, for a template 80 high, a y of -(80 + 16) =
// -96. The height comes from the template; the negative width offset makes the button 16 narrower
// than its column.
void GdprManager::PlaceInGrid(engine::RectLayout& rect, int index) {
    const int column = index % kGridColumns;
    const int row = index / kGridColumns;
    const float width = 1.0f / kGridColumns;
    rect.anchorMin = {width * static_cast<float>(column), 1.0f};
    rect.anchorMax = {width * static_cast<float>(column + 1), 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.anchoredPosition = {0.0f, -static_cast<float>(row) * (rect.sizeDelta.y + kGridSpacing)};
    rect.sizeDelta.x = -kGridSpacing;
}

void GdprManager::OpenLink(const std::string& link) {
    // The address is a setting: only a web address is handed to the browser.
    if (!engine::BrowserOpener::IsAllowedUrl(link)) {
        engine::Log::Warning(std::string(kLogPrefix) + "privacy link refused: not an http or https address");
        return;
    }
    engine()->GetSystem<engine::Platform>().browser().Open(link);
}

// Edits the labels in place, so the marker is gone afterwards. A label that writes its text anew
// brings the marker back and needs another call.
void GdprManager::ReplaceGameName() {
    const std::string& name = engine()->GetSystem<engine::Platform>().application().productName;
    for (const engine::Ref<engine::Text>& text : texts)
        if (text) ReplaceAll(text->text, GAME_MARKER, name);
}

// ---------------------------------------------------------------- steps

void GdprManager::OnClick(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
    // Widgets are optional: a button that is not assigned is skipped.
    if (button) button->onClick.Subscribe(*this, std::move(handler));
}

// Accept on steps 1 and 2 grants both consents whatever the switches say; only step 3 reads them.
// The "no" button of step 1 stores nothing, it just leads on to step 2.
void GdprManager::WireButtons() {
    OnClick(bS1Accept, [this] { AcceptAll(); });
    OnClick(bS2Accept, [this] { AcceptAll(); });
    OnClick(bS1No, [this] { ShowStep2(); });
    OnClick(bS2Next, [this] { ShowStep3(); });
    OnClick(bS3Back, [this] { ShowStep2(); });
    OnClick(bS3Accept, [this] { AcceptSwitches(); });
}

void GdprManager::Show(std::function<void()> action) {
    VQDataManager* data = Manager<VQDataManager>();
    // Until the player chooses, both consents stand as given.
    if (togAnalytics) togAnalytics->SetIsOnWithoutNotify(data ? data->GetGdprAnalytics() : true);
    // The switches are set here and not in ShowStep3, so going back and forth between steps 2 and
    // 3 keeps what the player changed.
    if (togAds) togAds->SetIsOnWithoutNotify(data ? data->GetGdprAds() : true);
    // Opening the screen again before it closes replaces the earlier action, which then never
    // runs.
    _action = std::move(action);
    ShowStep(step1);
}

void GdprManager::ShowStep2() {
    ShowStep(step2);
}
void GdprManager::ShowStep3() {
    ShowStep(step3);
}

// Without a data manager nothing is stored, but the screen still closes and the action runs, so
// the caller is not left waiting.
void GdprManager::AcceptAll() {
    if (VQDataManager* data = Manager<VQDataManager>()) {
        data->SetGdprAnalytics(true);
        data->SetGdprAds(true);
    }
    Close();
}

void GdprManager::AcceptSwitches() {
    if (VQDataManager* data = Manager<VQDataManager>()) {
        // A switch that is not assigned leaves its stored consent as it was.
        if (togAnalytics) data->SetGdprAnalytics(togAnalytics->isOn());
        if (togAds) data->SetGdprAds(togAds->isOn());
    }
    Close();
}

void GdprManager::Close() {
    // Hidden before the action runs: hiding afterwards would close a screen the action has just
    // opened again.
    HideAll();
    // Taken before the call: the action may open the screen again with a new one.
    std::function<void()> action = std::exchange(_action, nullptr);
    if (action) action();
}

void GdprManager::HideAll() {
    if (canvas) canvas->gameObject()->SetActive(false);
    // Loops over pointers to the references, which avoids copying them; unassigned steps are
    // skipped.
    for (const engine::Ref<engine::GameObject>* step : {&step1, &step2, &step3})
        if (*step) (*step)->SetActive(false);
}

// Hiding everything first is what keeps two steps from showing together. The name is replaced
// last, because activating a step can make its translated labels write the marker again.
void GdprManager::ShowStep(const engine::Ref<engine::GameObject>& step) {
    HideAll();
    if (canvas) canvas->gameObject()->SetActive(true);
    if (step) step->SetActive(true);
    ReplaceGameName();
}

}  // namespace Velquin::GameUtils
