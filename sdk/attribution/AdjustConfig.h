#pragma once
// Start-up settings of the first attribution SDK: the application token, the environment it reports
// to, and its log level (suppressing the log must be allowed when the configuration is made).
#include <string>

namespace sdk {

enum class AdjustEnvironment { Sandbox, Production };

enum class AdjustLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AdjustConfig {
    std::string appToken;
    AdjustEnvironment environment = AdjustEnvironment::Sandbox;
    bool allowSuppressLogLevel = false;
    AdjustLogLevel logLevel = AdjustLogLevel::Info;
};

}  // namespace sdk
