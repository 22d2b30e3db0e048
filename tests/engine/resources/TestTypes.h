/*
 * Declares the types that the resource tests fill from documents and then inspect. Everything
 * gathers scalars, maths types, object references, asset pointers, lists and nested records in one
 * component. Recorder and LateRecorder show when Awake runs relative to field setting, Base and
 * Derived split their fields over an inheritance chain, and Ranged uses a field type with its own
 * decoder. Catalogue and OtherData are the data assets, and Catalogue can refer to further
 * Catalogues.
 */
#pragma once
// Components, records and data assets the resource tests register, one of each field kind.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/DataAsset.h"
#include "engine/resources/Registration.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/resources/TextAsset.h"

namespace engine::test {

// The values have gaps, so an enumerator's position and its number differ: Speed is third but has
// the value 7.
enum class Family { None = 0, Shield = 2, Speed = 7 };
// Each value is a separate bit, so a combination keeps its parts apart: A and C together are 5. No
// enumerator stands for zero.
enum class Flags { A = 1, B = 2, C = 4 };

// Used alone, inside Tier and in lists. Its "conditions" is a number, while the member of the same
// name in Tier and Catalogue is a list of these records.
struct Condition {
    Family family = Family::None;
    int conditions = 0;
};

// A list of Tier nests three deep: the outer list, each tier's own list, and the records in it.
struct Tier {
    std::string label;
    std::vector<Condition> conditions;
};

// Every field kind, privately held like the game's components.
class Everything : public engine::Component {
public:
    bool flag() const { return _flag; }
    int count() const { return _count; }
    float ratio() const { return _ratio; }
    const std::string& label() const { return _label; }
    Family family() const { return _family; }
    Flags flags() const { return _flags; }
    engine::Vector2 v2() const { return _v2; }
    engine::Vector3 v3() const { return _v3; }
    engine::Vector4 v4() const { return _v4; }
    engine::Vector2Int gridSize() const { return _gridSize; }
    engine::Quaternion rotation() const { return _rotation; }
    engine::Color color() const { return _color; }
    const engine::Ref<engine::GameObject>& target() const { return _target; }
    const engine::Ref<engine::Transform>& anchor() const { return _anchor; }
    const engine::Ref<Everything>& peer() const { return _peer; }
    const std::shared_ptr<engine::TemplateAsset>& prefab() const { return _prefab; }
    const std::shared_ptr<engine::Sprite>& icon() const { return _icon; }
    const std::shared_ptr<engine::AudioClip>& clip() const { return _clip; }
    const std::vector<int>& numbers() const { return _numbers; }
    const std::vector<engine::Ref<engine::GameObject>>& targets() const { return _targets; }
    const std::vector<Tier>& tiers() const { return _tiers; }
    const Condition& condition() const { return _condition; }

private:
    // The registration names the private members from outside the class, which C++ allows only
    // where the class grants access.
    VQ_REGISTRATION_ACCESS(Everything)
    bool _flag = false;
    int _count = 0;
    float _ratio = 0.0f;
    std::string _label;
    Family _family = Family::None;
    // Starts at A because Flags has no enumerator for zero.
    Flags _flags = Flags::A;
    engine::Vector2 _v2;
    engine::Vector3 _v3;
    engine::Vector4 _v4;
    engine::Vector2Int _gridSize;
    engine::Quaternion _rotation = engine::Quaternion::identity();
    engine::Color _color;
    engine::Ref<engine::GameObject> _target;
    engine::Ref<engine::Transform> _anchor;
    engine::Ref<Everything> _peer;
    std::shared_ptr<engine::TemplateAsset> _prefab;
    std::shared_ptr<engine::Sprite> _icon;
    std::shared_ptr<engine::AudioClip> _clip;
    std::vector<int> _numbers;
    std::vector<engine::Ref<engine::GameObject>> _targets;
    std::vector<Tier> _tiers;
    Condition _condition;
};

// Records its creation steps in a shared journal, to check their order.
class Recorder : public engine::Component {
public:
    static std::vector<std::string>& Journal();
    // Zero doubles as "not set": Awake of a Recorder that refers to this one tests for a nonzero
    // value.
    int order = 0;
    engine::Ref<engine::GameObject> other;
    // What Awake saw: the referenced object existed and had its fields set.
    bool sawOther = false;

protected:
    void Awake() override;
};

// Inherits Awake and both fields, so its entries go into the same journal as those of a plain
// Recorder.
class LateRecorder : public Recorder {};

class Base : public engine::Component {
public:
    int baseValue = 0;
};
// Registers derivedValue itself and takes baseValue through base<Base>().
class Derived : public Base {
public:
    float derivedValue = 0.0f;
};

// A field type of its own, written "min..max" in documents.
struct Range {
    float min = 0.0f;
    float max = 0.0f;
};
// Sets both ends of out when it returns true. Input that is not a string, or has no "..", is
// turned down before out is touched. It shares a namespace with Range, so an unqualified call
// finds it by argument-dependent lookup.
bool VqDecodeField(const engine::JsonValue& json, engine::DecodeContext& context, Range& out);

class Ranged : public engine::Component {
public:
    Range range;
};

class Catalogue : public engine::DataAsset {
public:
    std::vector<std::shared_ptr<Catalogue>> families;
    std::shared_ptr<engine::TemplateAsset> prefab;
    Family family = Family::None;
    std::vector<Condition> conditions;
    // Not a registered field, so a true value comes from OnLoaded and not from the document.
    bool loadedHookRan = false;

protected:
    void OnLoaded() override { loadedHookRan = true; }
};

class OtherData : public engine::DataAsset {
public:
    std::string text;
};

}  // namespace engine::test
