#include "app/features/attachments/ui/attachment_tile.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/image_viewer/state/image_cache.h"
#include "app/components/image_viewer/state/image_url.h"
#include "app/components/image_viewer/ui/image_viewer.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/features/attachments/state/attachment_files.h"
#include "app/features/attachments/state/attachment_units.h"
#include "app/features/attachments/ui/attachment_access.h"
#include "app/features/attachments/ui/attachment_platform.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QFile>
#include <QPainter>
#include <QLayout>
#include <QPainterPath>

namespace attachments {

namespace {

constexpr int kPad = 12;
constexpr int kPreview = 40;
constexpr int kGap = 12;
constexpr int kMenuSide = 36; // a 20 px glyph with 8 px round it

theme::TextStyle nameStyle(const QColor &color)
{
    return theme::TextStyle{14, 500, -0.07, 1.43, color};
}

theme::TextStyle sizeStyle(const QColor &color)
{
    return theme::TextStyle{12, 400, 0, 1.33, color};
}

// A few type glyphs serve every row: drawn once per name, colour and pixel ratio.
QPixmap typeGlyph(const FileType &type, qreal ratio)
{
    static QHash<QString, QPixmap> drawn;
    const QString key = type.iconName + type.color.name() + QString::number(ratio);
    auto found = drawn.find(key);
    if (found == drawn.end())
        found = drawn.insert(key, icons::namedPixmap(type.iconName, 20, type.color, ratio));
    return *found;
}

} // namespace

AttachmentTile::AttachmentTile(toolkit::state::Container &container, models::Attachment attachment,
                               QString kind, QString id, bool editable, QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_container(container),
      m_attachment(std::move(attachment)), m_kind(std::move(kind)), m_id(std::move(id)),
      m_editable(editable)
{
    // Painted whole: without the pressable's layout, layouts ask this row's own height for a
    // width.
    delete layout();
    setObjectName(QStringLiteral("attachmentTile"));
    setCornerRadius(8);
    setLabel(m_attachment.originalFilename + QStringLiteral(", ") + formatFileSize(m_attachment));
    setMinimumTarget(0);
    setOnTap([this] { toolkit::async::runDetached(open(), QStringLiteral("AttachmentTile.open")); });
    if (m_editable) {
        m_menu = new controls::GlyphButton(0xE402, 20, QStringLiteral("More options"), [this] {
            toolkit::async::runDetached(openMenu(), QStringLiteral("AttachmentTile.menu"));
        }, this);
        m_menu->setObjectName(QStringLiteral("attachmentMenu"));
        m_menu->setBox({8, kMenuSide, 6});
        m_menu->setIconRole(&theme::AppColors::textMuted);
    }
    if (isImageAttachment(m_attachment))
        toolkit::async::runDetached(loadThumbnail(), QStringLiteral("AttachmentTile.thumbnail"));
}

AttachmentTile::~AttachmentTile()
{
    m_lifetime.end();
}

qreal AttachmentTile::textWidth(int width) const
{
    return std::max(0, width - 2 * kPad - kPreview - kGap - (m_menu ? kMenuSide + 4 : 0));
}

const theme::TextBlock &AttachmentTile::nameBlock(int width) const
{
    if (!m_name || m_nameWidth != width) {
        m_name.emplace(m_attachment.originalFilename, nameStyle({}), textWidth(width), 2);
        m_nameWidth = width;
    }
    return *m_name;
}

int AttachmentTile::heightForWidth(int width) const
{
    const qreal text = nameBlock(width).size().height() + 2 + theme::TextBlock::heightOf(sizeStyle({}), 1);
    return 2 * kPad + int(std::ceil(std::max<qreal>(kPreview, text)));
}

QSize AttachmentTile::sizeHint() const
{
    return {320, heightForWidth(320)};
}

QSize AttachmentTile::minimumSizeHint() const
{
    return {2 * kPad + kPreview + kGap + 40, 2 * kPad + kPreview};
}

void AttachmentTile::resizeEvent(QResizeEvent *event)
{
    interaction::Pressable::resizeEvent(event);
    if (m_menu) {
        const QSize hint = m_menu->sizeHint();
        m_menu->setGeometry(width() - kPad + 8 - hint.width(), (height() - hint.height()) / 2, hint.width(),
                            hint.height());
    }
}

void AttachmentTile::paintBackground(QPainter &painter)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(colors.surface);
    painter.drawRoundedRect(box, 8, 8);
    interaction::Pressable::paintBackground(painter);

    const QRectF preview(kPad, (height() - kPreview) / 2.0, kPreview, kPreview);
    if (m_thumbnail) {
        QPainterPath clip;
        clip.addRoundedRect(preview, 8, 8);
        painter.save();
        painter.setClipPath(clip);
        // Covering the square: the shorter side fills it, the longer is cut evenly.
        const QSizeF image = m_thumbnail->size();
        const qreal scale = std::max(preview.width() / image.width(), preview.height() / image.height());
        const QSizeF shown(preview.width() / scale, preview.height() / scale);
        const QRectF source(QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(preview, *m_thumbnail, source);
        painter.restore();
    } else {
        const FileType type = attachmentFileType(m_attachment);
        QColor tint = type.color;
        tint.setAlphaF(0.10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(preview, 8, 8);
        const QPixmap glyph = typeGlyph(type, devicePixelRatioF());
        painter.drawPixmap(QPointF(preview.center().x() - 10, preview.center().y() - 10), glyph);
    }

    const qreal left = kPad + kPreview + kGap;
    const qreal width = textWidth(this->width());
    // The kept layout draws in the pen's colour (its role has none).
    const theme::TextBlock &name = nameBlock(this->width());
    const theme::TextBlock size(formatFileSize(m_attachment), sizeStyle(colors.textMuted), width, 1);
    painter.setPen(colors.text);
    const qreal textHeight = name.size().height() + 2 + size.size().height();
    const qreal top = (height() - textHeight) / 2.0;
    name.draw(painter, QPointF(left, top), width, Qt::AlignLeft);
    size.draw(painter, QPointF(left, top + name.size().height() + 2), width, Qt::AlignLeft);
}

QCoro::Task<> AttachmentTile::loadThumbnail()
{
    const auto guard = m_lifetime.guard();
    const QString base = apiBaseUrlOf(m_container);
    const QString url = image_viewer::stripTokenFromUrl(m_attachment.downloadUrl, base);
    const api::HttpHeaders headers = image_viewer::authImageHeaders(url, accessTokenOf(m_container), base);
    const std::shared_ptr<image_viewer::ImageCache> cache = m_container.read(image_viewer::imageCacheProvider);
    const int side = int(std::ceil(kPreview * std::max<qreal>(1.0, devicePixelRatioF())));
    if (std::optional<QImage> held = cache->cached(url, side)) {
        m_thumbnail = std::move(held);
        update();
        co_return;
    }
    try {
        QCoro::Task<QImage> loading = cache->load(url, headers, side);
        QImage image = co_await std::move(loading);
        if (!guard)
            co_return;
        m_thumbnail = std::move(image);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("AttachmentTile: thumbnail failed for ") + url + QStringLiteral(": ")
               + QString::fromUtf8(error.what()));
        if (!guard)
            co_return;
        m_thumbnailFailed = true;
    }
    update();
}

QCoro::Task<> AttachmentTile::open()
{
    interaction::haptics::tap();
    if (!isImageAttachment(m_attachment)) {
        QCoro::Task<> downloading = downloadAndOpen(false);
        co_await std::move(downloading);
        co_return;
    }
    const QString base = apiBaseUrlOf(m_container);
    const QString url = image_viewer::stripTokenFromUrl(m_attachment.downloadUrl, base);
    image_viewer::ImageViewer::Inputs inputs{url, image_viewer::authImageHeaders(url, accessTokenOf(m_container), base),
                                             m_attachment.originalFilename};
    QCoro::Task<> viewing = image_viewer::showImageViewer(this, m_container, std::move(inputs));
    co_await std::move(viewing);
}

QCoro::Task<> AttachmentTile::downloadAndOpen(bool fromMenu)
{
    const auto guard = m_lifetime.guard();
    toolkit::state::Container &container = m_container;
    const models::Attachment attachment = m_attachment;
    try {
        const QString target = downloadFolder().pathFor(attachment);
        const std::shared_ptr<AttachmentRepository> repository = container.read(attachmentRepositoryProvider);
        QCoro::Task<> downloading = repository->download(attachment, target);
        co_await std::move(downloading);
        if (!guard)
            co_return;
        if (isRefusedToOpen(target)) {
            if (!fromMenu) {
                feedback::showErrorToast(container, kRefusedToOpenMessage);
                co_return;
            }
            const std::optional<QString> where = chooseFile(this, ChooseKind::saveAs, safeFileName(attachment.originalFilename));
            if (where) {
                QFile::remove(*where);
                if (!QFile::copy(target, *where))
                    feedback::showErrorToast(container, QStringLiteral("Could not save ") + attachment.originalFilename
                                                            + QLatin1Char('.'));
            }
            co_return;
        }
        if (!openLocalFile(target))
            feedback::showErrorToast(container, QStringLiteral("Could not open ") + attachment.originalFilename
                                                    + QLatin1Char('.'));
    } catch (...) {
        if (guard)
            feedback::showOperationError(container, std::current_exception());
    }
}

QCoro::Task<> AttachmentTile::openMenu()
{
    const auto guard = m_lifetime.guard();
    const theme::AppColors colors = theme::appColorsOf(this);
    QList<overlay::PopupMenuItem> items;
    items.append({QStringLiteral("download"), QStringLiteral("Download"), true, QChar(0xE2C4), std::nullopt, 48});
    items.append({QStringLiteral("delete"), QStringLiteral("Delete"), true, QChar(0xE1BB), colors.accent, 48});
    QWidget *anchor = m_menu ? static_cast<QWidget *>(m_menu) : this;
    const overlay::MenuPosition position =
        overlay::anchorRectOf(anchor, anchor->mapToGlobal(QPointF(anchor->width(), anchor->height())));
    QCoro::Task<std::optional<QVariant>> asking = overlay::showAppPopupMenu(this, std::move(items), position);
    const std::optional<QVariant> chosen = co_await std::move(asking);
    if (!guard || !chosen)
        co_return;
    if (chosen->toString() == QLatin1String("download")) {
        QCoro::Task<> downloading = downloadAndOpen(true);
        co_await std::move(downloading);
    } else if (chosen->toString() == QLatin1String("delete")) {
        QCoro::Task<> deleting = confirmDelete();
        co_await std::move(deleting);
    }
}

QCoro::Task<> AttachmentTile::confirmDelete()
{
    const auto guard = m_lifetime.guard();
    toolkit::state::Container &container = m_container;
    const QString attachmentId = m_attachment.id;
    const QString id = m_id;
    const QString kind = m_kind;
    QCoro::Task<bool> asking = overlay::showConfirmDialog(
        this, QStringLiteral("Delete attachment"),
        QStringLiteral("Delete \"") + m_attachment.originalFilename + QStringLiteral("\"?"),
        QStringLiteral("Delete"), true);
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    try {
        QCoro::Task<> deleting = container.notifier(attachmentProvider).remove(attachmentId, id, kind);
        co_await std::move(deleting);
    } catch (...) {
        if (guard)
            feedback::showOperationError(container, std::current_exception());
    }
}

} // namespace attachments
