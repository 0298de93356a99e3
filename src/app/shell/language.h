#pragma once
// The interface language. The editor's own texts are the default; English
// comes from the translation built into the program. `--lang CODE` chooses
// it for a run and remembers it, as Options > Language does; the choice
// takes effect at the start, before any window is made.

#include <QString>
#include <QStringList>

class QMenu;
class QSettings;
class QWidget;

namespace mapedit {

inline constexpr char kLanguageKey[] = "ui/language";

// "default" and the codes of the translations built in ("en").
QStringList LanguageCodes();
bool IsLanguageCode(const QString& code);

// The language of this run: the command line's, else the remembered one.
QString ChosenLanguage(const QString& fromCommandLine, const QSettings* settings);

// Loads and installs the translation of `code` (nothing for "default").
// False when there is none of that code.
bool InstallLanguage(const QString& code);

// Fills Options > Language: one checkable item per language, the one in use
// checked; choosing one remembers it for the next start.
void AddLanguageItems(QMenu* menu, QWidget* parent, QSettings* const* settings);

} // namespace mapedit
