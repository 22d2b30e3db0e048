#pragma once
// A wire member that is another manager's live record rather than a copy: the text always shows the
// record as it is when written. Written as null while no record is linked.
#include <memory>
#include <utility>

#include "engine/json/JsonRecord.h"

namespace Velquin::GameUtils {

template <class T>
class SharedRecord {
public:
    SharedRecord() = default;
    SharedRecord(std::shared_ptr<T> record) : _record(std::move(record)) {}

    const T* get() const { return _record.get(); }
    const T* operator->() const { return _record.get(); }
    explicit operator bool() const { return _record != nullptr; }

private:
    std::shared_ptr<T> _record;
};

template <class T>
void VqJsonWrite(engine::JsonWriter& writer, const SharedRecord<T>& link) {
    if (!link) {
        writer.Null();
        return;
    }
    engine::WriteJson(writer, *link.get());
}

// Read back as a record of its own: a parsed text has no manager to link to.
template <class T>
bool VqJsonRead(const engine::JsonValue& json, SharedRecord<T>& out, engine::JsonReadContext& context) {
    if (engine::Json::IsNull(json)) {
        out = SharedRecord<T>();
        return true;
    }
    auto record = std::make_shared<T>();
    if (!engine::ReadJson(json, *record, context)) return false;
    out = SharedRecord<T>(std::move(record));
    return true;
}

}  // namespace Velquin::GameUtils
