#pragma once
// "Move": a modeless, always-on-top window with the two bulk object
// operations of the whole grid.

#include <QWidget>

class QLineEdit;

namespace mapedit {

class EditorSession;

class CellMoveWindow : public QWidget {
    Q_OBJECT
public:
    explicit CellMoveWindow(EditorSession& session, QWidget* parent = nullptr);

    // Empties the three fields and shows the window.
    void showMoveDialog();
    void insertClicked();
    void deleteClicked();
    QLineEdit* pictureEdit() const { return edit1_; }
    QLineEdit* offsetEdit() const { return edit3_; }
    QLineEdit* deleteEdit() const { return edit4_; }

private:
    EditorSession& session_;
    QLineEdit* edit1_;
    QLineEdit* edit3_;
    QLineEdit* edit4_;
};

} // namespace mapedit
