#pragma once
// The About box.

#include <QDialog>

namespace mapedit {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace mapedit
