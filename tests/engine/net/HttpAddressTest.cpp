#include <gtest/gtest.h>

#include "engine/net/HttpAddress.h"

using namespace engine;

namespace {

struct HostCase {
    const char* url;
    const char* host;
    bool reservedInvalid;
};

const HostCase kHosts[] = {
    {"https://games-api.velquin.invalid/v6/session", "games-api.velquin.invalid", true},
    {"http://INVALID/", "INVALID", true},
    {"http://a.b.Invalid.:8080/x", "a.b.Invalid.", true},
    {"https://user@host.invalid?q=1", "host.invalid", true},
    // Look-alikes are real names.
    {"https://invalid.example.com/", "invalid.example.com", false},
    {"https://notinvalid/", "notinvalid", false},
    {"https://a.invalidx/", "a.invalidx", false},
    {"https://my-invalid/", "my-invalid", false},
    {"http://127.0.0.1:8080/invalid", "127.0.0.1", false},
    {"http://[::1]:80/", "::1", false},
    {"http://user:invalid@localhost/", "localhost", false},
};

TEST(HttpAddress, ItsHostAndWhetherItIsUnderTheReservedInvalidDomain) {
    for (const HostCase& c : kHosts) {
        SCOPED_TRACE(c.url);
        const std::optional<HttpAddress> address = HttpAddress::Parse(c.url);
        ASSERT_TRUE(address);
        EXPECT_EQ(address->Host(), c.host);
        EXPECT_EQ(address->HasReservedInvalidHost(), c.reservedInvalid);
    }
}

}  // namespace
