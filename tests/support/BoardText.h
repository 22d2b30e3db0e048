#pragma once
// The stored text of a main board (5 x 6), written from the save grammar, for tests that start the
// game with items on it: `filled` maps a cell (x, y) to its item's (tier, family).
#include <map>
#include <string>
#include <utility>

namespace engine::test {

inline std::string BoardText(const std::map<std::pair<int, int>, std::pair<int, int>>& filled) {
    std::string text = R"({"matrixSave":{"listArrays":[)";
    for (int y = 0; y < 6; ++y) {
        text += y ? "," : "";
        text += R"({"listCells":[)";
        for (int x = 0; x < 5; ++x) {
            auto it = filled.find({x, y});
            const bool empty = it == filled.end();
            text += x ? "," : "";
            text += R"({"isEmpty":)" + std::string(empty ? "true" : "false") + R"(,"objectSave":{"tier":)" +
                    std::to_string(empty ? 0 : it->second.first) + R"(,"famillyType":)" +
                    std::to_string(empty ? 0 : it->second.second) + "}}";
        }
        text += R"(],"Count":5})";
    }
    return text + R"(],"Count":6}})";
}

}  // namespace engine::test
