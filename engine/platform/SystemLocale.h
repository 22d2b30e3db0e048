#pragma once
// The system language from the POSIX locale: the first set of LC_ALL, LC_MESSAGES and LANG, in the
// form language[_TERRITORY][.codeset][@modifier] ("fr_FR.UTF-8", "zh_TW", "sr_RS@latin").
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/SystemLanguage.h"

namespace engine {

class SystemLocale {
public:
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    static SystemLanguage FromLocale(std::string_view locale);
    static SystemLanguage FromEnvironment(const Environment& environment);
    static SystemLanguage FromSystem();
    static const char* Name(SystemLanguage language);
};

}  // namespace engine
