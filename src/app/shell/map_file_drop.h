#pragma once
// Opening a map by dropping its file on the main window: a drag that carries a
// local ".map" file is accepted; the drop opens it the way Open does (save
// prompt first), once the drop itself has finished.

#include <QObject>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

namespace mapedit {

class MapFileDrop : public QObject {
    Q_OBJECT
public:
    // Watches `window`'s drag and drop events; `open` opens a path.
    MapFileDrop(QWidget* window, std::function<bool(const QString&)> open);

    // The first local file of `mime` whose name ends in ".map" (any case),
    // or an empty string.
    static QString mapFileOf(const QMimeData* mime);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(const QString&)> open_;
};

} // namespace mapedit
