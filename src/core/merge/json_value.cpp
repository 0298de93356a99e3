#include "core/merge/json_value.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mapedit {

class JsonParser {
public:
    explicit JsonParser(std::string_view text) : s_(text) {}

    std::optional<JsonValue> run(std::string& error) {
        JsonValue v;
        // Only blanks may follow the value. In "1 2", parsing stops at byte 2 with "text after the
        // value".
        if (value(v, 0)) {
            blanks();
            if (i_ == s_.size()) return v;
            why_ = "text after the value";
        }
        error = why_ + " at byte " + std::to_string(i_);
        return std::nullopt;
    }

private:
    static constexpr int kMaxDepth = 64;

    bool fail(const char* why) {
        why_ = why;
        return false;
    }
    void blanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
    }
    bool literal(std::string_view word) {
        if (s_.substr(i_, word.size()) != word) return fail("unknown word");
        i_ += word.size();
        return true;
    }

    bool value(JsonValue& v, int depth) {
        // depth grows by one for each enclosing object or array, so the recursion stops once more
        // than 64 levels are open.
        if (depth > kMaxDepth) return fail("nesting too deep");
        blanks();
        if (i_ >= s_.size()) return fail("unexpected end");
        switch (s_[i_]) {
        case '{': return object(v, depth);
        case '[': return array(v, depth);
        case '"': v.type_ = JsonValue::Type::String; return string(v.text_);
        // The flag is set before the word is checked. A misspelt word fails the whole parse, so
        // the half-set value is never returned.
        case 't': v.type_ = JsonValue::Type::Bool; v.flag_ = true; return literal("true");
        case 'f': v.type_ = JsonValue::Type::Bool; return literal("false");
        // null sets no type, leaving v as JsonValue was constructed.
        case 'n': return literal("null");
        default: return number(v);
        }
    }

    bool object(JsonValue& v, int depth) {
        v.type_ = JsonValue::Type::Object;
        ++i_;
        blanks();
        // The comma expression steps past '}' and returns true, which reads an empty object.
        if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
        while (true) {
            blanks();
            std::string name;
            if (i_ >= s_.size() || s_[i_] != '"' || !string(name)) return fail("expected a member name");
            blanks();
            if (i_ >= s_.size() || s_[i_++] != ':') return fail("expected ':'");
            JsonValue member;
            if (!value(member, depth + 1)) return false;
            // A repeated name overwrites the earlier one, so the later value is kept.
            v.members_[name] = std::move(member);
            blanks();
            // A member must follow each comma, so a trailing comma fails with "expected a member
            // name".
            if (i_ < s_.size() && s_[i_] == ',') { ++i_; continue; }
            if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
            return fail("expected ',' or '}'");
        }
    }

    bool array(JsonValue& v, int depth) {
        v.type_ = JsonValue::Type::Array;
        ++i_;
        blanks();
        if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
        while (true) {
            JsonValue item;
            if (!value(item, depth + 1)) return false;
            v.items_.push_back(std::move(item));
            blanks();
            if (i_ < s_.size() && s_[i_] == ',') { ++i_; continue; }
            if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
            return fail("expected ',' or ']'");
        }
    }

    // The code point's range picks the length: one byte below 0x80, two below 0x800 (0xE9 gives
    // 0xC3 0xA9), three below 0x10000, four above.
    static void utf8(std::string& out, uint32_t c) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
        }
    }

    bool hex4(uint32_t& c) {
        if (i_ + 4 > s_.size()) return fail("short \\u escape");
        c = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = s_[i_++];
            const int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
            if (d < 0) return fail("bad \\u escape");
            c = c * 16 + uint32_t(d);
        }
        return true;
    }

    bool escape(std::string& out) {
        if (i_ >= s_.size()) return fail("unexpected end");
        const char e = s_[i_++];
        switch (e) {
        case '"': case '\\': case '/': out += e; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': {
            uint32_t c = 0;
            if (!hex4(c)) return false;
            if (c >= 0xD800 && c < 0xDC00 && s_.substr(i_, 2) == "\\u") {
                i_ += 2;
                uint32_t low = 0;
                if (!hex4(low)) return false;
                if (low < 0xDC00 || low > 0xDFFF) return fail("bad surrogate pair");
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            }
            utf8(out, c);
            return true;
        }
        default: return fail("unknown escape");
        }
    }

    bool string(std::string& out) {
        ++i_; // the opening quote
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"') return true;
            if (c == '\\') {
                if (!escape(out)) return false;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                return fail("control character in a string");
            } else {
                out += c;
            }
        }
        return fail("unterminated string");
    }

    bool number(JsonValue& v) {
        const size_t start = i_;
        if (i_ < s_.size() && s_[i_] == '-') ++i_;
        // The scan takes any run of digits, '.', 'e', 'E', '+' and '-', and strtod must use all of
        // it. "1-2" stops at the '-' and fails, as does a lone "-". A character such as '@' scans
        // nothing and gives "unexpected character".
        while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' || s_[i_] == 'e' ||
                                  s_[i_] == 'E' || s_[i_] == '+' || s_[i_] == '-'))
            ++i_;
        if (i_ == start) return fail("unexpected character");
        const std::string digits(s_.substr(start, i_ - start));
        char* end = nullptr;
        v.number_ = std::strtod(digits.c_str(), &end);
        // An overflow such as 1e999 gives infinity and is refused.
        if (end != digits.c_str() + digits.size() || !std::isfinite(v.number_)) return fail("bad number");
        v.type_ = JsonValue::Type::Number;
        return true;
    }

    std::string_view s_;
    size_t i_ = 0;
    std::string why_;
};

const JsonValue* JsonValue::member(const std::string& name) const {
    if (type_ != Type::Object) return nullptr;
    auto it = members_.find(name);
    return it == members_.end() ? nullptr : &it->second;
}

std::optional<int64_t> JsonValue::integer() const {
    // Only whole numbers up to 9e15 in size, within the range a double holds exactly, are
    // accepted. 3.0 gives 3, while 2.5 and 1e16 give nullopt.
    if (type_ != Type::Number || number_ != std::floor(number_) || std::fabs(number_) > 9.0e15) return std::nullopt;
    return int64_t(number_);
}

std::optional<JsonValue> JsonValue::parse(std::string_view text, std::string& error) {
    return JsonParser(text).run(error);
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

} // namespace mapedit
