#pragma once
// A hidden stand-in for a window whose editor is not built yet, so that the
// start-up order and the window count stay as the finished editor has them.

#include <QWidget>

namespace mapedit {

class PlaceholderWindow : public QWidget {
    Q_OBJECT
public:
    PlaceholderWindow(const QString& caption, QWidget* parent = nullptr);
};

} // namespace mapedit
