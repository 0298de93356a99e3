/*
 * Turns the program's argument list into StartOptions, or into an exit code whose text has already
 * been printed. WithoutQtOptions strips the single-dash window options that Qt consumes itself,
 * and ParseCommandLine runs QCommandLineParser over the rest. Help and version answers go to
 * stdout with exit code 0. Every refusal goes to stderr together with the help text and exit code
 * 2.
 */
#include "app/shell/command_line.h"

#include "app/shell/language.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace mapedit {
namespace {

void Print(FILE* to, const QString& text) {
    // The text is converted to the local 8-bit encoding, and the flush makes it appear even when
    // the program ends right after.
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

// Qt's window options (QGuiApplication, QApplication), with a value or not.
const QStringList kQtValueOptions = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                     "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                     "display", "geometry", "style", "stylesheet"};
// Flags take no value, so only the option itself is dropped.
const QStringList kQtFlagOptions = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

} // namespace

QStringList WithoutQtOptions(const QStringList& arguments) {
    QStringList kept;
    // Index 0, the program name, is always kept.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        QString name = arg;
        while (name.startsWith('-')) name.remove(0, 1);
        // Only a single-dash form without '=' counts, so "--style" and "-style=fusion" stay in the
        // list.
        const bool dashed = i > 0 && arg.startsWith('-') && !arg.startsWith("--") && !name.contains('=');
        if (dashed && kQtValueOptions.contains(name)) {
            // Example: {prog, -style, fusion, a.map} becomes {prog, a.map}. A value option at the
            // very end just ends the loop.
            ++i; // its value
            continue;
        }
        if (dashed && kQtFlagOptions.contains(name)) continue;
        kept << arg;
    }
    return kept;
}

std::optional<StartOptions> ParseCommandLine(const QStringList& arguments, int& exitCode) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "mapedit::CommandLine", "Tile map editor. Image libraries are read from the working folder."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption libraries(
        "libraries",
        QCoreApplication::translate("mapedit::CommandLine",
                                    "Read the image libraries from DIR, which becomes the working folder."),
        "DIR");
    parser.addOption(libraries);
    const QCommandLineOption lang(
        "lang",
        QCoreApplication::translate("mapedit::CommandLine", "Interface language, remembered: en for English, "
                                                            "default for the editor's own texts."),
        "CODE");
    parser.addOption(lang);
    parser.addPositionalArgument(
        "file", QCoreApplication::translate("mapedit::CommandLine", "A map to open at start (.map)."),
        "[FILE.map]");

    auto refuse = [&](const QString& why) {
        Print(stderr, "mapedit: " + why + "\n\n" + parser.helpText());
        exitCode = 2;
        return std::nullopt;
    };
    // parse() takes the first argument as the program name; an unknown option or a missing option
    // value ends up here.
    if (!parser.parse(arguments)) return refuse(parser.errorText());
    // Help is checked before version, so a command line with both prints only the help.
    if (parser.isSet(help)) {
        Print(stdout, parser.helpText());
        exitCode = 0;
        return std::nullopt;
    }
    if (parser.isSet(version)) {
        Print(stdout, "mapedit " + QCoreApplication::applicationVersion() + "\n");
        exitCode = 0;
        return std::nullopt;
    }
    StartOptions options;
    // Empty when no file was given; positional arguments after the first are not used.
    options.mapFile = parser.positionalArguments().value(0);
    options.libraries = parser.value(libraries);
    // The folder is checked only when the option was given; an unset option leaves libraries
    // empty.
    if (parser.isSet(libraries) && !QFileInfo(options.libraries).isDir())
        return refuse(QCoreApplication::translate("mapedit::CommandLine", "No such folder: %1")
                          .arg(options.libraries));
    options.language = parser.value(lang);
    // The code must pass IsLanguageCode, and the refusal lists LanguageCodes() joined by commas.
    if (parser.isSet(lang) && !IsLanguageCode(options.language))
        return refuse(QCoreApplication::translate("mapedit::CommandLine", "Unknown language: %1 (one of: %2)")
                          .arg(options.language, LanguageCodes().join(", ")));
    return options;
}

} // namespace mapedit
