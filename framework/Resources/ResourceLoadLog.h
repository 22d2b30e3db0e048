#pragma once
// Whether the resource loaders log what they load: a switch of the service hub's settings. The hub
// implements it, so the loaders ask the registry entry VQMANAGER without the hub's header.

namespace Velquin {

class ResourceLoadLog {
public:
    virtual ~ResourceLoadLog() = default;

    virtual bool LogsResourceLoads() const = 0;
};

}  // namespace Velquin
