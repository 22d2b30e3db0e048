#pragma once
// Feeds the primary pointer's press, hold and release into the cursor on its node, loads the grid
// on its node at creation and saves it when the application quits.
#include "engine/core/Ref.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class MergeGrid;
class MergeGridCursor;

class GridManagerExample : public VQBehaviour {
public:
    // The last one made.
    static engine::Ref<GridManagerExample> Instance;

    MergeGrid* grid() const;
    MergeGridCursor* cursor() const;

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    VQ_REGISTRATION_ACCESS(GridManagerExample)

    engine::Ref<MergeGrid> _grid;
    engine::Ref<MergeGridCursor> _cursor;
};

}  // namespace Velquin
