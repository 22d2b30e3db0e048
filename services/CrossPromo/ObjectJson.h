#pragma once
// The games API's wrapper around every answer: one member "data" holding the record, or null.
#include "engine/json/JsonRecord.h"
#include "services/Analytics/Nullable.h"

namespace Velquin::GameUtils {

template <class T>
struct ObjectJson {
    Nullable<T> data;
};

VQ_JSON_TEMPLATE_RECORD(ObjectJson, data)

}  // namespace Velquin::GameUtils
