/*
 * Implements the editor host on Qt widgets. Drawing calls go to the map view, status and
 * tool-state changes go to the window, and messages, questions and file choices become modal boxes
 * and dialogs parented to the window's dialog parent. Forwarding calls do nothing until setWindow
 * supplies a window or view. Each editor dialog call falls back to a fixed answer until setDialogs
 * supplies that dialog. The text of every message box is recorded in shown_. A batch conversion
 * between beginBatch and endBatch can get a progress dialog, which advances on file-name status
 * reports and is deleted by endBatch or by any message box.
 */
#include "app/host/gui_host.h"

#include "app/dialogs/door_dialog.h"
#include "app/dialogs/light_dialog.h"
#include "app/dialogs/map_size_dialog.h"
#include "app/dialogs/scroll_map_dialog.h"
#include "app/host/core_texts.h"
#include "app/map_view/map_view.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QtDebug>

namespace mapedit {
namespace {

// The dialogs' texts, looked up in the interface's language when shown.
constexpr const char* kOpen = QT_TRANSLATE_NOOP("mapedit::GuiHost", "Open");
constexpr const char* kSave = QT_TRANSLATE_NOOP("mapedit::GuiHost", "Save");
constexpr const char* kLoad = QT_TRANSLATE_NOOP("mapedit::GuiHost", "Load");
constexpr const char* kMapFilter = QT_TRANSLATE_NOOP("mapedit::GuiHost", "Map(*.map)");
constexpr const char* kProjectFilter = QT_TRANSLATE_NOOP("mapedit::GuiHost", "Segment Project(*.mp)");
constexpr const char* kBatchTitle = QT_TRANSLATE_NOOP("mapedit::GuiHost", "Batch Convert(Old)");

// Looks text up in the "mapedit::GuiHost" context, the same one the QT_TRANSLATE_NOOP markers
// above use, so the marked texts are found by the translation tools and translated only when a
// dialog is built.
QString T(const char* text) { return QCoreApplication::translate("mapedit::GuiHost", text); }
// Fewer files than this convert too fast to need a progress dialog.
constexpr size_t kBatchProgressMin = 4;

// Texts arrive from the core as std::string; fromStdString reads them as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

GuiHost::GuiHost(bool interactive) : interactive_(interactive) {}
GuiHost::~GuiHost() = default;

void GuiHost::setDialogs(MapSizeDialog* size, LightDialog* light, DoorDialog* door,
                         ScrollMapDialog* scroll) {
    sizeDialog_ = size;
    lightDialog_ = light;
    doorDialog_ = door;
    scrollDialog_ = scroll;
}

// With no window set, boxes and dialogs get a null parent and open as top-level windows.
QWidget* GuiHost::parentWidget() const { return window_ ? window_->dialogParent() : nullptr; }

void GuiHost::endBatch() {
    batch_ = false;
    // Deleting a null pointer does nothing, so endBatch is harmless when no dialog was started;
    // the QPointer clears itself when the dialog is destroyed, so batchProgress() then returns
    // null.
    delete progress_.data();
}

void GuiHost::startBatchProgress(int files) {
    // Any earlier progress dialog is deleted first, so at most one exists at a time.
    delete progress_.data();
    // The empty cancel text leaves the dialog without a cancel button; the range 0..files is
    // advanced only by statusChanged.
    progress_ = new QProgressDialog(T(kBatchTitle), QString(), 0, files, parentWidget());
    progress_->setWindowModality(Qt::WindowModal);
    // A minimum duration of 0 shows the dialog at once instead of after Qt's usual delay.
    progress_->setMinimumDuration(0);
    progress_->setValue(0);
}

// --- Drawing ----------------------------------------------------------------

void GuiHost::repaintMap() {
    if (view_) view_->repaintMap();
}

void GuiHost::redrawCells(int x0, int y0, int w, int h) {
    if (view_) view_->redrawCells(x0, y0, w, h);
}

void GuiHost::redrawObject(int x, int y) {
    if (view_) view_->redrawObject(x, y);
}

void GuiHost::cellsChanged(int x0, int y0, int x1, int y1) {
    if (view_) view_->cellsChanged(x0, y0, x1, y1);
}

void GuiHost::drawFocus(int col, int row) {
    if (view_) view_->drawFocus(col, row);
}

void GuiHost::mapViewResized() {
    if (view_) view_->paintBoxResized();
}

void GuiHost::scrollStepsChanged(int dx, int dy) {
    if (view_) view_->setScrollSteps(dx, dy);
}

void GuiHost::statusChanged(StatusPanel panel, const std::string& text) {
    if (window_) window_->showStatus(panel, text);
    // Each nonempty text in the FileName panel counts as one file done: with 5 files chosen, five
    // reports take the bar from 0 to 5, while empty texts that clear the panel do not count.
    if (progress_ && panel == StatusPanel::FileName && !text.empty())
        progress_->setValue(progress_->value() + 1);
}

void GuiHost::toolStateChanged() {
    if (window_) window_->syncToolState();
}

void GuiHost::selectionChanged() {
    if (view_) view_->selectionChanged();
}

// --- Feedback ---------------------------------------------------------------

void GuiHost::beep() { QApplication::beep(); }

// Every box goes through here. The plain ones carry no icon, only the text
// and OK; warnings and errors show theirs.
int GuiHost::messageBox(BoxKind kind, const std::string& text, QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton defaultButton) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (kind == BoxKind::Warning) icon = QMessageBox::Warning;
    if (kind == BoxKind::Error) icon = QMessageBox::Critical;
    // The title is the application name, and the text goes through CoreText, so the core's fixed
    // texts are translated here.
    QMessageBox box(icon, QApplication::applicationName(), CoreText(text), buttons, parentWidget());
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    // exec returns the standard button that closed the box, which askSave and askSaveOver compare
    // against.
    return box.exec();
}

void GuiHost::box(BoxKind kind, const std::string& text) {
    delete progress_.data(); // a box ends whatever was in progress
    // Recorded before the interactive check, so shownMessages lists texts in both modes.
    shown_.push_back(text);
    if (!interactive_) {
        // noquote logs the text without surrounding quotes.
        qWarning().noquote() << Q(text);
        return;
    }
    messageBox(kind, text, QMessageBox::Ok);
}

void GuiHost::showMessage(const std::string& text) { box(BoxKind::Plain, text); }
void GuiHost::showWarning(const std::string& text) { box(BoxKind::Warning, text); }
void GuiHost::showError(const std::string& text) { box(BoxKind::Error, text); }

// --- Questions and dialogs ----------------------------------------------------

SaveAnswer GuiHost::askSave(const std::string& question) {
    // Yes is the default button; any other result, such as Cancel or closing the box, maps to
    // SaveAnswer::Cancel.
    switch (messageBox(BoxKind::Warning, question,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes: return SaveAnswer::Yes;
    case QMessageBox::No: return SaveAnswer::No;
    default: return SaveAnswer::Cancel;
    }
}

// Cancel is the default: a hasty Enter keeps the other editor's work.
bool GuiHost::askSaveOver(const std::string& question) {
    return messageBox(BoxKind::Warning, question, QMessageBox::Save | QMessageBox::Cancel,
                      QMessageBox::Cancel) == QMessageBox::Save;
}

std::optional<std::string> GuiHost::chooseOpenFile() {
    const QString path = QFileDialog::getOpenFileName(parentWidget(), T(kOpen), QString(), T(kMapFilter));
    // An empty path means the user cancelled the dialog.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::vector<std::string> GuiHost::chooseOpenFiles() {
    const QStringList paths =
        QFileDialog::getOpenFileNames(parentWidget(), T(kOpen), QString(), T(kMapFilter));
    std::vector<std::string> files;
    for (const QString& path : paths) files.push_back(path.toStdString());
    // The session reports each file in the file-name panel; every report
    // advances the bar.
    if (batch_ && files.size() >= kBatchProgressMin) startBatchProgress(int(files.size()));
    // During a batch, 4 or more chosen files already have a progress dialog at 0 of files.size()
    // here; 3 files get none, and an empty choice returns an empty vector.
    return files;
}

std::optional<std::string> GuiHost::chooseSaveFile() {
    // Saving again under the same name is one Enter away.
    const QString current = window_ ? Q(window_->mapFileName()) : QString();
    // The current map file name prefills the dialog; with no window it starts empty.
    const QString path = QFileDialog::getSaveFileName(parentWidget(), T(kSave), current, T(kMapFilter));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

// The segment project's dialogs: "mp" is added to a name typed without one.
static std::optional<std::string> ChooseProjectFile(QWidget* parent, QFileDialog::AcceptMode mode) {
    // The title is Open or Save by mode, and the filter lists only .mp files.
    QFileDialog dialog(parent, T(mode == QFileDialog::AcceptOpen ? kOpen : kSave), QString(), T(kProjectFilter));
    dialog.setAcceptMode(mode);
    // Opening needs an existing file; saving also accepts a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // Qt appends the suffix only when the typed name has none, so "level" becomes "level.mp".
    dialog.setDefaultSuffix("mp");
    // A rejected dialog or an empty selection gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> GuiHost::chooseProjectFileToOpen() {
    return ChooseProjectFile(parentWidget(), QFileDialog::AcceptOpen);
}

std::optional<std::string> GuiHost::chooseProjectFileToSave() {
    return ChooseProjectFile(parentWidget(), QFileDialog::AcceptSave);
}

// The object set palette's dialogs: no filter, "set" added to a bare name,
// the file name field empty each time.
static std::optional<std::string> ChooseSetFile(QWidget* parent, QFileDialog::AcceptMode mode) {
    // No filter argument is passed, so every file is listed.
    QFileDialog dialog(parent, T(mode == QFileDialog::AcceptOpen ? kLoad : kSave));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // "tiles" becomes "tiles.set"; a name that already has a suffix is kept.
    dialog.setDefaultSuffix("set");
    // Selecting an empty name clears whatever the field showed before.
    dialog.selectFile(QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> GuiHost::chooseSetFileToOpen() {
    return ChooseSetFile(parentWidget(), QFileDialog::AcceptOpen);
}

std::optional<std::string> GuiHost::chooseSetFileToSave() {
    return ChooseSetFile(parentWidget(), QFileDialog::AcceptSave);
}

bool GuiHost::askMapSize(std::string& width, std::string& height) {
    // Without a size dialog the answer is false, as if cancelled; width and height are shown first
    // and overwritten only when the dialog accepts.
    return sizeDialog_ && sizeDialog_->execute(width, height);
}

std::string GuiHost::askLight(const std::string& shown) {
    // Without a light dialog the shown value comes back unchanged.
    return lightDialog_ ? lightDialog_->ask(shown) : shown;
}

// Without a door dialog the answer is false and answer is left untouched.
bool GuiHost::askDoor(DoorAnswer& answer) { return doorDialog_ && doorDialog_->ask(answer); }

void GuiHost::askShift(std::string& dx, std::string& dy) {
    if (scrollDialog_) {
        scrollDialog_->ask(dx, dy);
    } else {
        // Without a shift dialog both values come back empty.
        dx.clear();
        dy.clear();
    }
}

} // namespace mapedit
