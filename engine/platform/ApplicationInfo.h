#pragma once
// The application's own description. All are build or content settings, except the build kind,
// which follows the build (developer builds and tests, or release).
#include <string>

#include "engine/log/Log.h"

namespace engine {

enum class BuildKind { Developer, Release };

struct ApplicationInfo {
    std::string identifier;  // the bundle or package identifier
    std::string version;
    std::string productName;
    std::string installerName;  // the store or package that installed the application
    BuildKind buildKind = IsTestBuild() ? BuildKind::Developer : BuildKind::Release;
};

}  // namespace engine
