#pragma once
// One attachment's row: painted in one widget (a 40 px thumbnail from the one image cache, or the
// type's icon and colour; the name in two lines; the size), a tap opens it, and when changes
// are allowed a menu button offers "Download" and "Delete".

#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/ui/text_block.h"
#include "app/models/note.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QImage>

#include <optional>

namespace controls {
class GlyphButton;
}

namespace attachments {

class AttachmentTile final : public interaction::Pressable {
    Q_OBJECT
public:
    AttachmentTile(toolkit::state::Container &container, models::Attachment attachment, QString kind,
                   QString id, bool editable, QWidget *parent = nullptr);
    ~AttachmentTile() override;

    [[nodiscard]] const models::Attachment &attachment() const { return m_attachment; }
    [[nodiscard]] controls::GlyphButton *menuButton() const { return m_menu; }
    // The thumbnail once loaded; none while loading, for a file that is no picture, or when it
    // failed (the type icon shows then).
    [[nodiscard]] const std::optional<QImage> &thumbnail() const { return m_thumbnail; }
    [[nodiscard]] bool thumbnailFailed() const { return m_thumbnailFailed; }

    // A tap: a picture opens in the viewer, anything else is downloaded and opened.
    QCoro::Task<> open();
    // The menu's "download": downloaded into the private folder and opened; a kind of file we
    // never open is offered to be saved where the user chooses.
    QCoro::Task<> downloadAndOpen(bool fromMenu);
    // The menu's "delete", after its dialog.
    QCoro::Task<> confirmDelete();
    QCoro::Task<> openMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintBackground(QPainter &painter) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> loadThumbnail();
    [[nodiscard]] qreal textWidth(int width) const;
    // The name laid out for a width, kept: layouts ask a row's height many times a pass.
    [[nodiscard]] const theme::TextBlock &nameBlock(int width) const;

    toolkit::state::Container &m_container;
    models::Attachment m_attachment;
    QString m_kind;
    QString m_id;
    bool m_editable;
    controls::GlyphButton *m_menu = nullptr;
    std::optional<QImage> m_thumbnail;
    bool m_thumbnailFailed = false;
    mutable std::optional<theme::TextBlock> m_name;
    mutable int m_nameWidth = -1;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace attachments
