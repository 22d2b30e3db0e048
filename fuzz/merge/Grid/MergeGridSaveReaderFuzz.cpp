// Stored board texts, damaged in any way: the reader never crashes, and what it gives back is a board
// that saves and reads again without a problem, cell for cell.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/JsonRecord.h"
#include "fuzz/FuzzCheck.h"
#include "merge/Grid/MergeGridSaveReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Velquin::MergeGridSaveReader reader(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reader.save()) return 0;
    const std::string saved = engine::ToJson(*reader.save());
    const Velquin::MergeGridSaveReader again(saved);
    fuzz::Check(again.save().has_value() && again.problem().empty(), "a saved board does not read back");
    fuzz::Check(engine::ToJson(*again.save()) == saved, "a saved board reads back different");
    return 0;
}
