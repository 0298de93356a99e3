#pragma once
// The "Recent files" submenu of the File menu: the last eight maps opened or
// saved, newest first, kept in the settings between runs. Choosing one opens
// it as Open does (save prompt first).

#include <QObject>
#include <QStringList>

#include <functional>

class QMenu;
class QSettings;

namespace mapedit {

class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = 8;

    // `open` runs when an entry is chosen; it answers whether the file opened.
    RecentFiles(QMenu* menu, std::function<bool(const QString&)> open, QObject* parent = nullptr);

    // Where the list is kept; none: it lives only for this run. Reads the
    // list kept there.
    void setSettings(QSettings* settings);
    // `path` was opened or saved: it goes to the top.
    void add(const QString& path);
    const QStringList& files() const { return files_; }
    QMenu* menu() const { return menu_; }

private:
    void rebuildMenu();
    void store();

    QMenu* menu_;
    std::function<bool(const QString&)> open_;
    QSettings* settings_ = nullptr;
    QStringList files_;
};

} // namespace mapedit
