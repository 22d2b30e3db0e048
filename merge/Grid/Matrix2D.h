#pragma once
// A list of rows that saves as {"listArrays":[row...],"Count":n}: the slots of a board and its save.
// Row y, cell x is the board's cell (x, y).
#include <vector>

#include "engine/json/JsonRecord.h"
#include "merge/Grid/ListSerializable.h"

namespace Velquin {

template <class CellType>
class Matrix2D {
public:
    std::vector<ListSerializable<CellType>> listArrays;

    int Count() const { return static_cast<int>(listArrays.size()); }
    ListSerializable<CellType>& operator[](int row) { return listArrays[static_cast<size_t>(row)]; }
    const ListSerializable<CellType>& operator[](int row) const {
        return listArrays[static_cast<size_t>(row)];
    }
    // Cell `cell` of row `row`.
    CellType& operator()(int row, int cell) { return (*this)[row][cell]; }
    const CellType& operator()(int row, int cell) const { return (*this)[row][cell]; }
    // True when row `row` exists and holds a cell `cell`.
    bool Contains(int row, int cell) const {
        return row >= 0 && row < Count() && cell >= 0 && cell < (*this)[row].Count();
    }
    // Empties every row but keeps the rows.
    void Clear() {
        for (ListSerializable<CellType>& row : listArrays) row.Clear();
    }
    void Add(ListSerializable<CellType> row) { listArrays.push_back(std::move(row)); }
};

VQ_JSON_TEMPLATE_RECORD(Matrix2D, listArrays, Count)

}  // namespace Velquin
