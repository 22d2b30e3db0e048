#pragma once
// The one place that fixes in which order the creation steps of a scene's component types run: the
// service hub first, then its managers, then the game's central objects and their readers. It names
// types of every subsystem, so it lives where the game is put together, not in the framework the
// subsystems build on.
namespace engine {
class ExecutionOrder;
}

namespace Velquin {

void ApplyExecutionOrder(engine::ExecutionOrder& order);

}  // namespace Velquin
