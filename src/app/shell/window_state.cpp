/*
 * Saves and restores window placement through QSettings. The main window's geometry and dock state
 * go under "mainWindow/", and each palette's geometry and visibility go under "palettes/<name>/",
 * using the fixed names from palettes(). Saving and restoring walk the same list, so a palette's
 * name must stay the same between runs for its values to be found.
 */
#include "app/shell/window_state.h"

#include "app/palettes/object_browser_window.h"
#include "app/palettes/small_tile_palette.h"
#include "app/palettes/tile_detail_palette.h"
#include "app/palettes/tile_palette.h"
#include "app/shell/editor_app.h"

#include <QMainWindow>
#include <QSettings>

#include <utility>
#include <vector>

namespace mapedit {
namespace {

// A palette missing from AppWindows is null here, and every caller skips it.
std::vector<std::pair<const char*, QWidget*>> palettes(const AppWindows& w) {
    return {{"tile", w.tilePalette},
            {"tileDetail", w.tileDetail},
            {"smallTile", w.smallTile},
            {"objects", w.objectBrowser},
            {"objectSet", w.objectSetPalette}};
}

// key("tile", "visible") gives "palettes/tile/visible".
QString key(const char* palette, const char* what) {
    return QString("palettes/%1/%2").arg(palette, what);
}

} // namespace

void SaveWindowState(QSettings& settings, const QMainWindow& main, const AppWindows& windows) {
    settings.setValue("mainWindow/geometry", main.saveGeometry());
    settings.setValue("mainWindow/state", main.saveState());
    for (const auto& [name, window] : palettes(windows)) {
        if (!window) continue;
        settings.setValue(key(name, "geometry"), window->saveGeometry());
        settings.setValue(key(name, "visible"), window->isVisible());
    }
}

bool RestoreMainWindowState(QSettings& settings, QMainWindow& main) {
    const QByteArray geometry = settings.value("mainWindow/geometry").toByteArray();
    // With no kept geometry, or when Qt rejects it, the dock state is not restored either and the
    // caller gets false.
    if (geometry.isEmpty() || !main.restoreGeometry(geometry)) return false;
    main.restoreState(settings.value("mainWindow/state").toByteArray());
    return true;
}

void RestorePaletteState(QSettings& settings, const AppWindows& windows) {
    for (const auto& [name, window] : palettes(windows)) {
        if (!window) continue;
        const QByteArray geometry = settings.value(key(name, "geometry")).toByteArray();
        if (!geometry.isEmpty()) window->restoreGeometry(geometry);
        // A palette with no kept visibility reads false and is left as it is; it is never hidden
        // here.
        if (settings.value(key(name, "visible")).toBool()) window->show();
    }
}

} // namespace mapedit
