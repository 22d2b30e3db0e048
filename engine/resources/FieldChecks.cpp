/*
 * Tests a document value against numeric bounds or an exact entry count. A value that passes
 * leaves the context untouched; a refusal goes to DecodeContext::Fail with both the expected and
 * the found value in its text.
 */
#include "engine/resources/FieldChecks.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/resources/DecodeContext.h"

namespace engine {

std::string NumberText(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

bool Within::operator()(const JsonValue& json, DecodeContext& context) const {
    if (!json.is_number()) return context.Fail("expected a number");
    const double value = json.get<double>();
    if (value >= min && value <= max) return true;
    // An integer is printed with dump() because NumberText keeps six significant digits: 1234567
    // would read 1.23457e+06.
    return context.Fail(std::string(integral ? "expected an integer from " : "expected a number from ") +
                        NumberText(min) + " to " + NumberText(max) +
                        (why ? std::string(" (") + why + ")" : "") + ", not " +
                        (json.is_number_integer() ? json.dump() : NumberText(value)));
}

bool OnePer::operator()(const JsonValue& json, DecodeContext& context) const {
    if (!json.is_array()) return context.Fail("expected an array");
    if (json.size() != count)
        return context.Fail("expected " + std::to_string(count) + " entries, " + what + ", not " +
                            std::to_string(json.size()));
    for (size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_null()) continue;
        // The index is entered before Fail and left after it, so the failure is raised while the
        // context stands on the null entry.
        context.EnterElement(i);
        context.Fail(std::string("expected an entry, ") + what + ", not null");
        context.Leave();
        return false;
    }
    return true;
}

}  // namespace engine
