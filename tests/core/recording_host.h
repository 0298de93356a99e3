/*
 * Stands in for the editor's host in tests. Each notification is counted or appended to a public
 * field, and each question is answered from a field the test fills beforehand. The queues
 * saveAnswers, saveOverAnswers and saveFiles hand out one answer per call, front first. Once
 * empty, they fall back to a refusal: Cancel, false or no file. The fixed answers openFile,
 * openFiles, mapSize, door, shiftX/shiftY and lightText are returned on every call. A test sets
 * the answers, drives the code under test, then compares the recording fields. The two stream
 * operators let gtest print Redraw and Block values when a comparison fails.
 */
#pragma once
// An EditorHost that answers from prepared values and records every request,
// so a test reads like a user's session.

#include "core/host/editor_host.h"

#include <deque>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace mapedit::test {

class RecordingHost : public EditorHost {
public:
    // Holds the arguments of one redrawCells call as width and height. Defaulted equality lets a
    // test compare the whole redraws vector at once.
    struct Redraw {
        int x0, y0, w, h;
        bool operator==(const Redraw&) const = default;
    };

    std::deque<SaveAnswer> saveAnswers;
    std::deque<bool> saveOverAnswers; // none left: the files are kept
    std::optional<std::string> openFile;
    std::vector<std::string> openFiles;
    std::deque<std::optional<std::string>> saveFiles;
    std::optional<std::pair<std::string, std::string>> mapSize; // none: cancelled
    std::pair<std::string, std::string> sizeShown;              // what the size dialog started with
    std::string lightText;
    bool lightAnswered = false;
    std::optional<DoorAnswer> door;
    std::string shiftX, shiftY;

    int repaints = 0;
    int beeps = 0;
    int saveQuestions = 0;
    std::vector<std::string> saveOverQuestions;
    int selectionChanges = 0;
    std::vector<Redraw> redraws;
    // Holds the corners of one cellsChanged call exactly as passed, unlike Redraw, which keeps
    // width and height.
    struct Block {
        int x0, y0, x1, y1;
        bool operator==(const Block&) const = default;
    };
    std::vector<Block> changes; // cellsChanged, in order
    std::vector<std::pair<int, int>> focusDraws;
    std::vector<std::string> messages, warnings, errors;
    // Keeps only the latest text per panel, indexed by the StatusPanel's integer value; a later
    // statusChanged overwrites an earlier one. The array has four entries, so the index must stay
    // within 0 to 3.
    std::string status[4];

    void repaintMap() override { ++repaints; }
    void redrawCells(int x0, int y0, int w, int h) override { redraws.push_back({x0, y0, w, h}); }
    void cellsChanged(int x0, int y0, int x1, int y1) override { changes.push_back({x0, y0, x1, y1}); }
    void drawFocus(int col, int row) override { focusDraws.emplace_back(col, row); }
    void selectionChanged() override { ++selectionChanges; }
    void statusChanged(StatusPanel panel, const std::string& text) override {
        status[int(panel)] = text;
    }
    void beep() override { ++beeps; }
    void showMessage(const std::string& t) override { messages.push_back(t); }
    void showWarning(const std::string& t) override { warnings.push_back(t); }
    void showError(const std::string& t) override { errors.push_back(t); }
    // Counts every question, including those answered by the empty-queue default of Cancel, so a
    // test can check how often saving was offered.
    SaveAnswer askSave(const std::string&) override {
        ++saveQuestions;
        if (saveAnswers.empty()) return SaveAnswer::Cancel;
        SaveAnswer a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }
    // Records the question text before answering, so a test sees what was asked even when the
    // default false (the files are kept) is returned.
    bool askSaveOver(const std::string& question) override {
        saveOverQuestions.push_back(question);
        if (saveOverAnswers.empty()) return false;
        const bool a = saveOverAnswers.front();
        saveOverAnswers.pop_front();
        return a;
    }
    std::optional<std::string> chooseOpenFile() override { return openFile; }
    std::vector<std::string> chooseOpenFiles() override { return openFiles; }
    // An empty queue and a queued nullopt both come out as no file chosen.
    std::optional<std::string> chooseSaveFile() override {
        if (saveFiles.empty()) return std::nullopt;
        auto f = saveFiles.front();
        saveFiles.pop_front();
        return f;
    }
    // Records the proposed width and height before overwriting them. With no mapSize, the strings
    // are left as they were and false reports the cancel.
    bool askMapSize(std::string& w, std::string& h) override {
        sizeShown = {w, h};
        if (!mapSize) return false;
        w = mapSize->first;
        h = mapSize->second;
        return true;
    }
    // While lightAnswered is false, the shown text comes straight back, so the light value is
    // unchanged; set it true to answer with lightText.
    std::string askLight(const std::string& shown) override {
        return lightAnswered ? lightText : shown;
    }
    // The answer is written only when door is set; otherwise it is left untouched.
    bool askDoor(DoorAnswer& a) override {
        if (!door) return false;
        a = *door;
        return true;
    }
    // Always answers, with no way to cancel; default shiftX and shiftY are empty strings, passed
    // through as they are.
    void askShift(std::string& dx, std::string& dy) override {
        dx = shiftX;
        dy = shiftY;
    }
};

// Prints (x0,y0,w,h) so a failed EXPECT_EQ on redraws shows readable values.
inline std::ostream& operator<<(std::ostream& os, const RecordingHost::Redraw& r) {
    return os << "(" << r.x0 << "," << r.y0 << "," << r.w << "," << r.h << ")";
}

inline std::ostream& operator<<(std::ostream& os, const RecordingHost::Block& b) {
    return os << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

} // namespace mapedit::test
