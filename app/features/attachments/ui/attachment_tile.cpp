/*
 * Carries one attachment through its asynchronous work: fetching the preview, viewing,
 * downloading, saving and deleting. The constructor starts the preview for pictures; a tap enters
 * at open() and the menu button at openMenu(), which hands on to downloadAndOpen() or
 * confirmDelete(). The coroutines can still be waiting when the tile is deleted, so what runs
 * after a wait checks a guard from m_lifetime or keeps to locals. A failed preview ends in a log
 * line, a failed download or deletion in a message to the user.
 */
#include "app/features/attachments/ui/attachment_tile.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/image_viewer/state/image_cache.h"
#include "app/components/image_viewer/state/image_url.h"
#include "app/components/image_viewer/ui/image_viewer.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/attachments/state/attachment_files.h"
#include "app/features/attachments/state/attachment_units.h"
#include "app/features/attachments/ui/attachment_access.h"
#include "app/features/attachments/ui/attachment_platform.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QFile>
#include <QWidget>

#include <cmath>

namespace attachments {

AttachmentTile::AttachmentTile(toolkit::state::Container &container, models::Attachment attachment,
                               QString kind, QString id, bool editable, QWidget *host)
    : QObject(host), m_container(container), m_attachment(std::move(attachment)), m_kind(std::move(kind)),
      m_id(std::move(id)), m_editable(editable), m_host(host)
{
    if (isImageAttachment(m_attachment)) {
        // The preview is asked for in device pixels, rounded up so that it is not smaller than the
        // square it fills: a ratio of 1.5 gives 60, and 1.33 gives 53.2, so 54. Without a host the
        // ratio is 1 and the side 40.
        const qreal ratio = host ? std::max<qreal>(1.0, host->devicePixelRatioF()) : 1.0;
        toolkit::async::runDetached(loadThumbnail(int(std::ceil(kAttachmentPreview * ratio))),
                                    QStringLiteral("AttachmentTile.thumbnail"));
    }
}

AttachmentTile::~AttachmentTile()
{
    // Turns the guards of waiting coroutines false before the members they would write to are
    // destroyed.
    m_lifetime.end();
}

QString AttachmentTile::label() const
{
    return m_attachment.originalFilename + QStringLiteral(", ") + formatFileSize(m_attachment);
}

void AttachmentTile::changed()
{
    // No callback is set yet when the preview is already cached: the coroutine then runs to its
    // end inside the constructor, before setOnChanged() can be called. The painter finds the image
    // through thumbnail() instead.
    if (m_changed)
        m_changed();
}

QCoro::Task<> AttachmentTile::loadThumbnail(int side)
{
    const auto guard = m_lifetime.guard();
    const QString base = apiBaseUrlOf(m_container);
    // This one address serves as cache key, request and log text, so the token is taken out first;
    // access goes in the headers.
    const QString url = image_viewer::stripTokenFromUrl(m_attachment.downloadUrl, base);
    const api::HttpHeaders headers = image_viewer::authImageHeaders(url, accessTokenOf(m_container), base);
    const std::shared_ptr<image_viewer::ImageCache> cache = m_container.read(image_viewer::imageCacheProvider);
    if (std::optional<QImage> held = cache->cached(url, side)) {
        m_thumbnail = std::move(held);
        changed();
        co_return;
    }
    try {
        QCoro::Task<QImage> loading = cache->load(url, headers, side);
        QImage image = co_await std::move(loading);
        if (!guard)
            co_return;
        m_thumbnail = std::move(image);
    } catch (const std::exception &error) {
        // Only locals are used here, so the failure is logged even when the tile is gone; the
        // guard matters from the member write on.
        appLog(QStringLiteral("AttachmentTile: thumbnail failed for ") + url + QStringLiteral(": ")
               + QString::fromUtf8(error.what()));
        if (!guard)
            co_return;
        m_thumbnailFailed = true;
    }
    changed();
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
    QCoro::Task<> viewing = image_viewer::showImageViewer(m_host, m_container, std::move(inputs));
    co_await std::move(viewing);
}

QCoro::Task<> AttachmentTile::downloadAndOpen(bool fromMenu)
{
    const auto guard = m_lifetime.guard();
    toolkit::state::Container &container = m_container;
    // The copy lives in the coroutine's frame, so it stays valid if the tile is deleted during the
    // download.
    const models::Attachment attachment = m_attachment;
    try {
        // Held until the download is done: a sign-out meanwhile removes the folder after it.
        const std::shared_ptr<DownloadFolder> folder = container.read(downloadFolderProvider);
        const QString target = folder->pathFor(attachment);
        const std::shared_ptr<AttachmentRepository> repository = container.read(attachmentRepositoryProvider);
        QCoro::Task<> downloading = repository->download(attachment, target);
        co_await std::move(downloading);
        if (!guard)
            co_return;
        // openLocalFile() would refuse such a file too, but with a plain false; asking first lets
        // a tap explain the refusal and the menu offer a place to save.
        if (isRefusedToOpen(target)) {
            if (!fromMenu) {
                feedback::showErrorToast(container, kRefusedToOpenMessage);
                co_return;
            }
            const std::optional<QString> where =
                chooseFile(m_host, ChooseKind::saveAs, safeFileName(attachment.originalFilename));
            if (where) {
                // QFile::copy() does not overwrite, so a file already at the chosen path must go
                // first. The result is ignored because a path with nothing there also gives false;
                // a file that could not be removed makes the copy fail and shows the message.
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
    if (!m_host)
        co_return;
    const theme::AppColors colors = theme::appColorsOf(m_host);
    QList<overlay::PopupMenuItem> items;
    items.append({QStringLiteral("download"), QStringLiteral("Download"), true, QChar(0xE2C4), std::nullopt, 48});
    items.append({QStringLiteral("delete"), QStringLiteral("Delete"), true, QChar(0xE1BB), colors.accent, 48});
    const QRect anchor = m_menuAnchor ? m_menuAnchor() : m_host->rect();
    // The menu hangs from the bottom right corner. x + width is used because QRect::right() is one
    // less: an anchor at (300, 10) of 32 by 32 gives (332, 42), not (331, 41).
    const overlay::MenuPosition position = overlay::anchorRectOf(m_host, m_host->mapToGlobal(QPointF(anchor.x() + anchor.width(), anchor.y() + anchor.height())));
    QCoro::Task<std::optional<QVariant>> asking = overlay::showAppPopupMenu(m_host, std::move(items), position);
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
    // The copies stay valid if the tile is deleted while remove() is still running. On success the
    // tile does not take itself out of the list.
    const QString attachmentId = m_attachment.id;
    const QString id = m_id;
    const QString kind = m_kind;
    QCoro::Task<bool> asking = overlay::showConfirmDialog(
        m_host, QStringLiteral("Delete attachment"),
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
