#pragma once
// Tracks where a record reader is inside a document, so a refusal can say which member was wrong.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonReadContext {
public:
    void EnterMember(std::string_view name) { _path.push_back({name, 0, false}); }
    void EnterElement(size_t index) { _path.push_back({{}, index, true}); }
    void Leave() { _path.pop_back(); }

    // Records why the current value was refused (the first reason wins) and returns false.
    bool Fail(std::string_view reason);
    bool Failed() const { return !_reason.empty(); }
    // "document.member[2].other: reason"
    const std::string& Reason() const { return _reason; }

private:
    struct Segment {
        std::string_view name;
        size_t index;
        bool isElement;
    };
    std::string Path() const;

    std::vector<Segment> _path;
    std::string _reason;
};

}  // namespace engine
