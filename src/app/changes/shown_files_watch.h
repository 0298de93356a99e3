#pragma once
// Watches the files the editor shows (the open map's file, or the segment
// window's files) and lets the session read them again when another program
// writes them (core/session/shown_files.h). Without unsaved changes the map
// is read again at once and the status bar says so; with them the status
// bar and the bar over the map view tell of the change, and the map stays
// as it is until "Reload" or "Keep mine".
//
// The file system's notices come at once where it gives them; a look every
// second finds what a shared folder of another host never reports. Nothing
// is read again while a dialog is open or a mouse button is held (a stroke
// is being painted): the look is only put off.

#include <QObject>
#include <QStringList>

class QFileSystemWatcher;
class QStatusBar;
class QTimer;

namespace mapedit {

class ChangedOnDiskBar;
class EditorSession;

class ShownFilesWatch : public QObject {
    Q_OBJECT
public:
    // The bar goes over `view`; the status bar's messages to `statusBar`.
    ShownFilesWatch(EditorSession& session, QWidget* view, QStatusBar* statusBar, QObject* parent = nullptr);

    ChangedOnDiskBar* bar() const { return bar_; }
    // Looks at the files now (the notices and the timer call it otherwise).
    void checkNow();
    // The paths watched now.
    QStringList watched() const;

signals:
    // Files of the map were read again.
    void reloaded();

private:
    void follow();
    void lookSoon();
    void reload();
    void keepMine();
    QString names(const std::vector<std::string>& paths) const;
    void say(const QString& text);

    EditorSession& session_;
    QStatusBar* statusBar_;
    ChangedOnDiskBar* bar_;
    QFileSystemWatcher* watcher_;
    QTimer* poll_;
    QTimer* soon_;
    QStringList followed_;
};

} // namespace mapedit
