#pragma once
// The one place that fixes in which order the creation steps of a scene's component types run: the
// service hub first, then its managers, then the game's central objects and their readers.
namespace engine {
class ExecutionOrder;
}

namespace Velquin {

void ApplyExecutionOrder(engine::ExecutionOrder& order);

}  // namespace Velquin
