#pragma once
// The editor's host when a script drives it: dialogs are answered by the
// script, save prompts are answered No, and messages are kept so that a
// failing command can report them.

#include "core/host/editor_host.h"

#include <optional>
#include <string>
#include <vector>

namespace mapedit::cli {

class ScriptHost : public EditorHost {
public:
    // Answers for the command being run.
    std::optional<std::string> openPath;
    std::vector<std::string> openPaths;
    std::optional<std::string> savePath;
    // The answer to a save question; only segment commands give another than No.
    SaveAnswer saveAnswer = SaveAnswer::No;
    std::string sizeWidth, sizeHeight;
    std::string shiftX, shiftY;
    // Answers that stay in force until the next answer of their kind.
    std::optional<std::string> lightAnswer;
    std::optional<DoorAnswer> doorAnswer; // none: closed by the title bar

    int beeps = 0;
    std::vector<std::string> messages; // shown while the current command ran

    void beep() override { ++beeps; }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showWarning(const std::string& text) override { messages.push_back(text); }
    void showError(const std::string& text) override { messages.push_back(text); }

    SaveAnswer askSave(const std::string&) override { return saveAnswer; }
    // No script command answers this question: the files someone else wrote
    // are kept, and the question becomes the failing command's message.
    bool askSaveOver(const std::string& question) override {
        messages.push_back(question);
        return false;
    }
    std::optional<std::string> chooseOpenFile() override { return openPath; }
    std::vector<std::string> chooseOpenFiles() override { return openPaths; }
    std::optional<std::string> chooseSaveFile() override { return savePath; }
    std::optional<std::string> chooseProjectFileToOpen() override { return openPath; }
    std::optional<std::string> chooseProjectFileToSave() override { return savePath; }
    std::optional<std::string> chooseSetFileToOpen() override { return openPath; }
    std::optional<std::string> chooseSetFileToSave() override { return savePath; }
    bool askMapSize(std::string& width, std::string& height) override {
        width = sizeWidth;
        height = sizeHeight;
        return true;
    }
    std::string askLight(const std::string& shown) override { return lightAnswer.value_or(shown); }
    bool askDoor(DoorAnswer& answer) override {
        if (!doorAnswer) return false;
        answer = *doorAnswer;
        return true;
    }
    void askShift(std::string& dx, std::string& dy) override {
        dx = shiftX;
        dy = shiftY;
    }

    void clearCommandAnswers() {
        openPath.reset();
        openPaths.clear();
        savePath.reset();
        saveAnswer = SaveAnswer::No;
        messages.clear();
    }
};

} // namespace mapedit::cli
