#pragma once
// The texts the editing core hands to the window (messages, questions,
// status panels) in the interface's language. The core keeps the fixed
// texts of the game's tools; this is the one place where they are looked up
// in the translation, so the default interface shows them unchanged.

#include <QString>
#include <string>

namespace mapedit {

QString CoreText(const std::string& text);

} // namespace mapedit
