#pragma once
// Array helpers: shuffled in place or as a copy, an element removed, disabled components left out.
#include <vector>

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "framework/Toolbox/ExtensionMethods.h"

namespace Velquin {

class VqArrayExtensions {
public:
    // Shuffles in place, from the end; returns the same array.
    template <class T>
    static std::vector<T>& RandomSelf(std::vector<T>& array, engine::Random& rng) {
        ExtensionMethods::Shuffle(array, rng);
        return array;
    }

    // A shuffled copy; the array itself is untouched.
    template <class T>
    static std::vector<T> Random(const std::vector<T>& array, engine::Random& rng) {
        std::vector<T> copy = array;
        ExtensionMethods::Shuffle(copy, rng);
        return copy;
    }

    // A copy one shorter, without the element at `index`; an index outside the array logs an error and
    // gives an unchanged copy.
    template <class T>
    static std::vector<T> RemoveAt(const std::vector<T>& array, int index) {
        if (index < 0 || static_cast<size_t>(index) >= array.size()) {
            engine::Log::Error("RemoveAt: index outside the array");
            return array;
        }
        std::vector<T> out;
        out.reserve(array.size() - 1);
        for (size_t i = 0; i < array.size(); ++i)
            if (i != static_cast<size_t>(index)) out.push_back(array[i]);
        return out;
    }

    // The enabled components, in order (empty entries are left out too).
    template <class T>
    static std::vector<T*> RemoveDisable(const std::vector<T*>& array) {
        std::vector<T*> out;
        for (T* component : array)
            if (component && component->enabled()) out.push_back(component);
        return out;
    }
};

}  // namespace Velquin
