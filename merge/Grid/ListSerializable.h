#pragma once
// A list of cells that saves as {"listCells":[...],"Count":n}: one row of a board.
#include <vector>

#include "engine/json/JsonRecord.h"

namespace Velquin {

template <class CellType>
class ListSerializable {
public:
    std::vector<CellType> listCells;

    int Count() const { return static_cast<int>(listCells.size()); }
    CellType& operator[](int index) { return listCells[static_cast<size_t>(index)]; }
    const CellType& operator[](int index) const { return listCells[static_cast<size_t>(index)]; }
    void Clear() { listCells.clear(); }
    void Add(CellType item) { listCells.push_back(std::move(item)); }
};

VQ_JSON_TEMPLATE_RECORD(ListSerializable, listCells, Count)

}  // namespace Velquin
