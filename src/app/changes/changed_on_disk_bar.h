#pragma once
// A bar over the top of the map view, shown while the files of the open map
// changed on disk and the map has unsaved changes of its own: what changed,
// and "Reload" and "Keep mine". It asks nothing and blocks nothing: the user
// may go on painting and answer when it suits.

#include <QFrame>

class QLabel;
class QPushButton;

namespace mapedit {

class ChangedOnDiskBar : public QFrame {
    Q_OBJECT
public:
    // Covers the top of `view`'s viewport, following its size.
    explicit ChangedOnDiskBar(QWidget* view);

    void tell(const QString& text);
    QLabel* label() const { return label_; }
    QPushButton* reloadButton() const { return reload_; }
    QPushButton* keepButton() const { return keep_; }

signals:
    void reloadClicked();
    void keepClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget* view_;
    QLabel* label_;
    QPushButton* reload_;
    QPushButton* keep_;
};

} // namespace mapedit
