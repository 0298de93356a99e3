/*
 * Runs "Export Picture…": a save dialog suggests a PNG beside the map or in the working folder,
 * then ExportMapPicture writes the whole map to the chosen path. Maps of at least kProgressCells
 * cells get a window-modal progress dialog, updated from the per-row callback, whose Cancel stops
 * the export. An export error goes to the host's error box. Cancelling the file dialog or the
 * progress dialog returns without one.
 */
#include "app/shell/picture_export.h"

#include "app/host/gui_host.h"
#include "app/widgets/render_bridge.h"
#include "core/session/editor_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

#include <memory>

namespace mapedit {
namespace {

// The bar always runs from 0 to 1000, whatever the map's row count.
constexpr int kProgressSteps = 1000;

bool HasPictureSuffix(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == "png" || suffix == "bmp";
}

} // namespace

PictureExport::PictureExport(EditorSession& session, GuiHost& host, QWidget* parent)
    : session_(session), host_(host), parent_(parent) {}

void PictureExport::run() {
    const QString path = chooseFile();
    if (!path.isEmpty()) write(path);
}

QString PictureExport::suggestedFile() const {
    const QString map = QString::fromStdString(session_.doc().fileName);
    // With no file name, or while a segment is edited, the suggestion is map.png in the working
    // folder, or in the current folder when that is empty; e.g. /maps/west.map suggests
    // /maps/west.png.
    if (!map.isEmpty() && !session_.doc().segmentEditing) {
        const QFileInfo info(map);
        return info.dir().filePath(info.completeBaseName() + ".png");
    }
    const QString folder = QString::fromStdString(session_.workDir());
    return QDir(folder.isEmpty() ? QDir::currentPath() : folder).filePath("map.png");
}

QString PictureExport::chooseFile() {
    QFileDialog dialog(parent_, QCoreApplication::translate("mapedit::PictureExport", "Export Picture"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({kPngFilter, kBmpFilter});
    dialog.setDefaultSuffix("png");
    // Keeps the suffix added to a bare typed name in step with the type the user switches to.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == QLatin1String(kBmpFilter) ? "bmp" : "png");
    });
    const QString suggested = suggestedFile();
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    QString path = dialog.selectedFiles().first();
    // A name typed with another extension still gets a picture of the kind chosen.
    if (!HasPictureSuffix(path)) path += dialog.selectedNameFilter() == QLatin1String(kBmpFilter) ? ".bmp" : ".png";
    return path;
}

bool PictureExport::write(const QString& path) {
    const MapDocument& doc = session_.doc();
    std::unique_ptr<QProgressDialog> progress;
    // Multiplying in long long keeps large maps from overflowing int; e.g. 500 by 500 cells is
    // exactly 250000 and gets the dialog.
    if (static_cast<long long>(doc.width) * doc.height >= kProgressCells) {
        progress = std::make_unique<QProgressDialog>(
            QCoreApplication::translate("mapedit::PictureExport", "Writing %1").arg(QFileInfo(path).fileName()),
            QCoreApplication::translate("mapedit::PictureExport", "Cancel"), 0, kProgressSteps, parent_);
        progress->setWindowTitle(QCoreApplication::translate("mapedit::MainWindow", kItem));
        progress->setWindowModality(Qt::WindowModal);
        // Shows the dialog at once instead of after Qt's usual delay.
        progress->setMinimumDuration(0);
        progress->setValue(0);
    }
    bool stopped = false;
    const std::string error = ExportMapPicture(session_, path.toStdString(), [&](int64_t done, int64_t rows) {
        // Without the dialog the export always runs to the end.
        if (!progress) return true;
        // The max guards against zero rows; e.g. 30 of 120 rows sets 250.
        progress->setValue(int(done * kProgressSteps / std::max<int64_t>(rows, 1)));
        stopped = progress->wasCanceled();
        return !stopped;
    });
    // Closes the dialog before any error box is shown.
    progress.reset();
    if (stopped) return false; // the old file, if any, stays as it was
    if (!error.empty()) {
        host_.showError(error);
        return false;
    }
    return true;
}

} // namespace mapedit
