/*
 * Moves the popup between closed and showing: Show and ForceShow count each request and open it
 * through Open, and Answer closes it, called either from outside or by Update when time runs out.
 */
#include "sdk/rate/LocalRatePopup.h"

namespace sdk {

void LocalRatePopup::Update(double realDelta) {
    if (!_showing) return;
    _shownFor += realDelta;
    if (_settings.autoDismissAfter >= 0.0 && _shownFor >= _settings.autoDismissAfter)
        Answer(RateAnswer::Later);
}

void LocalRatePopup::Show() {
    ++_showRequests;
    if (_showing || _settled || !_conditionsMet) return;
    Open();
}

void LocalRatePopup::ForceShow() {
    ++_showRequests;
    if (_showing) return;
    Open();
}

void LocalRatePopup::Open() {
    _showing = true;
    _shownFor = 0.0;
    ++_timesShown;
}

bool LocalRatePopup::Answer(RateAnswer answer) {
    if (!_showing) return false;
    _showing = false;
    // Later leaves _settled false, so Show may open the popup again.
    if (answer == RateAnswer::Later) return true;
    _settled = true;
    if (answer == RateAnswer::Rate) _openedStoreId = _storeIds.androidAppId;
    return true;
}

}  // namespace sdk
