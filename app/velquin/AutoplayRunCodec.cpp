/*
 * Flattens an AutoplayRun into a byte string and rebuilds it from one. Encode() pushes the fields
 * through Writer and Decode() pulls them through Reader. The bytes carry no names or types, so the
 * order and width of the calls are the whole format, and a field added on one side must go in at
 * the same place on the other. Decode() gives nothing unless the block starts with the expected
 * constant, holds enough bytes and is used up exactly.
 */
#include "app/velquin/AutoplayRunCodec.h"

#include <cstring>

namespace velquin {
namespace {

// Both ends are the same executable on the same machine: values go in their own byte order.
class Writer {
public:
    // T must be trivially copyable, and its size sets the width in the block.
    template <class T>
    void Plain(T value) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out.append(bytes, sizeof(T));
    }
    void Int(int64_t v) { Plain(v); }
    void Double(double v) { Plain(v); }
    void String(const std::string& s) {
        Plain<uint64_t>(s.size());
        out += s;
    }
    std::string out;
};

// A failed read clears _ok for good, and later reads then give zeros or empty strings, so a whole
// record can be read and checked once at the end. It holds a reference: the bytes must outlive the
// reader.
class Reader {
public:
    explicit Reader(const std::string& bytes) : _bytes(bytes) {}
    template <class T>
    T Plain() {
        T value{};
        if (!_ok || _bytes.size() - _at < sizeof(T)) {
            _ok = false;
            return value;
        }
        std::memcpy(&value, _bytes.data() + _at, sizeof(T));
        _at += sizeof(T);
        return value;
    }
    int Int() { return static_cast<int>(Plain<int64_t>()); }
    int64_t Long() { return Plain<int64_t>(); }
    double Double() { return Plain<double>(); }
    std::string String() {
        const uint64_t size = Plain<uint64_t>();
        // Compares with the bytes left, since _at + size could wrap for a huge damaged length.
        if (!_ok || _bytes.size() - _at < size) {
            _ok = false;
            return {};
        }
        std::string s = _bytes.substr(_at, size);
        _at += size;
        return s;
    }
    // A count of records, each at least one byte long: more than the bytes left is a broken block.
    size_t Count() {
        const uint64_t n = Plain<uint64_t>();
        if (n > _bytes.size() - _at) _ok = false;
        return _ok ? static_cast<size_t>(n) : 0;
    }
    bool ok() const { return _ok; }
    bool atEnd() const { return _at == _bytes.size(); }

private:
    const std::string& _bytes;
    size_t _at = 0;
    bool _ok = true;
};

constexpr uint64_t kMagic = 0x31'6E'75'52'51'56ull;  // "VQRun1"

void WriteFight(Writer& w, const FightRecord& f) {
    w.Int(f.run);
    w.Int(f.level);
    w.Int(f.attempt);
    w.String(f.map);
    w.String(f.dinosaurType);
    w.Plain<uint64_t>(f.equipment.size());
    for (const WornPiece& p : f.equipment) {
        w.String(p.slot);
        w.String(p.family);
        w.Int(p.tier);
    }
    w.String(f.result);
    w.Double(f.durationSeconds);
    w.Int(f.damageDealt);
    w.Int(f.damageTaken);
    w.Int(f.attackSkillsUsed);
    w.Int(f.supportSkillsUsed);
    w.Plain<uint64_t>(f.rewards.size());
    for (const RewardItem& r : f.rewards) {
        w.String(r.family);
        w.Int(r.tier);
    }
    w.Int(f.interstitialsShown);
    w.Int(f.rewardedShown);
    w.Int(f.rewardedWatched);
}

FightRecord ReadFight(Reader& r) {
    FightRecord f;
    f.run = r.Int();
    f.level = r.Int();
    f.attempt = r.Int();
    f.map = r.String();
    f.dinosaurType = r.String();
    // Count() runs once, and the loop ends at the first failed read, leaving a partial record that
    // Decode() throws away.
    for (size_t i = 0, n = r.Count(); i < n && r.ok(); ++i) {
        WornPiece p;
        p.slot = r.String();
        p.family = r.String();
        p.tier = r.Int();
        f.equipment.push_back(std::move(p));
    }
    f.result = r.String();
    f.durationSeconds = r.Double();
    f.damageDealt = r.Int();
    f.damageTaken = r.Int();
    f.attackSkillsUsed = r.Int();
    f.supportSkillsUsed = r.Int();
    for (size_t i = 0, n = r.Count(); i < n && r.ok(); ++i) {
        RewardItem item;
        item.family = r.String();
        item.tier = r.Int();
        f.rewards.push_back(std::move(item));
    }
    f.interstitialsShown = r.Int();
    f.rewardedShown = r.Int();
    f.rewardedWatched = r.Int();
    return f;
}

}  // namespace

std::string AutoplayRunCodec::Encode(const AutoplayRun& run) {
    Writer w;
    w.Plain(kMagic);
    w.Int(run.started ? 1 : 0);
    w.Int(run.recordWritten ? 1 : 0);
    w.Int(run.run.run);
    w.Plain(run.run.seed);
    w.Int(run.run.levelsWon);
    w.String(run.run.stop);
    w.Int(run.run.frames);
    w.Double(run.run.gameSeconds);
    w.Double(run.run.wallSeconds);
    w.Plain<uint64_t>(run.fights.size());
    for (const FightRecord& f : run.fights) WriteFight(w, f);
    // Written at the width of the member's own type but read back as uint64_t, so that type must
    // stay eight bytes wide.
    w.Plain(run.violations);
    w.String(run.text);
    // A member of a local is not moved on return by itself; std::move spares a copy.
    return std::move(w.out);
}

std::optional<AutoplayRun> AutoplayRunCodec::Decode(const std::string& bytes) {
    Reader r(bytes);
    // An empty block reads as 0 here, which differs from kMagic, so it is refused at once.
    if (r.Plain<uint64_t>() != kMagic) return std::nullopt;
    AutoplayRun run;
    run.started = r.Int() != 0;
    run.recordWritten = r.Int() != 0;
    run.run.run = r.Int();
    run.run.seed = r.Plain<uint64_t>();
    run.run.levelsWon = r.Int();
    run.run.stop = r.String();
    run.run.frames = r.Long();
    run.run.gameSeconds = r.Double();
    run.run.wallSeconds = r.Double();
    for (size_t i = 0, n = r.Count(); i < n && r.ok(); ++i) run.fights.push_back(ReadFight(r));
    run.violations = r.Plain<uint64_t>();
    run.text = r.String();
    // Bytes left over mean the two sides disagree on the layout, so they are refused like a short
    // block.
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return run;
}

}  // namespace velquin
