#pragma once
// A rectangular board of slots on a plane in the scene: bakes and lays out its slots, finds empty
// ones, puts objects in, raises one dirty event per frame after a change, and saves and loads
// itself as one JSON text in the game's key-value store.
//
// A scene or template may give the board its slots cell by cell, each with its own components (an
// equipment slot, the unlock slot, a locked slot): either as `_list2DSlots`, rows of local ids
//   "_list2DSlots": {"listArrays": [{"listCells": ["hand", "head"]}, {"listCells": ["body", "leg"]}]}
// or as slot children of the grid parent, taken row by row in child order. Slots that match
// `_gridSize` are kept as authored; only a slot list that does not match is baked anew.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"
#include "merge/Data/MergeFamily.h"
#include "merge/Data/MergeTemplate.h"
#include "merge/Grid/Matrix2D.h"
#include "merge/Grid/MergeGridSave.h"
#include "merge/Grid/MergeGridSize.h"

namespace Velquin {

class MergeGridObject;
class MergeGridObjectMergeable;
class MergeGridSlot;
class SO_MergeDatas;

using MergeGridSlotRow = ListSerializable<engine::Ref<MergeGridSlot>>;
using MergeGridSlotMatrix = Matrix2D<engine::Ref<MergeGridSlot>>;

class MergeGrid : public VQBehaviour {
public:
    // Appended to a save's key to keep a damaged save's text before the board saves again.
    // A later damage with another text is kept as ".2.damaged" and so on, up to this many copies.
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";
    static constexpr int kMaxDamagedCopies = 9;
    using SlotMatrix = MergeGridSlotMatrix;

    // After an object was put into a slot by Add (also with no object).
    engine::Event<MergeGrid*, MergeGridObject*> onAddObject;
    // After a frame's updates, when a slot changed during the frame.
    engine::Event<MergeGrid*> onIsDirty;
    // After two objects merged into the object given, in a slot of this grid.
    engine::Event<MergeGrid*, MergeGridObjectMergeable*> onMergeObject;

    std::string saveKey = "MergeGrid0";

    engine::Vector2Int gridSize() const { return _gridSize; }
    engine::Vector2 cellSize() const { return _cellSize; }
    // The x and y of the cell scale.
    engine::Vector2 cellScale() const { return {_cellScale.x, _cellScale.y}; }
    const engine::Plane& plane() const { return _plane; }
    // Empty when the grid has no slot matrix yet.
    const std::optional<SlotMatrix>& list2DSlots() const { return _list2DSlots; }
    // The parent of every slot, made when missing.
    engine::Transform* gridParent();
    const std::string& SaveKey() const { return saveKey; }
    bool hasObjectsChanged() const { return _hasObjectsChanged; }
    bool isDirty() const { return _isDirty; }
    static std::shared_ptr<SO_MergeDatas> mergeData(engine::Engine& engine);
    // mergeData, kept by this board once found.
    SO_MergeDatas* HeldCatalogue();

    // Settings normally authored in content; for grids built in code before their creation step.
    void SetGridSize(engine::Vector2Int size) { _gridSize = size; }
    void SetCellSize(engine::Vector2 size) { _cellSize = size; }
    void SetCellScale(engine::Vector3 scale) { _cellScale = scale; }
    void SetPrefabGridSlot(MergeTemplate prefab) { _prefabGridSlot = std::move(prefab); }
    void SetGridParent(engine::Transform* parent) { _gridParent = parent; }
    void SetAutoSave(bool value) { _shouldAutoSave = value; }
    void SetAutoLoad(bool value) { _shouldAutoLoad = value; }
    void SetAutoUpdateSlotPos(bool value) { _shouldAutoUpdateSlotPos = value; }
    void SetSaveKey(const std::string& key) { saveKey = _saveKey = key; }

    void Init();
    void BakeGrid();
    void UpdateCellsPosition();
    // The settings changed (the editor's validation step): save key, plane, cell positions.
    void OnValidate();

    MergeGridSlot* GetSlot(int x, int y, bool checkBounds);
    // The cell under a point of cell coordinates, truncated toward zero.
    MergeGridSlot* GetSlot(engine::Vector2 pos);
    bool IsInsideBounds(int x, int y) const;
    bool IsInsideBounds(engine::Vector2 pos) const;
    bool IsSlotEmpty(int x, int y);
    bool HasFreeSpace();
    MergeGridSlot* _GetEmptyGridSlot(bool allowLockedSlots);

    // Each returns the object put in, or null.
    MergeGridObject* Add(MergeFamily familly, int tier);
    MergeGridObject* Add(MergeFamily familly, int tier, int x, int y);
    MergeGridObject* Add(MergeGridObject* gridObject);
    MergeGridObject* Add(MergeGridObject* gridObject, int x, int y);
    MergeGridObject* Add(MergeGridObject* gridObject, MergeGridSlot* slot);
    MergeGridObject* _CreateObject(MergeFamily familly, int tier);

    void Save();
    void Save(const std::string& key);
    bool HasSave();
    void Load();
    void Load(const std::string& key);
    bool _Load(const std::string& key);
    // The stored save, or nothing (also for a text that is not a board; logged).
    std::optional<MergeGridSave> _GetSave(const std::string& key);
    MergeGridSave _CreateSave();
    void _ClearGridSlots();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    VQ_REGISTRATION_ACCESS(MergeGrid)

    void CreateGridParent();
    void ComputePlane();
    bool NeedsBaking() const;
    void FindAuthoredSlots();
    void AdoptSlots();
    void MakeSlots();
    void LayOutRuntimeSlots();
    MergeGridSlot* MakeSlot();
    void ListenToSlot(MergeGridSlot& slot);
    // What a walk over the slots does after a cell.
    enum class SlotWalk { Next, NextRow, Stop };
    // Visits the slot matrix row by row: `visit(slot, x, y)` gets GetSlot(x, y, checkBounds), null
    // for a cell without a slot, and may return a SlotWalk. False when the visit stopped the walk.
    template <class Visit>
    bool ForEachSlot(bool checkBounds, Visit&& visit);
    void LogNoEmptySlot(MergeFamily familly, int tier) const;
    bool ReadStoredText(const std::string& key, std::string& text);
    // Puts the save's objects into the slots; says what could not be restored (empty: nothing).
    std::string ApplySave(const MergeGridSave& save, const std::string& key);
    static bool HoldsObject(const MergeSlotSave& cell);
    std::string CellsBeyondTheGrid(const Matrix2D<MergeSlotSave>& cells) const;
    void KeepDamagedSave(const std::string& key, const std::string& text, const std::string& problem);

    bool _canChangeSaveKey = false;
    std::string _saveKey = "MergeGrid0";
    MergeGridSize _gridSize{1, 1};
    MergeTemplate _prefabGridSlot;
    std::optional<SlotMatrix> _list2DSlots;
    engine::Ref<engine::Transform> _gridParent;
    bool _shouldAutoBake = true;
    bool _shouldAutoUpdateSlotPos = true;
    bool _shouldAutoSave = true;
    bool _shouldAutoLoad = true;
    [[maybe_unused]] float _planeGizmoSize = 10.0f;
    engine::Plane _plane;
    engine::Vector2 _cellSize{1.0f, 1.0f};
    engine::Vector3 _cellScale{1.0f, 1.0f, 1.0f};
    bool _hasInit = false;
    bool _isDirty = false;
    bool _hasObjectsChanged = false;
    // The last load ran without the catalogue: saving would write an empty board over the player's.
    bool _saveHeld = false;

    // The catalogue, held while the board lives: the release of unused assets at every return
    // home would otherwise have the next save read it from the files again.
    std::shared_ptr<SO_MergeDatas> _heldCatalogue;
    // The grid parent's world stamp when the plane was last computed.
    uint64_t _planeStamp = 0;

    static std::weak_ptr<SO_MergeDatas> _mergeDatas;
};

}  // namespace Velquin
