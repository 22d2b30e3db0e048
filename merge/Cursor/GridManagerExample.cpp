#include "merge/Cursor/GridManagerExample.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/resources/Registration.h"
#include "merge/Cursor/MergeGridCursor.h"
#include "merge/Grid/MergeGrid.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(GridManagerExample, field(&GridManagerExample::_grid, "_grid"),
                      field(&GridManagerExample::_cursor, "_cursor"))

engine::Ref<GridManagerExample> GridManagerExample::Instance;

MergeGrid* GridManagerExample::grid() const {
    return _grid.get();
}
MergeGridCursor* GridManagerExample::cursor() const {
    return _cursor.get();
}

void GridManagerExample::Awake() {
    VQBehaviour::Awake();
    Instance = this;
    _grid = gameObject()->GetComponent<MergeGrid>();
    if (_grid) _grid->Load();
    _cursor = gameObject()->GetComponent<MergeGridCursor>();
    if (_cursor) _cursor->currentMergeGrid = _grid;
}

void GridManagerExample::Update() {
    MergeGridCursor* cursor = _cursor.get();
    if (!cursor) return;
    const engine::Input& input = engine()->GetSystem<engine::Input>();
    if (input.GetPointerDown()) {
        // Both edges in one frame: release before the new press when the pointer is down again,
        // after it for a quick tap. Dropping the release would leave the cursor holding the object.
        const bool releasedToo = input.GetPointerUp();
        if (releasedToo && input.GetPointer()) cursor->OnReleaseClick();
        cursor->OnClick();
        if (releasedToo && !input.GetPointer()) cursor->OnReleaseClick();
    } else if (input.GetPointer()) {
        cursor->OnHoldClick();
    } else if (input.GetPointerUp()) {
        cursor->OnReleaseClick();
    }
}

void GridManagerExample::OnApplicationQuit() {
    VQBehaviour::OnApplicationQuit();
    if (_grid) _grid->Save();
}

}  // namespace Velquin
