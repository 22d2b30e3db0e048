#pragma once
// What the operating system tells about the machine the game runs on.
#include <string>

namespace engine {

struct DeviceInfo {
    std::string model;
    std::string operatingSystem;
    int memoryMB = 0;
    int processorCount = 0;
    int processorFrequencyMHz = 0;
    std::string processorType;
};

}  // namespace engine
