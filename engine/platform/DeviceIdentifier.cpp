#include "engine/platform/DeviceIdentifier.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <random>

#include "engine/log/Log.h"

namespace engine {

namespace {

bool ReadRandom(unsigned char* out, size_t count) {
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    size_t got = 0;
    while (got < count) {
        // A read may return fewer bytes than asked, so each one continues at out + got. EINTR only
        // retries; end of file or another error leaves got short, which makes the result false.
        const ssize_t n = ::read(fd, out + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    return got == count;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string DeviceIdentifier::Generate() {
    unsigned char bytes[kLength / 2];
    if (!ReadRandom(bytes, sizeof(bytes))) {
        Log::Warning("[Platform] /dev/urandom unavailable, device identifier drawn from random_device");
        // All bytes are drawn again, even those a partial read had filled; the cast keeps the low
        // 8 bits of each draw.
        std::random_device device;
        for (auto& b : bytes) b = static_cast<unsigned char>(device());
    }
    static const char* hex = "0123456789abcdef";
    std::string id;
    // High half first: the byte 0xa7 becomes "a7", so 16 bytes give the 32 digits IsValid asks
    // for.
    for (unsigned char b : bytes) {
        id += hex[b >> 4];
        id += hex[b & 15];
    }
    return id;
}

bool DeviceIdentifier::IsValid(std::string_view id) {
    if (id.size() != kLength) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string DeviceIdentifier::ReadKept(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text;
    // A missing or unreadable file leaves the text empty, which IsValid refuses like any damaged
    // one.
    std::getline(in, text);
    return text;
}

// Written to a private temporary file first, so a reader never sees half an identifier. Without
// `replace` the file is linked into place only if none exists yet, so two first runs agree on one.
bool DeviceIdentifier::Keep(const std::filesystem::path& file, const std::string& id, bool replace) {
    std::filesystem::path temp = file;
    temp += ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, id + "\n") && ::fsync(fd) == 0;
    ::close(fd);
    bool kept = false;
#ifdef __EMSCRIPTEN__
    // The page's file system has no hard links; its folder belongs to the one page, so the file is
    // renamed into place unless one appeared meanwhile.
    std::error_code ec;
    if (written && (replace || !std::filesystem::exists(file, ec)))
        kept = ::rename(temp.c_str(), file.c_str()) == 0;
#else
    if (written)
        kept = replace ? ::rename(temp.c_str(), file.c_str()) == 0 : ::link(temp.c_str(), file.c_str()) == 0;
#endif
    ::unlink(temp.c_str());
    return kept;
}

std::string DeviceIdentifier::LoadOrCreate(const std::filesystem::path& dataDirectory) {
    const std::filesystem::path file = dataDirectory / kFileName;
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    if (exists) {
        std::string kept = ReadKept(file);
        if (IsValid(kept)) return kept;
        Log::Warning("[Platform] device identifier file damaged, a new identifier replaces it");
    }
    std::string id = Generate();
    if (Keep(file, id, exists)) return id;
    // Another run may have kept its identifier first.
    std::string winner = ReadKept(file);
    if (IsValid(winner)) return winner;
    Log::Error("[Platform] device identifier cannot be kept, it lasts for this run only");
    return id;
}

}  // namespace engine
