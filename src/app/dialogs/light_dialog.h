#pragma once
// The light value dialog. It has no cancel: however it closes, the field's
// text is the answer.

#include <QDialog>
#include <string>

class QLineEdit;

namespace mapedit {

class LightDialog : public QDialog {
    Q_OBJECT
public:
    explicit LightDialog(QWidget* parent = nullptr);

    std::string ask(const std::string& shown);
    void prepare(const std::string& shown);
    std::string text() const;
    QLineEdit* edit() const { return edit_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* edit_;
};

} // namespace mapedit
