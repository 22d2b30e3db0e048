#pragma once
// The toolbox's general operations: remapping, short texts of large numbers, vector snapping, word
// similarity, shuffles and small scene-object helpers. Random draws come from the caller's generator.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/Toolbox/VQEnumExtensions.h"

namespace Velquin {

class ExtensionMethods {
public:
    // `value` clamped to from1..to1, then mapped linearly onto from2..to2; from2 for an empty source range.
    static float Remap(float value, float from1, float to1, float from2, float to2);

    // Short text of a large number: 1234 -> "1.2k", 1000000 -> "1M", up to the suffix "bz".
    static std::string ConvertFloat(float Score);

    // Each component snapped to `decimalPlaces` decimals, halves to even.
    static engine::Vector3 Round(engine::Vector3 vector, int decimalPlaces);
    static engine::Vector2 Round(engine::Vector2 vector, int decimalPlaces);

    // Similarity in percent of two texts after normalisation, from their edit distance; 0 when either
    // is empty, negative when they differ by more than the second's length.
    static int PourcentageWordSame(std::string_view txt1, std::string_view txt2);
    // The similarity to the whole of `wordToCut`, or else to the first of its words (cut at spaces and
    // commas) that reaches `pourcentAccepted`, or else to its last word.
    static int CheckWordPerWords(std::string_view txt2, std::string_view wordToCut, float pourcentAccepted);

    // Shuffles in place from the end (Fisher-Yates).
    template <class T>
    static void Shuffle(std::vector<T>& list, engine::Random& rng) {
        for (size_t k = list.size(); k > 1; --k) {
            const auto j = static_cast<size_t>(rng.Range(0, static_cast<int>(k)));
            std::swap(list[j], list[k - 1]);
        }
    }

    // Calls `action` on every element in order; returns the sequence.
    template <class Sequence, class Action>
    static Sequence& ForEach(Sequence& sequence, Action action) {
        for (auto& element : sequence) action(element);
        return sequence;
    }

    // The components T on the object's active descendants, not those on the object itself.
    template <class T>
    static std::vector<T*> GetComponentsInChildrenOnly(const engine::GameObject& object) {
        std::vector<T*> out;
        for (T* found : object.GetComponentsInChildren<T>())
            if (found->gameObject() != &object) out.push_back(found);
        return out;
    }

    // Destroys every direct child object (at the end of the frame).
    static void DestroyChildren(engine::GameObject& object);
    static void DestroyChildren(engine::Transform& transform);

    // Three independent draws from rangeMin..rangeMax times the forces; the input's values are unused.
    static engine::Vector3 Random(engine::Vector3 vector, float rangeMin, float rangeMax, float forceX,
                                  float forceY, float forceZ, engine::Random& rng);

    template <VqListedEnum T>
    static T RandomEnumValue(engine::Random& R) {
        return VQEnumExtensions::RandomEnumValue<T>(R);
    }

private:
    static std::string SetWordNormal(std::string_view text);
};

}  // namespace Velquin
