/*
 * Registers the test enums, records, components and data assets with the engine by pairing members
 * and enumerators with the strings that name them. The field keys repeat the member names exactly,
 * leading underscores included. Two pieces of behaviour sit beside the registrations: Recorder's
 * Awake, which appends to a journal shared by the whole process, and a decoder that turns
 * "min..max" text into a Range.
 */
#include "TestTypes.h"

#include <nlohmann/json.hpp>

namespace engine::test {

VQ_REGISTER_ENUM(Family, {Family::None, "None"}, {Family::Shield, "Shield"}, {Family::Speed, "Speed"})
VQ_REGISTER_FLAGS(Flags, {Flags::A, "A"}, {Flags::B, "B"}, {Flags::C, "C"})

VQ_REGISTER_RECORD(Condition, field(&Condition::family, "family"),
                   field(&Condition::conditions, "conditions"))
VQ_REGISTER_RECORD(Tier, field(&Tier::label, "label"), field(&Tier::conditions, "conditions"))

VQ_REGISTER_COMPONENT(Everything, field(&Everything::_flag, "_flag"), field(&Everything::_count, "_count"),
                      field(&Everything::_ratio, "_ratio"), field(&Everything::_label, "_label"),
                      field(&Everything::_family, "_family"), field(&Everything::_flags, "_flags"),
                      field(&Everything::_v2, "_v2"), field(&Everything::_v3, "_v3"),
                      field(&Everything::_v4, "_v4"), field(&Everything::_gridSize, "_gridSize"),
                      field(&Everything::_rotation, "_rotation"), field(&Everything::_color, "_color"),
                      field(&Everything::_target, "_target"), field(&Everything::_anchor, "_anchor"),
                      field(&Everything::_peer, "_peer"), field(&Everything::_prefab, "_prefab"),
                      field(&Everything::_icon, "_icon"), field(&Everything::_clip, "_clip"),
                      field(&Everything::_numbers, "_numbers"), field(&Everything::_targets, "_targets"),
                      field(&Everything::_tiers, "_tiers"), field(&Everything::_condition, "_condition"))

std::vector<std::string>& Recorder::Journal() {
    // Built on the first call and kept until the process ends, so entries from one test are still
    // there in the next unless the caller clears them.
    static std::vector<std::string> journal;
    return journal;
}

void Recorder::Awake() {
    // An order of 0 counts as not set, so the Recorder referred to needs a nonzero order for this
    // to become true. The checks run left to right, so an empty reference or an object without a
    // Recorder gives false.
    sawOther = other && other->GetComponent<Recorder>() && other->GetComponent<Recorder>()->order != 0;
    Journal().push_back(gameObject()->name());
}

VQ_REGISTER_COMPONENT(Recorder, field(&Recorder::order, "order"), field(&Recorder::other, "other"))
VQ_REGISTER_COMPONENT(LateRecorder, base<Recorder>())
VQ_REGISTER_COMPONENT(Base, field(&Base::baseValue, "baseValue"))
VQ_REGISTER_COMPONENT(Derived, base<Base>(), field(&Derived::derivedValue, "derivedValue"))

bool VqDecodeField(const engine::JsonValue& json, engine::DecodeContext& context, Range& out) {
    if (!json.is_string()) return context.Fail("expected \"min..max\"");
    const std::string& text = json.get_ref<const std::string&>();
    // For "0.5..2" the first ".." is at index 3, so min is read from "0.5" and max from index 5,
    // "2". A single decimal point does not match.
    size_t dots = text.find("..");
    // Fails without a reason of its own: the codec supplies one.
    if (dots == std::string::npos) return false;
    out.min = std::stof(text.substr(0, dots));
    out.max = std::stof(text.substr(dots + 2));
    return true;
}

VQ_REGISTER_COMPONENT(Ranged, field(&Ranged::range, "range"))

VQ_REGISTER_DATA_ASSET(Catalogue, field(&Catalogue::families, "families"),
                       field(&Catalogue::prefab, "prefab"), field(&Catalogue::family, "family"),
                       field(&Catalogue::conditions, "conditions"))
VQ_REGISTER_DATA_ASSET(OtherData, field(&OtherData::text, "text"))

}  // namespace engine::test
