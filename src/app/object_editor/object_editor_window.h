#pragma once
// "Editor": the object editor. A modal, maximised window in which one object
// set is composed around an origin cell: big tiles from the "Tile Detail"
// palette (shown inside this window while it is open), objects from the
// detail grid, marks, lights, doors and one animation setting for the set.
// The composition stays between openings.

#include "app/palettes/tile_detail_palette.h"
#include "core/objects/object_composition.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

namespace mapedit {

class EditorSession;
class ObjectDetailGrid;
class ObjectEditorCanvas;
class SpinEdit;

class ObjectEditorWindow : public QDialog {
    Q_OBJECT
public:
    using TickSource = std::function<uint32_t()>;

    explicit ObjectEditorWindow(EditorSession& session, QWidget* parent = nullptr,
                                TickSource tick = {});
    ~ObjectEditorWindow() override;

    // --- What the palette and the main menu use ---------------------------
    void loadCells(const ObjectSet* set);
    // Shows the window modally; true (with the animation controls applied to
    // every record) when it was closed with "Ok".
    bool runEditor();
    void storeCells(ObjectSet& list) const { editCells_.storeCells(list); }
    const ObjectComposition& composition() const { return editCells_; }

    // The millisecond clock of the open guard; the creation tick is taken
    // again from the new clock.
    void setTickSource(TickSource tick);

    // The "Tile Detail" palette, lent to this window while it is open and
    // given back to `home` afterwards.
    void setTileDetail(TileDetailPalette* palette, QWidget* home);

    // --- Window state, for the handlers and tests -------------------------
    ComposeMode mode() const;
    void setMode(ComposeMode mode);
    int objLibIndex() const { return objLibIndex_; }
    int32_t selectedObject() const;
    AniControls aniControls() const;
    // A press on the paint box (any button).
    void pboxMouseDown(QPoint point, Qt::KeyboardModifiers modifiers);
    // The window's keys; true when the key was one of them.
    bool formKeyDown(int qtKey);

    ObjectEditorCanvas* pbox() const { return pbox_; }
    ObjectDetailGrid* detailGrid() const { return detailGrid_; }
    QToolButton* markFrontButton() const { return mfr_; }
    QToolButton* markBackButton() const { return mbk_; }
    QToolButton* modeButton(ComposeMode mode) const { return modeButtons_[size_t(mode)]; }
    QToolButton* arrowButton(ShiftDirection dir) const { return arrows_[size_t(dir)]; }
    QToolButton* doorTestButton() const { return doorTest_; }
    QToolButton* showTileButton() const { return showTile_; }
    QToolButton* clearButton() const { return clear_; }
    QToolButton* okButton() const { return ok_; }
    QToolButton* exitButton() const { return exit_; }
    QLabel* label1() const { return label1_; }
    QLabel* labelIndex() const { return labelIndex_; }
    SpinEdit* seAniFrame() const { return seAniFrame_; }
    SpinEdit* seAniTick() const { return seAniTick_; }
    SpinEdit* seLight() const { return seLight_; }
    SpinEdit* seDoor() const { return seDoor_; }
    SpinEdit* seDoorOffset() const { return seDoorOffset_; }
    QCheckBox* ckAlpha() const { return ckAlpha_; }
    QCheckBox* ckViewMark() const { return ckViewMark_; }
    QCheckBox* ckViewLineNumber() const { return ckViewLineNumber_; }
    QComboBox* cbOrbIndexList() const { return cbOrbIndexList_; }
    TileDetailPalette* tileDetail() const { return tileDetail_; }

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTopPanel();
    QWidget* buildLeftPanel();
    QToolButton* addButton(QWidget* panel, const QString& text, int width);
    QComboBox* buildLibraryList(QWidget* panel);
    void showMaximisedOnScreen();
    void repaintPbox();
    void onShowing();
    void showTileDetailInside();
    void giveTileDetailBack();
    void loadAniControls();
    void applyAniControls();
    void libraryChanged(int index);
    void drawDetailCell(QPainter& painter, int col, const QRect& cell, bool selected);
    int libraryImageCount() const;
    uint32_t now() const;

    EditorSession& session_;
    TickSource tick_;
    ObjectComposition editCells_;
    int objLibIndex_ = 0;
    uint32_t openTick_ = 0;
    QPointer<TileDetailPalette> tileDetail_;
    QPointer<QWidget> tileHome_;
    QPoint tileHomePos_; // where the palette stood before it was lent
    QSize tileHomeSize_;

    ObjectEditorCanvas* pbox_ = nullptr;
    ObjectDetailGrid* detailGrid_ = nullptr;
    QToolButton* mfr_ = nullptr;
    QToolButton* mbk_ = nullptr;
    std::array<QToolButton*, 5> modeButtons_{};
    QButtonGroup* modeGroup_ = nullptr;
    std::array<QToolButton*, 4> arrows_{};
    QToolButton* doorTest_ = nullptr;
    QToolButton* showTile_ = nullptr;
    QToolButton* clear_ = nullptr;
    QToolButton* ok_ = nullptr;
    QToolButton* exit_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* labelIndex_ = nullptr;
    SpinEdit* seAniFrame_ = nullptr;
    SpinEdit* seAniTick_ = nullptr;
    SpinEdit* seLight_ = nullptr;
    SpinEdit* seDoor_ = nullptr;
    SpinEdit* seDoorOffset_ = nullptr;
    QCheckBox* ckAlpha_ = nullptr;
    QCheckBox* ckViewMark_ = nullptr;
    QCheckBox* ckViewLineNumber_ = nullptr;
    QComboBox* cbOrbIndexList_ = nullptr;
};

} // namespace mapedit
