/*
 * Holds the table of script commands and runs scripts line by line against one editor session and
 * its host. The constructor registers every handler: the runner's own groups plus the free
 * Add...Commands functions. It then checks the registrations against the ScriptCommands table in
 * both directions. run splits each line, finds its handler, clears the host's answers, and calls
 * the handler. A false result sets status 1 and prints the host's messages. A ScriptError ends the
 * run at once with status 2.
 */
#include "script_runner.h"

#include "script_commands.h"
#include "script_lexer.h"

#include <filesystem>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace mapedit::cli {

ScriptRunner::ScriptRunner(EditorSession& session, ScriptHost& host, std::ostream& out,
                           std::ostream& err)
    : session_(session), host_(host), out_(out), err_(err) {
    // add assigns into the map, so a later add of the same name replaces an earlier one; the order
    // of these calls decides which handler stays.
    addDocumentCommands();
    addViewCommands();
    addToolCommands();
    addMouseCommands();
    addAnswerCommands();
    addOutputCommands();
    AddPictureCommands(*this);
    AddObjectCommands(*this);
    AddSegmentCommands(*this);
    AddObjectSetCommands(*this);
    AddRegionCommands(*this);
    AddHistoryCommands(*this);
    // Every command of the table runs, and only those: a row without a
    // handler is a fault of this program, not of the script.
    for (const ScriptCommand& c : ScriptCommands())
        if (!commands_.count(c.name))
            throw std::logic_error(std::string("script command without a handler: ") + c.name);
}

void ScriptRunner::add(const std::string& name, Handler handler) {
    // Together with the loop in the constructor, this keeps the handlers and the ScriptCommands
    // table one to one: no handler for an unlisted name and no listed name without a handler.
    if (!FindScriptCommand(name)) throw std::logic_error("script command missing from the table: " + name);
    commands_[name] = std::move(handler);
}

ScriptRunner::Handler ScriptRunner::command(const std::string& name) const {
    const auto it = commands_.find(name);
    // Returns a copy of the stored handler, or an empty Handler when the name was never added.
    return it == commands_.end() ? Handler() : it->second;
}

void ExpectArgs(const Args& args, size_t min, size_t max) {
    // args[0] is the command word, so n counts only its arguments. run never calls a handler with
    // empty args.
    const size_t n = args.size() - 1;
    if (n < min || n > max) {
        // For example, "select 1 2" gives "select: expected 4 to 5 arguments, got 2". When max is
        // 1 the noun stays singular.
        std::string want = min == max ? std::to_string(min)
                                      : std::to_string(min) + " to " + std::to_string(max);
        throw ScriptError(args[0] + ": expected " + want + " argument" + (max == 1 ? "" : "s") +
                          ", got " + std::to_string(n));
    }
}

std::string DialogPath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    // When the path cannot be made absolute it is returned unchanged. Otherwise "a/../b.map"
    // becomes the normalized full path ending in "b.map".
    return ec ? path : abs.lexically_normal().string();
}

int ScriptRunner::run(std::istream& script, const std::string& scriptName) {
    int status = 0;
    std::string line;
    // A script fed line by line from a pipe is answered line by line: what a
    // command printed is out before the next line is waited for.
    const bool interactive = scriptName == "-";
    for (int lineNo = 1; std::getline(script, line); ++lineNo) {
        Args args;
        try {
            args = SplitScriptLine(line);
            // Lines that split to nothing are skipped, but they still count in lineNo.
            if (args.empty()) continue;
            auto it = commands_.find(args[0]);
            if (it == commands_.end()) throw ScriptError("unknown command: " + args[0]);
            // Answers left by the previous command are cleared before each command.
            host_.clearCommandAnswers();
            if (!it->second(args)) {
                status = 1;
                // A handler that failed without a message still reports one: the command word
                // followed by " failed".
                if (host_.messages.empty()) host_.messages.push_back(args[0] + " failed");
                for (const std::string& message : host_.messages)
                    err_ << "line " << lineNo << ": " << message << "\n";
            }
        } catch (const ScriptError& e) {
            // A script error, or an unknown command, stops the run here with status 2; later lines
            // are not read.
            err_ << scriptName << ":" << lineNo << ": " << e.what() << "\n";
            return 2;
        }
        if (interactive) {
            out_.flush();
            err_.flush();
        }
    }
    // bad() separates a read error from the normal end of input that ends the loop.
    if (script.bad()) {
        err_ << scriptName << ": cannot read the script\n";
        return 2;
    }
    return status;
}

} // namespace mapedit::cli
