#pragma once
// One attachment's row as the list paints it: what it shows (the attachment, its thumbnail from
// the one image cache once loaded) and what it does (a tap opens it; when changes are allowed
// its menu offers "Download" and "Delete"). No widget of its own: `AttachmentList` paints every
// row and hands taps here; `host` is where its dialogs and menus open.

#include "app/models/note.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <optional>

class QWidget;

namespace attachments {

// The preview square of every row, in pixels.
inline constexpr int kAttachmentPreview = 40;

class AttachmentTile final : public QObject {
public:
    AttachmentTile(toolkit::state::Container &container, models::Attachment attachment, QString kind,
                   QString id, bool editable, QWidget *host);
    ~AttachmentTile() override;

    [[nodiscard]] const models::Attachment &attachment() const { return m_attachment; }
    // The row offers its menu only when changes are allowed.
    [[nodiscard]] bool hasMenu() const { return m_editable; }
    // The thumbnail once loaded; none while loading, for a file that is no picture, or when it
    // failed (the type icon shows then).
    [[nodiscard]] const std::optional<QImage> &thumbnail() const { return m_thumbnail; }
    [[nodiscard]] bool thumbnailFailed() const { return m_thumbnailFailed; }
    // The screen-reader name of the row: the file's name and its size.
    [[nodiscard]] QString label() const;

    // Called when the thumbnail arrives or fails, so the painter repaints the row.
    void setOnChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    // Where the menu hangs from, in the host's coordinates (the host's rect when none).
    void setMenuAnchor(std::function<QRect()> anchor) { m_menuAnchor = std::move(anchor); }

    // A tap: a picture opens in the viewer, anything else is downloaded and opened.
    QCoro::Task<> open();
    // The menu's "download": downloaded into the private folder and opened; a kind of file we
    // never open is offered to be saved where the user chooses.
    QCoro::Task<> downloadAndOpen(bool fromMenu);
    // The menu's "delete", after its dialog.
    QCoro::Task<> confirmDelete();
    QCoro::Task<> openMenu();

private:
    QCoro::Task<> loadThumbnail(int side);
    void changed();

    toolkit::state::Container &m_container;
    models::Attachment m_attachment;
    QString m_kind;
    QString m_id;
    bool m_editable;
    QPointer<QWidget> m_host;
    std::optional<QImage> m_thumbnail;
    bool m_thumbnailFailed = false;
    std::function<void()> m_changed;
    std::function<QRect()> m_menuAnchor;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace attachments
