/*
 * Moves the session's clipboard to and from the system clipboard. put asks mimeData for a new
 * QMimeData that holds the cells as bytes under kClipboardMimeType and, when a picture can be
 * drawn, the same cells as PNG bytes and as image data. take reads those bytes back and lets the
 * session's regions decide whether to adopt them, showing a warning for the OtherLibraries and
 * Refused outcomes.
 */
#include "app/shell/system_clipboard.h"

#include "core/regions/clipboard_bytes.h"
#include "render/clipboard_picture.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace mapedit {

SystemClipboard::SystemClipboard(EditorSession& session, QObject* parent) : QObject(parent), session_(session) {}

QString SystemClipboard::otherLibrariesText() {
    return tr("These cells were copied in an editor with other image libraries: the pictures they name may "
              "differ here.");
}

// Returns a new QMimeData on each call, which the caller owns until it is handed to the clipboard.
// The picture is held to kPictureMaxPixels (4 << 20, that is 4,194,304 pixels); a null image
// leaves only the cell bytes.
QMimeData* SystemClipboard::mimeData() {
    auto* mime = new QMimeData;
    const std::string bytes = session_.regions().clipboardBytes();
    mime->setData(QString::fromLatin1(kClipboardMimeType), QByteArray(bytes.data(), qsizetype(bytes.size())));
    ClipboardPicture picture(session_.regions().clipboard(), session_.view(), session_.libraries());
    const QImage image = picture.image(kPictureMaxPixels);
    if (!image.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        mime->setData(QStringLiteral("image/png"), png);
        mime->setImageData(image);
    }
    return mime;
}

void SystemClipboard::put() {
    // An empty session clipboard leaves whatever the system clipboard holds as it is.
    if (session_.regions().clipboard().empty()) return;
    QGuiApplication::clipboard()->setMimeData(mimeData());
}

void SystemClipboard::take() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(kClipboardMimeType);
    if (!mime || !mime->hasFormat(type)) return; // nothing of ours: the session's own clipboard
    const QByteArray data = mime->data(type);
    std::string reason;
    // The reason text is filled by adoptClipboardBytes and is only read for the Refused outcome.
    switch (session_.regions().adoptClipboardBytes(std::string(data.constData(), size_t(data.size())), &reason)) {
    case ClipboardAdoption::Unchanged:
    case ClipboardAdoption::Adopted: break;
    case ClipboardAdoption::OtherLibraries: session_.host().showWarning(otherLibrariesText().toStdString()); break;
    case ClipboardAdoption::Refused:
        session_.host().showWarning(
            tr("The cells on the clipboard cannot be pasted: %1").arg(QString::fromStdString(reason)).toStdString());
        break;
    }
}

} // namespace mapedit
