/*
 * Implements the toolbox's number texts, vector snapping, word similarity and child removal as
 * static functions whose only lasting state is the suffix table. Word comparison runs in stages:
 * both texts are normalised, converted to UTF-16 units and measured by edit distance, which is
 * then turned into a percentage of the second text's length.
 */
#include "framework/Toolbox/ExtensionMethods.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "framework/Toolbox/VqNumberFormat.h"
#include "framework/Toolbox/VqText.h"

namespace Velquin {
namespace {

// "", k, M, B, T, then aa..az and ba..bz: 57 suffixes, one per factor of a thousand.
const std::array<std::string, 57>& Suffixes() {
    static const std::array<std::string, 57> table = [] {
        std::array<std::string, 57> t{"", "k", "M", "B", "T"};
        size_t i = 5;
        // Two first letters times 26 second ones fill the 52 places after the five named suffixes
        // exactly; a third first letter would write past the array.
        for (char first : {'a', 'b'})
            for (char second = 'a'; second <= 'z'; ++second) t[i++] = std::string{first, second};
        return t;
    }();
    return table;
}

float SnapComponent(float component, float m) {
    const float scaled = component * m;
    // Beyond float range there are no decimals left to cut.
    if (!std::isfinite(scaled)) return component;
    // With m = 10, 2.34 becomes 23.4, rounds to 23 and returns as 2.3.
    return engine::Mathf::Round(scaled) / m;
}

float DecimalFactor(int decimalPlaces) {
    float m = 1.0f;
    // The loop ends once the factor overflows to infinity, so a huge count costs little, and
    // SnapComponent then returns its input unchanged. A count of zero or less leaves the factor at
    // 1, which snaps to whole numbers.
    for (int i = 0; i < decimalPlaces && std::isfinite(m); ++i) m *= 10.0f;
    return m;
}

void RemoveAll(std::string& text, std::string_view piece) {
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, from)) {
        out.append(text, from, at - from);
        // The search resumes behind the removed piece, so a match formed by joining the remains
        // stays: removing "the" from "tthehe" leaves "the".
        from = at + piece.size();
    }
    out.append(text, from);
    text = std::move(out);
}

// Fewest single-unit insertions, deletions and substitutions; two rows of the table are enough.
int EditDistance(const std::u16string& a, const std::u16string& b) {
    std::vector<int> previous(b.size() + 1);
    std::vector<int> current(b.size() + 1);
    // Row zero: building the first j units of b from nothing takes j insertions.
    for (size_t j = 0; j <= b.size(); ++j) previous[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // The candidates are, in order, deleting a's unit, inserting b's unit, and replacing
            // one by the other, which is free when they match.
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
        }
        // After the swap the finished row is in previous, which is why the result is read from
        // there, even when a is empty and the loop never ran.
        std::swap(previous, current);
    }
    return previous[b.size()];
}

std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t from = 0;
    // The index runs one step past the end to close the last word. Neighbouring separators yield
    // empty pieces: "red, blue" gives "red", "" and "blue".
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ' && text[i] != ',') continue;
        pieces.push_back(text.substr(from, i - from));
        from = i + 1;
    }
    return pieces;
}

}  // namespace

float ExtensionMethods::Remap(float value, float from1, float to1, float from2, float to2) {
    if (from1 == to1) return from2;
    const float clamped = value < from1 ? from1 : (value > to1 ? to1 : value);
    // For example, 5 in 0..10 mapped onto 100..200 gives 150, while 12 is first clamped to 10 and
    // gives 200.
    return (to2 - from2) * ((clamped - from1) / (to1 - from1)) + from2;
}

std::string ExtensionMethods::ConvertFloat(float Score) {
    // Infinity never drops below 900 and would run off the suffix table.
    if (!std::isfinite(Score)) return VqNumberFormat::General(Score);
    const auto& suffixes = Suffixes();
    size_t i = 0;
    // Each step divides by a thousand and cuts to one decimal without rounding up: 1990 becomes 19
    // / 10, so "1.9k". Since the limit is 900, 950 already reads "0.9k". Negative numbers never
    // enter the loop and get no suffix.
    while (i + 1 < suffixes.size() && Score >= 900.0f) {
        ++i;
        Score = std::floor(Score / 100.0f) / 10.0f;
    }
    const bool hasFraction = Score != std::trunc(Score);
    const std::string number = hasFraction ? VqNumberFormat::Fixed(Score, 1) : VqNumberFormat::General(Score);
    return number + suffixes[i];
}

engine::Vector3 ExtensionMethods::Round(engine::Vector3 vector, int decimalPlaces) {
    const float m = DecimalFactor(decimalPlaces);
    return {SnapComponent(vector.x, m), SnapComponent(vector.y, m), SnapComponent(vector.z, m)};
}

engine::Vector2 ExtensionMethods::Round(engine::Vector2 vector, int decimalPlaces) {
    const float m = DecimalFactor(decimalPlaces);
    return {SnapComponent(vector.x, m), SnapComponent(vector.y, m)};
}

std::string ExtensionMethods::SetWordNormal(std::string_view text) {
    std::string normal = VqText::ToLower(text);
    // Lower-casing has to come first for "The" to match. The piece is removed inside words too, so
    // "Other" becomes "or".
    RemoveAll(normal, "the");
    RemoveAll(normal, "-");
    RemoveAll(normal, "&");
    std::replace(normal.begin(), normal.end(), '"', ' ');
    RemoveAll(normal, " ");
    return normal;
}

int ExtensionMethods::PourcentageWordSame(std::string_view txt1, std::string_view txt2) {
    const std::string first = SetWordNormal(txt1);
    const std::string second = SetWordNormal(txt2);
    engine::Log::Error("text 1 : " + first + " // text 2 : " + second);
    // An empty second text would also make the division below divide by zero.
    if (first.empty() || second.empty()) return 0;
    const std::u16string a = VqText::ToUtf16(first);
    const std::u16string b = VqText::ToUtf16(second);
    const int length2 = static_cast<int>(b.size());
    // 64-bit product: the distance of two long texts times 100 overflows an int.
    const auto loss = static_cast<int64_t>(EditDistance(a, b)) * 100 / length2;
    // "kitten" against "sitting" has distance 3, a loss of 300 / 7 = 42 and a result of 58.
    // Swapped, the loss is 300 / 6 = 50, so the order of the arguments matters.
    return static_cast<int>(100 - loss);
}

int ExtensionMethods::CheckWordPerWords(std::string_view txt2, std::string_view wordToCut,
                                        float pourcentAccepted) {
    int s = PourcentageWordSame(txt2, wordToCut);
    engine::Log::Error("Same : " + std::to_string(s));
    if (static_cast<float>(s) >= pourcentAccepted) return s;
    // For "rex" against "Red Rex" with 80 required, the whole text scores 50, "Red" scores 67 and
    // "Rex" scores 100, which is returned.
    for (std::string_view piece : SplitWords(wordToCut)) {
        s = PourcentageWordSame(txt2, piece);
        if (static_cast<float>(s) >= pourcentAccepted) return s;
    }
    return s;
}

void ExtensionMethods::DestroyChildren(engine::GameObject& object) {
    engine::Engine* engine = object.engine();
    if (!engine) return;
    // Destruction waits for the end of the frame, so the children are still attached when this
    // returns.
    for (const auto& child : object.children()) engine->Destroy(child.get());
}

void ExtensionMethods::DestroyChildren(engine::Transform& transform) {
    if (transform.gameObject()) DestroyChildren(*transform.gameObject());
}

engine::Vector3 ExtensionMethods::Random(engine::Vector3, float rangeMin, float rangeMax, float forceX,
                                         float forceY, float forceZ, engine::Random& rng) {
    // The draws happen in the order x, y, z, even for a force of zero; reordering or skipping one
    // changes what a seeded generator yields afterwards.
    const float x = rng.Range(rangeMin, rangeMax) * forceX;
    const float y = rng.Range(rangeMin, rangeMax) * forceY;
    const float z = rng.Range(rangeMin, rangeMax) * forceZ;
    return {x, y, z};
}

}  // namespace Velquin
