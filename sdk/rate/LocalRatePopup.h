#pragma once
// The rate popup, simulated: its display condition is a test control, an answer of rate or never keeps
// it from showing again unless forced, and a popup left unanswered closes by itself after a while of
// real time (headless runs have nobody to tap it).
#include <string>

#include "sdk/rate/RatePopup.h"

namespace sdk {

enum class RateAnswer { Rate, Later, Never };

struct LocalRateSettings {
    // Real seconds before an unanswered popup closes as "later"; negative keeps it until answered.
    double autoDismissAfter = 5.0;
};

class LocalRatePopup : public RatePopup {
public:
    explicit LocalRatePopup(LocalRateSettings settings = {}) : _settings(settings) {}

    void SetSettings(LocalRateSettings settings) { _settings = settings; }
    void Update(double realDelta) override;

    RatePopupStoreIds& storeIds() override { return _storeIds; }
    bool IsShowing() const override { return _showing; }
    void Show() override;
    void ForceShow() override;

    // The package's own display condition (launch counts, days since install...), set by tests.
    void SetConditionsMet(bool met) { _conditionsMet = met; }
    // The player answers the popup on screen; false when none is.
    bool Answer(RateAnswer answer);

    int showRequests() const { return _showRequests; }
    int timesShown() const { return _timesShown; }
    // The store identifier opened by a "rate" answer, empty until then.
    const std::string& openedStoreId() const { return _openedStoreId; }

private:
    void Open();

    LocalRateSettings _settings;
    RatePopupStoreIds _storeIds;
    bool _conditionsMet = true;
    bool _showing = false;
    bool _settled = false;  // rated or declined for good
    double _shownFor = 0.0;
    int _showRequests = 0;
    int _timesShown = 0;
    std::string _openedStoreId;
};

}  // namespace sdk
