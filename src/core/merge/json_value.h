#pragma once
// A small JSON reader for the files this editor writes itself (the conflicts
// file): objects, arrays, strings, numbers, true, false and null. Anything
// else, or nesting deeper than 64 levels, is refused with the place it
// stopped at; the text is never trusted to be well formed.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mapedit {

class JsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    Type type() const { return type_; }
    bool isObject() const { return type_ == Type::Object; }
    bool isArray() const { return type_ == Type::Array; }
    // The member, or null when this is no object or has no such member.
    const JsonValue* member(const std::string& name) const;
    const std::vector<JsonValue>& items() const { return items_; }
    const std::string& text() const { return text_; }
    double number() const { return number_; }
    // An integral number within 64 bits.
    std::optional<int64_t> integer() const;

    // Nothing (and `error` says where and why) for text that is not one JSON value.
    static std::optional<JsonValue> parse(std::string_view text, std::string& error);

private:
    friend class JsonParser;
    Type type_ = Type::Null;
    bool flag_ = false;
    double number_ = 0;
    std::string text_;
    std::vector<JsonValue> items_;
    std::map<std::string, JsonValue> members_;
};

// A JSON string literal with the quotes, escaping what JSON requires.
std::string JsonString(std::string_view text);

} // namespace mapedit
