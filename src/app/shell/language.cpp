/*
 * Keeps the interface language. ChosenLanguage picks a code from the command line or the settings,
 * InstallLanguage loads that translation once at start and records it in g_installed, and
 * AddLanguageItems builds menu items whose check follows g_installed. The menu therefore marks the
 * installed language only if InstallLanguage ran before the menu was built. Choosing another item
 * writes the setting and tells the user; nothing is reloaded in the running program.
 */
#include "app/shell/language.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTranslator>

namespace mapedit {
namespace {

// The code for the editor's own texts; no translation is loaded for it.
constexpr char kDefault[] = "default";
// The language in force. It stays kDefault until InstallLanguage succeeds, and AddLanguageItems
// checks items and compares choices against it.
QString g_installed = kDefault;

QString Tr(const char* text) {
    return QCoreApplication::translate("mapedit::Language", text);
}

} // namespace

QStringList LanguageCodes() {
    return {kDefault, "en"};
}

bool IsLanguageCode(const QString& code) {
    return LanguageCodes().contains(code);
}

// An unknown command-line code falls through to the remembered one, and an unknown or missing
// remembered one gives kDefault, so the result is always one of LanguageCodes().
QString ChosenLanguage(const QString& fromCommandLine, const QSettings* settings) {
    if (IsLanguageCode(fromCommandLine)) return fromCommandLine;
    const QString remembered = settings ? settings->value(kLanguageKey).toString() : QString();
    return IsLanguageCode(remembered) ? remembered : QString(kDefault);
}

bool InstallLanguage(const QString& code) {
    // Default succeeds without loading anything and leaves g_installed as it is; a failed load
    // also leaves g_installed unchanged and installs nothing.
    if (code == kDefault) return true;
    if (!IsLanguageCode(code)) return false;
    // One translation for the life of the program.
    static QTranslator* translator = nullptr;
    // Parented to the application object, so it lives as long as it does; a later call loads into
    // the same translator.
    if (!translator) translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(":/i18n/mapedit_" + code + ".qm")) return false;
    QCoreApplication::installTranslator(translator);
    g_installed = code;
    return true;
}

// settings points at the caller's pointer and is read only when an item fires, so settings given
// later (MainWindow::setSettings) are still used.
void AddLanguageItems(QMenu* menu, QWidget* parent, QSettings* const* settings) {
    auto* group = new QActionGroup(menu);
    const std::pair<QString, QString> items[] = {
        {kDefault, Tr(QT_TRANSLATE_NOOP("mapedit::Language", "Default (中文 / 한국어 / English)"))},
        {"en", Tr(QT_TRANSLATE_NOOP("mapedit::Language", "English"))},
    };
    for (const auto& [code, text] : items) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(code == g_installed);
        group->addAction(action);
        // The code is copied into the handler because items is a local array that is gone after
        // this function returns.
        QObject::connect(action, &QAction::triggered, menu, [code = code, parent, settings] {
            if (*settings) (*settings)->setValue(kLanguageKey, code);
            // The setting is written even when the choice equals the language in force, so picking
            // it undoes a different remembered choice; only a real change shows the message.
            if (code == g_installed) return;
            QMessageBox::information(
                parent, Tr(QT_TRANSLATE_NOOP("mapedit::Language", "Language")),
                Tr(QT_TRANSLATE_NOOP("mapedit::Language",
                                     "The editor speaks the chosen language from its "
                                     "next start.")));
        });
    }
}

} // namespace mapedit
