/*
 * Runs a board of slots: it finds or makes the slots, places them, puts objects into them, and
 * turns the whole into a save and back. Awake builds the slots through Init, loads, and then
 * subscribes saving to onIsDirty. From then on a change in a slot only sets _isDirty, and
 * LateUpdate raises onIsDirty for it. The Add overloads end in the one taking a slot, which
 * loading uses too. Loading and saving both depend on the catalogue: a board loaded without it
 * refuses to save, so an empty board cannot replace a stored one.
 */
#include "merge/Grid/MergeGrid.h"

#include "engine/log/Log.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"
#include "framework/Data/DataManager.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Grid/MergeGridSaveReader.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "merge/Objects/MergeGridObjectMergeable.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MergeGrid, field(&MergeGrid::_canChangeSaveKey, "_canChangeSaveKey"),
                      field(&MergeGrid::saveKey, "saveKey"), field(&MergeGrid::_saveKey, "_saveKey"),
                      field(&MergeGrid::_gridSize, "_gridSize"),
                      field(&MergeGrid::_gridParent, "_gridParent"),
                      field(&MergeGrid::_shouldAutoUpdateSlotPos, "_shouldAutoUpdateSlotPos"),
                      field(&MergeGrid::_shouldAutoSave, "_shouldAutoSave"),
                      field(&MergeGrid::_shouldAutoLoad, "_shouldAutoLoad"),
                      field(&MergeGrid::_cellSize, "_cellSize"), field(&MergeGrid::_cellScale, "_cellScale"),
                      field(&MergeGrid::_prefabGridSlot, "_prefabGridSlot"),
                      field(&MergeGrid::_list2DSlots, "_list2DSlots"))
VQ_REGISTER_RECORD(MergeGridSlotRow, field(&MergeGridSlotRow::listCells, "listCells"))
VQ_REGISTER_RECORD(MergeGridSlotMatrix, field(&MergeGridSlotMatrix::listArrays, "listArrays"))

std::weak_ptr<SO_MergeDatas> MergeGrid::_mergeDatas;

namespace {
std::string Cell(int x, int y) {
    return std::to_string(x) + ";" + std::to_string(y);
}
// Truncation toward zero, as a float-to-int cast does (-0.5 becomes 0); NaN and values beyond the int
// range saturate instead of being undefined.
int Truncate(float value) {
    // NaN needs its own test, since it compares false with both limits below and would reach the
    // cast.
    if (std::isnan(value)) return 0;
    // Both int limits are exact in a double but not in a float, where the upper one rounds up to
    // 2147483648, so the comparisons are made in double.
    const double t = std::trunc(static_cast<double>(value));
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(t);
}
}  // namespace

// The static cache is a weak pointer, so boards share one catalogue without the cache keeping it
// alive. Once its last holder lets go, the next call asks SO_MergeDatas for it again.
std::shared_ptr<SO_MergeDatas> MergeGrid::mergeData(engine::Engine& engine) {
    if (auto cached = _mergeDatas.lock()) return cached;
    std::shared_ptr<SO_MergeDatas> loaded = SO_MergeDatas::Instance(engine);
    _mergeDatas = loaded;
    return loaded;
}

// Gives this board its own strong reference, taken on first need. A null result is not remembered
// as final: each later call tries again, so a catalogue that becomes available afterwards is still
// picked up.
SO_MergeDatas* MergeGrid::HeldCatalogue() {
    if (!_heldCatalogue) _heldCatalogue = mergeData(*engine());
    return _heldCatalogue.get();
}

// ---------------------------------------------------------------- start-up and frame

void MergeGrid::Awake() {
    VQBehaviour::Awake();
    // The parent has to exist before Init, because FindAuthoredSlots and BakeGrid read _gridParent
    // directly and skip their search when it is empty.
    if (!_gridParent) CreateGridParent();
    ComputePlane();
    Init();
    // Loading comes after Init so that it fills the slots found or baked there. Slot changes it
    // causes are only flagged, and reach the save handler subscribed below at the next LateUpdate.
    if (_shouldAutoLoad) Load(saveKey);
    if (_shouldAutoSave) onIsDirty.Subscribe(*this, [](MergeGrid* grid) { grid->Save(); });
}

void MergeGrid::LateUpdate() {
    // However many slots changed since the last pass, the handlers run once, so an auto-saving
    // board writes one save and not one per change. The flags are cleared after the handlers, so a
    // slot change flagged while they run does not bring another round next frame.
    if (_isDirty) {
        onIsDirty.Raise(this);
        _isDirty = false;
        _hasObjectsChanged = false;
    }
    if (!_gridParent) CreateGridParent();
    // A moved or turned board is followed.
    ComputePlane();
}

// Copies the authored _saveKey over saveKey, the key that Save, Load and HasSave use when given
// none, so a key set in code is replaced here.
void MergeGrid::OnValidate() {
    saveKey = _saveKey;
    ComputePlane();
    if (_shouldAutoUpdateSlotPos) UpdateCellsPosition();
}

engine::Transform* MergeGrid::gridParent() {
    if (!_gridParent) CreateGridParent();
    return _gridParent.get();
}

// The new parent sits at the board's own origin, so slot positions, which are local to it, are
// measured from the board.
void MergeGrid::CreateGridParent() {
    DebugLogWarning("CreateGridParent");
    engine::GameObject* node = engine()->CreateGameObject("gridParent", gameObject());
    node->transform()->SetLocalPosition(engine::Vector3::zero());
    _gridParent = node->transform();
}

void MergeGrid::ComputePlane() {
    engine::Transform* parent = _gridParent.get();
    if (!parent) return;
    // Asked every frame; the parent's world pose is walked only when it may have changed.
    const uint64_t stamp = parent->worldStamp();
    // A stored stamp of 0 counts as not computed yet, so the plane is worked out even if the
    // parent's stamp is 0 as well.
    if (stamp == _planeStamp && _planeStamp != 0) return;
    _planeStamp = stamp;
    // The plane passes through the parent's position with its normal pointing against the parent's
    // up direction; code that depends on the plane's facing has to allow for the sign.
    _plane = engine::Plane(-parent->up(), parent->position());
}

// ---------------------------------------------------------------- slots

template <class Visit>
bool MergeGrid::ForEachSlot(bool checkBounds, Visit&& visit) {
    // With no matrix there is nothing to visit and the walk counts as complete. False is returned
    // only when a visitor answers Stop.
    if (!_list2DSlots) return true;
    // Sizes are read again after every visit, as a visit may reach into the board.
    for (int y = 0; y < _list2DSlots->Count(); ++y) {
        for (int x = 0; x < (*_list2DSlots)[y].Count(); ++x) {
            // The slot can be null, for an empty reference or, with checkBounds, a cell outside
            // _gridSize, so visitors have to test it.
            MergeGridSlot* slot = GetSlot(x, y, checkBounds);
            // A visitor returning nothing sees every cell; one returning a SlotWalk can skip the
            // rest of a row or end the walk.
            if constexpr (std::is_void_v<std::invoke_result_t<Visit&, MergeGridSlot*, int, int>>) {
                visit(slot, x, y);
            } else {
                const SlotWalk next = visit(slot, x, y);
                if (next == SlotWalk::Stop) return false;
                if (next == SlotWalk::NextRow) break;
            }
        }
    }
    return true;
}

// Works once; later calls return at the top. Slots already in the matrix come first, then those
// found under the parent, and only if neither fits the size, and baking is allowed, are new ones
// made. With baking off and nothing found, the matrix stays unset and Load makes the slots.
void MergeGrid::Init() {
    if (_hasInit) return;
    if (!_list2DSlots) FindAuthoredSlots();
    if (_shouldAutoBake && NeedsBaking()) {
        if (_list2DSlots && _list2DSlots->Count() > 0)
            DebugLogWarning("MergeGrid : the slots of " + gameObject()->name() + " do not match its size " +
                            Cell(_gridSize.x, _gridSize.y) + "; they are baked anew");
        BakeGrid();
    } else {
        AdoptSlots();
    }
    LayOutRuntimeSlots();
    _hasInit = true;
}

// Rebuilds the matrix from the parent's direct children, whose order is taken as row by row. With
// a width of 4, slot number 9 (counted from 0, skipping children without a slot component) becomes
// cell (1, 2), as 2 * 4 + 1 = 9. Reordering the children therefore moves cells.
void MergeGrid::FindAuthoredSlots() {
    engine::Transform* parent = _gridParent.get();
    if (!parent) return;
    std::vector<MergeGridSlot*> slots;
    for (int i = 0; i < parent->childCount(); ++i)
        if (auto* slot = parent->GetChild(i)->gameObject()->GetComponent<MergeGridSlot>())
            slots.push_back(slot);
    if (slots.empty()) return;
    // On a wrong count the matrix is left unset, which NeedsBaking reads as a need to bake.
    if (static_cast<int>(slots.size()) != _gridSize.x * _gridSize.y) {
        DebugLogWarning("MergeGrid : " + gameObject()->name() + " has " + std::to_string(slots.size()) +
                        " slots for a size of " + Cell(_gridSize.x, _gridSize.y) + "; they are baked anew");
        return;
    }
    _list2DSlots = SlotMatrix();
    for (int y = 0; y < _gridSize.y; ++y) {
        _list2DSlots->Add({});
        for (int x = 0; x < _gridSize.x; ++x)
            (*_list2DSlots)[y].Add(
                engine::Ref<MergeGridSlot>(slots[static_cast<size_t>(y * _gridSize.x + x)]));
    }
}

// Slots kept as they were authored (or baked before): the grid listens to them and tells each its cell.
void MergeGrid::AdoptSlots() {
    ForEachSlot(false, [this](MergeGridSlot* slot, int x, int y) {
        if (!slot) return;
        ListenToSlot(*slot);
        // A grid parent the slot already has is respected; only slots without one are given this
        // board.
        if (!slot->gridParent) slot->gridParent = this;
        slot->SetCellPos({x, y});
    });
}

void MergeGrid::LayOutRuntimeSlots() {
    // Without an editor nothing lays the slots out when the settings change, so the grid does it.
    if (_shouldAutoUpdateSlotPos) UpdateCellsPosition();
}

// Rows are compared with _gridSize.y and cells with _gridSize.x. A matrix of no rows has no first
// row to measure, so it fits only a size of 0 by 0.
bool MergeGrid::NeedsBaking() const {
    if (!_list2DSlots) return true;
    const SlotMatrix& matrix = *_list2DSlots;
    if (matrix.Count() != _gridSize.y) return true;
    if (matrix.Count() == 0) return _gridSize.x != 0;
    // Only the first row's length is compared.
    return matrix[0].Count() != _gridSize.x;
}

void MergeGrid::BakeGrid() {
    if (_list2DSlots) _list2DSlots->Clear();
    if (engine::Transform* parent = _gridParent.get()) {
        // Walked from the last child down, so that a child leaving the list would not shift those
        // still to be checked. Children without a slot component are kept.
        for (int i = parent->childCount() - 1; i >= 0; --i) {
            engine::GameObject* child = parent->GetChild(i)->gameObject();
            if (child->GetComponent<MergeGridSlot>()) engine()->Destroy(child);
        }
    }
    MakeSlots();
}

// Replaces the whole matrix. A slot that could not be made is still added as an empty reference,
// which keeps the later cells of the row at their right x.
void MergeGrid::MakeSlots() {
    _list2DSlots = SlotMatrix();
    for (int y = 0; y < _gridSize.y; ++y) {
        _list2DSlots->Add({});
        for (int x = 0; x < _gridSize.x; ++x) {
            MergeGridSlot* slot = MakeSlot();
            if (slot) slot->SetCellPos({x, y});
            (*_list2DSlots)[y].Add(engine::Ref<MergeGridSlot>(slot));
        }
    }
}

MergeGridSlot* MergeGrid::MakeSlot() {
    engine::GameObject* parent = gridParent()->gameObject();
    MergeGridSlot* slot = nullptr;
    if (_prefabGridSlot) {
        slot = MergeTemplates::Instantiate<MergeGridSlot>(_prefabGridSlot, parent);
    }
    // Reached without a template or when the template yields no slot; a plain object with the
    // component stands in, so the board still gets its cell.
    if (!slot) {
        if (_prefabGridSlot) DebugLogError("MergeGrid : the slot template has no MergeGridSlot");
        slot = engine()->CreateGameObject("MergeGridSlot", parent)->AddComponent<MergeGridSlot>();
    }
    if (!slot) return nullptr;
    ListenToSlot(*slot);
    slot->gridParent = this;
    return slot;
}

void MergeGrid::ListenToSlot(MergeGridSlot& slot) {
    slot.onIsDirty.Subscribe(*this, [this] { _isDirty = true; });
}

// Cells are spread over the parent's local x and z, with y at 0, and the step is size times scale.
// With a size of 2 and a scale of 0.5 on both axes, cell (3, 1) lands at x = 3 * 2 * 0.5 = 3 and z
// = 1 * 2 * 0.5 = 1.
void MergeGrid::UpdateCellsPosition() {
    ForEachSlot(true, [this](MergeGridSlot* slot, int x, int y) {
        if (!slot) {
            DebugLogWarning("GridBase2D : You cell is null (" + Cell(x, y) + ")");
            return SlotWalk::NextRow;
        }
        engine::Transform* t = slot->transform();
        t->SetLocalScale(_cellScale);
        t->SetLocalPosition({static_cast<float>(x) * _cellSize.x * _cellScale.x, 0.0f,
                             static_cast<float>(y) * _cellSize.y * _cellScale.y});
        return SlotWalk::Next;
    });
}

// The bounds check uses _gridSize, while the read itself depends on the matrix, and the two can
// differ. Only the first logs an error; a cell missing from the matrix gives null silently. The
// matrix is indexed row first, hence y before x.
MergeGridSlot* MergeGrid::GetSlot(int x, int y, bool checkBounds) {
    if (checkBounds && !IsInsideBounds(x, y)) {
        DebugLogError("MergeGrid : You tried to get a MergeGridSlot outside of the Grid bounds. " +
                      Cell(x, y));
        return nullptr;
    }
    // Unchecked reads still stay inside the matrix: a cell it lacks reads as no slot.
    if (!_list2DSlots || !_list2DSlots->Contains(y, x)) return nullptr;
    return (*_list2DSlots)(y, x).get();
}

// Takes grid coordinates, not world ones: (2.9, 1.2) is cell (2, 1). As truncation goes toward
// zero, anything between -1 and 0 also falls into cell 0 and passes the bounds check.
MergeGridSlot* MergeGrid::GetSlot(engine::Vector2 pos) {
    return GetSlot(Truncate(pos.x), Truncate(pos.y), true);
}

bool MergeGrid::IsInsideBounds(int x, int y) const {
    return x >= 0 && x < _gridSize.x && y >= 0 && y < _gridSize.y;
}

bool MergeGrid::IsInsideBounds(engine::Vector2 pos) const {
    return IsInsideBounds(Truncate(pos.x), Truncate(pos.y));
}

// False means either occupied or not there at all, so a caller looking for room can rely on true
// alone. Locks are not considered here, unlike in HasFreeSpace.
bool MergeGrid::IsSlotEmpty(int x, int y) {
    if (!IsInsideBounds(x, y)) {
        DebugLogWarning("MergeGrid : You tried to get a GridSot outside of the Grid bounds. " + Cell(x, y));
        return false;
    }
    MergeGridSlot* slot = GetSlot(x, y, false);
    if (!slot) {
        DebugLogError("MergeGrid : GridSlot null at pos : " + Cell(x, y));
        return false;
    }
    return slot->IsEmpty();
}

bool MergeGrid::HasFreeSpace() {
    return _GetEmptyGridSlot(false) != nullptr;
}

// The first match in row order wins: lowest y, then lowest x. Locked slots are passed over unless
// the caller allows them, and null is the answer for a full board.
MergeGridSlot* MergeGrid::_GetEmptyGridSlot(bool allowLockedSlots) {
    MergeGridSlot* empty = nullptr;
    ForEachSlot(false, [&](MergeGridSlot* slot, int, int) {
        if (!slot || !slot->IsEmpty() || (!allowLockedSlots && slot->isLocked)) return SlotWalk::Next;
        empty = slot;
        return SlotWalk::Stop;
    });
    return empty;
}

// ---------------------------------------------------------------- adding

void MergeGrid::LogNoEmptySlot(MergeFamily familly, int tier) const {
    DebugLogWarning(gameObject()->name() + " : No empty slot available. Cant add " + ToString(familly) +
                    std::to_string(tier));
}

// The slot found is passed on by its cell position and looked up again, so each slot's cellPos has
// to match its place in the matrix.
MergeGridObject* MergeGrid::Add(MergeFamily familly, int tier) {
    MergeGridSlot* slot = _GetEmptyGridSlot(false);
    if (!slot) {
        LogNoEmptySlot(familly, tier);
        return nullptr;
    }
    return Add(familly, tier, slot->cellPos().x, slot->cellPos().y);
}

MergeGridObject* MergeGrid::Add(MergeFamily familly, int tier, int x, int y) {
    MergeGridSlot* slot = GetSlot(x, y, true);
    if (!slot) {
        DebugLogError("MergeGrid : You tried to get a GridSlot but its null. " + Cell(x, y));
        return nullptr;
    }
    // Made only once the slot is known to exist, so a bad cell leaves no object behind without a
    // place.
    MergeGridObject* object = _CreateObject(familly, tier);
    Add(object, slot);
    return object;
}

MergeGridObject* MergeGrid::Add(MergeGridObject* gridObject) {
    MergeGridSlot* slot = _GetEmptyGridSlot(false);
    if (!slot) {
        if (gridObject)
            LogNoEmptySlot(gridObject->family(), gridObject->tier());
        else
            LogNoEmptySlot(MergeFamily::None, 0);
        return nullptr;
    }
    return Add(gridObject, slot->cellPos().x, slot->cellPos().y);
}

MergeGridObject* MergeGrid::Add(MergeGridObject* gridObject, int x, int y) {
    MergeGridSlot* slot = GetSlot(x, y, true);
    if (!slot) {
        DebugLogError("MergeGrid : You tried to get a GridSlot but its null. " + Cell(x, y));
        return nullptr;
    }
    return Add(gridObject, slot);
}

// The last step of each overload. The slot takes the object before onAddObject is raised, so
// listeners find the board already updated. A null object goes through as well, and listeners of
// onAddObject have to expect it.
MergeGridObject* MergeGrid::Add(MergeGridObject* gridObject, MergeGridSlot* slot) {
    if (!slot) {
        const std::string text = gridObject ? gridObject->gameObject()->name() : std::string();
        DebugLogError("MergeGrid : You gave a  --> slot null <--  to insert the object " + text);
        return nullptr;
    }
    slot->SetGridObject(gridObject, true, true);
    // Items are made from the catalogue, which is loaded by now: the board keeps it from here on.
    if (gridObject) HeldCatalogue();
    if (auto* mergeable = dynamic_cast<MergeGridObjectMergeable*>(gridObject)) {
        // Passes a merge on an item up as the board's own onMergeObject, so listeners need to
        // subscribe to the board alone. Only mergeable objects have this event.
        mergeable->onMergeReceive.Subscribe(
            *this, [this](MergeGridObjectMergeable* made, MergeGridObjectMergeable*) {
                _hasObjectsChanged = true;
                onMergeObject.Raise(this, made);
            });
    }
    onAddObject.Raise(this, gridObject);
    return gridObject;
}

MergeGridObject* MergeGrid::_CreateObject(MergeFamily familly, int tier) {
    return SO_MergeDatas::CreateGridObject(*engine(), familly, tier);
}

// ---------------------------------------------------------------- saving and loading

void MergeGrid::Save() {
    Save(saveKey);
}

void MergeGrid::Save(const std::string& key) {
    DataManager* store = DATAMANAGER.get();
    if (!store) {
        DebugLogError("MergeGrid : no DataManager to save " + key + " into");
        return;
    }
    // A board read without the catalogue is empty only because nothing could be made.
    if (_saveHeld || !HeldCatalogue()) {
        engine::Log::Error("MergeGrid : " + gameObject()->name() + " is not saved into " + key +
                           ": the merge catalogue is missing, or was when the board was loaded");
        return;
    }
    store->SetObject(key, _CreateSave());
}

// Asks about the current saveKey, not about other keys that were passed to Save or Load.
bool MergeGrid::HasSave() {
    DataManager* store = DATAMANAGER.get();
    return store && store->HasKey(saveKey);
}

void MergeGrid::Load() {
    Load(saveKey);
}

// The slots are emptied before the store is read, so loading a key that holds nothing leaves an
// empty board, not the previous one. The given key is used for this load only and does not become
// saveKey.
void MergeGrid::Load(const std::string& key) {
    if (_list2DSlots) {
        _ClearGridSlots();
    } else {
        MakeSlots();
        LayOutRuntimeSlots();
    }
    _Load(key);
}

void MergeGrid::_ClearGridSlots() {
    ForEachSlot(false, [](MergeGridSlot* slot, int, int) {
        if (slot) slot->UnsetGridObject(true);
    });
}

// False covers both a missing DataManager and a text that could not be read; callers treat the two
// alike, as no save.
bool MergeGrid::ReadStoredText(const std::string& key, std::string& text) {
    DataManager* store = DATAMANAGER.get();
    return store && store->ReadString(key, text);
}

// Reads a save without touching the board. A damaged text is still put aside here, just as when
// loading.
std::optional<MergeGridSave> MergeGrid::_GetSave(const std::string& key) {
    std::string text;
    if (!ReadStoredText(key, text)) return std::nullopt;
    MergeGridSaveReader reader(text);
    if (!reader.problem().empty()) KeepDamagedSave(key, text, reader.problem());
    return reader.save();
}

bool MergeGrid::_Load(const std::string& key) {
    if (!_list2DSlots) return false;  // no slots to fill yet
    std::string text;
    if (!ReadStoredText(key, text)) return false;
    MergeGridSaveReader reader(text);
    std::string problem = reader.problem();
    // A problem in the text does not stop the load: whatever save the reader could give is
    // applied. The reader's problem is reported ahead of one found while applying, as it came
    // first.
    if (reader.save()) {
        const std::string lost = ApplySave(*reader.save(), key);
        if (problem.empty()) problem = lost;
    }
    if (!problem.empty()) KeepDamagedSave(key, text, problem);
    // True means that a save was read, even when some of its objects could not be restored.
    return reader.save().has_value();
}

void MergeGrid::KeepDamagedSave(const std::string& key, const std::string& text, const std::string& problem) {
    DataManager* store = DATAMANAGER.get();
    if (!store) return;
    // The board saves itself again after loading: the damaged text is kept beside it first, without
    // writing over a different text kept by an earlier damage. The error is logged in every build,
    // since a player's board is at stake.
    std::string kept = key + DAMAGED_SUFFIX;
    // A name is passed over while it holds a different text. If "board" plus the suffix is taken
    // by another text, "board.2" plus the suffix is tried next. The same text found again reuses
    // its name, so loading one damaged save repeatedly does not pile up copies.
    for (int copy = 2; copy <= kMaxDamagedCopies && store->HasKey(kept) && store->GetString(kept, "") != text;
         ++copy)
        kept = key + "." + std::to_string(copy) + DAMAGED_SUFFIX;
    store->SetString(kept, text);
    engine::Log::Error("MergeGrid : the save " + key + " of " + gameObject()->name() + " is damaged (" +
                       problem + "); what could not be restored is left out; the text is kept as " +
                       store->GetKey(kept));
}

// Fills the slots from the save and returns a description of what was lost, or an empty text; a
// text returned makes _Load keep a copy of the stored save. Only the first object that could not
// be made is named.
std::string MergeGrid::ApplySave(const MergeGridSave& save, const std::string& key) {
    const Matrix2D<MergeSlotSave>& cells = save.matrixSave;
    // Without the catalogue nothing can be made: the board stays empty and is not saved over the
    // player's until a load with the catalogue has run.
    const bool hasCatalogue = HeldCatalogue() != nullptr;
    bool missingCells = false;
    int unmade = 0;
    std::string lost;
    ForEachSlot(true, [&](MergeGridSlot* slot, int x, int y) {
        if (!slot) return;
        if (!slot->IsEmpty()) {
            DebugLog("GridSlot _Load() : Found an existing grid slot that wasn't empty " + Cell(x, y));
            slot->UnsetGridObject(true);
        }
        // Tested before the cell is read, since indexing the matrix does no check of its own.
        // Missing cells are logged but are not a loss, so they cause no copy.
        if (!cells.Contains(y, x)) {
            missingCells = true;
            return;
        }
        const MergeObjectSave& object = cells(y, x).objectSave;
        if (!HoldsObject(cells(y, x))) return;
        if (!hasCatalogue) {
            ++unmade;
            return;
        }
        MergeGridObject* made = _CreateObject(object.famillyType, object.tier);
        if (!made && lost.empty())
            lost = "cell " + Cell(x, y) + ": the catalogue has no " + ToString(object.famillyType) +
                   " tier " + std::to_string(object.tier);
        Add(made, slot);
    });
    if (missingCells)
        engine::Log::Error("MergeGrid : the save " + key + " of " + gameObject()->name() +
                           " has fewer cells than the grid; the missing cells stay empty");
    // Counts only objects left out for lack of the catalogue, so an empty save loaded without it
    // sets no hold. A load that runs with the catalogue clears the hold.
    _saveHeld = unmade > 0;
    if (_saveHeld) return "the merge catalogue is missing; the board is not saved until it loads with it";
    if (lost.empty()) lost = CellsBeyondTheGrid(cells);
    return lost;
}

bool MergeGrid::HoldsObject(const MergeSlotSave& cell) {
    return !cell.isEmpty && cell.objectSave.famillyType != MergeFamily::None;
}

// Objects a save holds outside the grid's rows and columns: a board made smaller would lose them.
std::string MergeGrid::CellsBeyondTheGrid(const Matrix2D<MergeSlotSave>& cells) const {
    int count = 0;
    for (int y = 0; y < cells.Count(); ++y) {
        const int width = y < _list2DSlots->Count() ? (*_list2DSlots)[y].Count() : 0;
        for (int x = width; x < cells[y].Count(); ++x)
            if (HoldsObject(cells(y, x))) ++count;
    }
    if (count == 0) return {};
    return std::to_string(count) + " objects beyond the grid's " + Cell(_gridSize.x, _gridSize.y);
}

MergeGridSave MergeGrid::_CreateSave() {
    MergeGridSave save;
    if (!_list2DSlots) return save;
    // All rows are added first, because the walk below writes into them by index.
    for (int y = 0; y < _list2DSlots->Count(); ++y) {
        save.matrixSave.Add({});
        save.matrixSave[y].listCells.reserve(static_cast<size_t>((*_list2DSlots)[y].Count()));
    }
    ForEachSlot(true, [&](MergeGridSlot* slot, int, int y) {
        // A missing slot is saved as a default cell, so the cells after it keep their x when the
        // save is read back.
        save.matrixSave[y].Add(slot ? slot->CreateSave() : MergeSlotSave{});
    });
    return save;
}

}  // namespace Velquin
