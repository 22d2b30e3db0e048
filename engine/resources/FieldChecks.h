#pragma once
// Checks a registered field's value passes beyond its type, for values that would make the content
// unusable (a negative reach, a list missing an entry per kind). They run on the document value
// once it has decoded as the field's type, and refuse it with the values allowed:
//
//   VQ_REGISTER_COMPONENT(SkillBase, field(&SkillBase::range, "range", Within(0.1, 100)))
//   -> "Combat/Skills/Bite.json: component BiteAttackSkill: field range: expected a number from 0.1
//       to 100, not -2 (object Bite)"
//
// Any callable bool(const JsonValue&, DecodeContext&) that fails through DecodeContext::Fail will do.
#include <cstddef>
#include <string>

#include "engine/json/Json.h"

namespace engine {

class DecodeContext;

// A number from min to max, both included; `why`, when given, tells the reader where the bounds
// come from.
struct Within {
    double min;
    double max;
    const char* why = nullptr;
    // Whether the field holds an integer (set by the registration, for the message).
    bool integral = false;
    constexpr Within(double low, double high, const char* reason = nullptr)
        : min(low), max(high), why(reason) {}
    bool operator()(const JsonValue& json, DecodeContext& context) const;
};

// An array of exactly `count` entries, none of them null; `what` says what each entry is for.
struct OnePer {
    size_t count;
    const char* what;
    constexpr OnePer(size_t entries, const char* meaning) : count(entries), what(meaning) {}
    bool operator()(const JsonValue& json, DecodeContext& context) const;
};

// A number as messages show it: 100, 0.1, -2.5.
std::string NumberText(double value);

}  // namespace engine
