#pragma once
// "Replace…": one layer's value FROM becomes TO in the selection or in the
// whole map, in one edit (one undo step, one History row). The dialog counts
// the cells that hold FROM as the fields change, so the number is known
// before anything is written. Values are typed as the stored fields are
// (`dump`'s numbers; objects LIBRARY:VALUE), within the layer's range: the
// fields refuse a keystroke that would leave it, and a value that does not
// fit the layer chosen afterwards cannot be replaced.

#include "core/session/editor_session.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mapedit {

class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReplaceDialog(EditorSession& session, QWidget* parent = nullptr);

    // Fields as a new replace starts: the layer and FROM of `start` when
    // given (a cell's value), TO empty, the selection when there is one.
    void prepare(const std::optional<LayerValueAt>& start);
    // Shows the dialog and replaces on "Replace"; the number of cells that
    // held FROM, or nothing when cancelled.
    std::optional<size_t> run(const std::optional<LayerValueAt>& start);

    // The rule the fields hold now; nothing while a value does not read or
    // does not fit the layer.
    std::optional<ReplaceRule> rule() const;
    bool inSelection() const;

    QComboBox* layerBox() const { return layer_; }
    QLineEdit* fromEdit() const { return from_; }
    QLineEdit* toEdit() const { return to_; }
    QRadioButton* selectionButton() const { return inSelection_; }
    QRadioButton* mapButton() const { return wholeMap_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* replaceButton() const { return replace_; }

private:
    void recount();
    void replaceNow();

    EditorSession& session_;
    QComboBox* layer_;
    QLineEdit* from_;
    QLineEdit* to_;
    QRadioButton* inSelection_;
    QRadioButton* wholeMap_;
    QLabel* count_;
    QPushButton* replace_;
    std::optional<size_t> replaced_;
};

} // namespace mapedit
