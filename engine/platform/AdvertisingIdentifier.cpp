/*
 * Queues requests for an advertising identifier and answers them from Update once their delay has
 * run out. The identifier is loaded or made at the first answer that needs it, then held in
 * memory, so the data directory has to be set before that.
 */
#include "engine/platform/AdvertisingIdentifier.h"

#include <cstdio>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/platform/DeviceIdentifier.h"

namespace engine {

namespace {

// Accepts lowercase hex only, the form FormatUuid writes; the version and variant digits are not
// checked.
bool IsUuid(const std::string& s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = s[i];
        if (dash != (c == '-')) return false;
        if (!dash && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

std::string AdvertisingIdentifier::FormatUuid(const unsigned char bytes[16]) {
    unsigned char b[16];
    for (int i = 0; i < 16; ++i) b[i] = bytes[i];
    // The top bits are overwritten and the rest kept: 0x7f becomes 0x4f here, and 0xff becomes
    // 0xbf in the next line.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    char out[37];
    std::snprintf(out, sizeof(out), "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return out;
}

void AdvertisingIdentifier::Request(Callback callback) {
    // A request without a callback is still counted, though nothing is queued for it.
    ++_requests;
    if (!callback) return;
    // The delay is fixed now, while the other settings are read when the answer is given. Even
    // with a zero delay the callback waits for the next Update and does not run inside Request.
    _pending.push_back(Pending{_settings.answerDelay, std::move(callback)});
}

void AdvertisingIdentifier::Update(double realDelta) {
    // Answers that come due run after the list is settled, so a callback may ask again.
    std::vector<Callback> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        it->remaining -= realDelta;
        if (it->remaining <= 0.0) {
            due.push_back(std::move(it->callback));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (const Callback& callback : due) Answer(callback);
}

void AdvertisingIdentifier::Answer(const Callback& callback) {
    if (!_settings.available) {
        callback("", false, "advertising identifier not available");
        return;
    }
    // A limited user gets an empty error text, which tells this case from a missing service.
    // Neither case reaches Identifier, so no file is made.
    if (_settings.limitAdTracking) {
        callback("", false, "");
        return;
    }
    callback(Identifier(), true, "");
}

const std::string& AdvertisingIdentifier::Identifier() {
    if (!_identifier.empty()) return _identifier;
    const std::filesystem::path file = _directory / kFileName;
    if (!_directory.empty()) {
        std::ifstream in(file);
        std::string kept;
        std::getline(in, kept);
        // A missing file leaves the text empty, which fails the check like a damaged one; both
        // lead to a new identifier that replaces the file.
        if (IsUuid(kept)) return _identifier = kept;
    }
    // Sixteen random bytes from the same source as the device identifier.
    const std::string hex = DeviceIdentifier::Generate();
    unsigned char bytes[16];
    // Each byte takes two hex digits, "a7" giving 167, so 32 digits are needed. std::stoi throws
    // if a pair does not start with a number.
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<unsigned char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    _identifier = FormatUuid(bytes);
    if (_directory.empty()) return _identifier;
    std::ofstream out(file, std::ios::trunc);
    out << _identifier << "\n";
    if (!out) Log::Warning("[Platform] advertising identifier cannot be kept, it lasts for this run only");
    return _identifier;
}

}  // namespace engine
