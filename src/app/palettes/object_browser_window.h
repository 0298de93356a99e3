#pragma once
// "Objects": the object browser window. A list chooses one of the first seven
// object libraries; the strip below shows its pictures, and a click makes a
// picture current and the Object tool the draw target.

#include <QWidget>

class QComboBox;
class QScrollBar;

namespace mapedit {

class EditorSession;
class ObjectGrid;

class ObjectBrowserWindow : public QWidget {
    Q_OBJECT
public:
    explicit ObjectBrowserWindow(EditorSession& session, QWidget* parent = nullptr);

    QComboBox* libraryList() const { return list_; }
    ObjectGrid* grid() const { return grid_; }
    QScrollBar* scrollBar() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool showPicture(int picture);
    void libraryChosen(int index);
    void columnClicked(int col);

    EditorSession& session_;
    QComboBox* list_;
    ObjectGrid* grid_;
};

} // namespace mapedit
