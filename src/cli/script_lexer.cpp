/*
 * Splits script lines into words and reads typed words, throwing a ScriptError for every fault.
 * SplitScriptLine scans the line once, ParseScriptInt checks the text before converting it, and
 * ApplyModifier records each word it accepts in the caller's seen list, so the modifiers of one
 * command can be checked for repeats.
 */
#include "script_lexer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace mapedit::cli {
namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
} // namespace

std::vector<std::string> SplitScriptLine(const std::string& line) {
    std::vector<std::string> args;
    size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    // '#' makes a comment only as the first character of the line's first word; later on it is
    // ordinary text.
    if (i == line.size() || line[i] == '#') return args;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i == line.size()) break;
        std::string arg;
        while (i < line.size() && !isBlank(line[i])) {
            // Quotes may sit inside a word: ab"c d"e gives the single argument "abc de", and ""
            // gives an empty one.
            if (line[i] == '"') {
                size_t close = line.find('"', i + 1);
                if (close == std::string::npos) throw ScriptError("unterminated quote");
                arg.append(line, i + 1, close - i - 1);
                i = close + 1;
            } else {
                arg.push_back(line[i++]);
            }
        }
        args.push_back(arg);
    }
    return args;
}

int ParseScriptInt(const std::string& text) {
    size_t i = 0;
    // A sign with no digits after it is refused.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) throw ScriptError("not an integer: \"" + text + "\"");
    // Digits only, so leading blanks, which strtoll would skip, are refused.
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') throw ScriptError("not an integer: \"" + text + "\"");
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    // ERANGE catches values beyond long long; the bounds then keep the result in 32 bits, so
    // 3000000000 is refused.
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        throw ScriptError("integer out of range: " + text);
    return int(v);
}

void ApplyModifier(const std::string& word, ShiftState& shift, std::vector<std::string>& seen) {
    // A repeated word is refused before it is applied.
    if (std::find(seen.begin(), seen.end(), word) != seen.end())
        throw ScriptError("modifier given twice: " + word);
    if (word == "shift")
        shift.shift = true;
    else if (word == "ctrl")
        shift.ctrl = true;
    else if (word == "alt")
        shift.alt = true;
    else
        throw ScriptError("unknown word: " + word);
    // Only words that were accepted are recorded.
    seen.push_back(word);
}

} // namespace mapedit::cli
