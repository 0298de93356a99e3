#pragma once
// "Size": the new map's width and height, asked by New and Resize.

#include <QDialog>
#include <string>

class QLineEdit;

namespace mapedit {

class MapSizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit MapSizeDialog(QWidget* parent = nullptr);

    // Shows the dialog modally with the given start texts; true on OK, with
    // the fields' texts written back.
    bool execute(std::string& width, std::string& height);
    void prepare(const std::string& width, const std::string& height);
    QLineEdit* widthEdit() const { return edWidth_; }
    QLineEdit* heightEdit() const { return edHeight_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* edWidth_;
    QLineEdit* edHeight_;
};

} // namespace mapedit
