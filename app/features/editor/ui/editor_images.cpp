/*
 * Takes pictures from a drop, the file chooser or the clipboard to an image block in the note. The
 * routes hooked up by acceptImageDrops carry copies of one ImageTarget, and drops and picks meet
 * in uploadAndInsertImage, which uploads first and touches the document afterwards. A counter kept
 * in the container under the item's key is raised around each upload, and the pill watches that
 * same counter. Since the user can leave or edit during an upload, view, controller and selection
 * are looked up only once the upload has ended.
 */
#include "app/features/editor/ui/editor_images.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/image_viewer/state/image_url.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/api/api_error.h"
#include "app/features/attachments/attachments_module.h"
#include "app/features/editor/state/document/node_builders.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/block_tools.h"
#include "app/features/editor/ui/pasted_image.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/state/watch.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>

namespace editor {

namespace {

// Upper bound for the width stored in a new image block: a 1200 px picture is stored as 600, a 320
// px one stays 320.
constexpr double kMaxInsertedWidth = 600;

// The counter and the pill must build their key here alike; with different keys the pill would
// watch a count that uploads never change.
QString keyOf(const ImageTarget &target)
{
    return attachments::attachmentUploadKey(target.kind, target.id);
}

// Each +1 needs one matching -1 on the way out, or the pill stays up after the upload has ended.
void count(const ImageTarget &target, int step)
{
    auto &counter = target.container->notifier(attachments::editorImageUploadsProvider(keyOf(target)));
    if (step > 0)
        counter.increment();
    else
        counter.decrement();
}

// "Uploading image…" in a pill, centred 8 px above the editor's bottom while the item's count
// is above 0.
class UploadingImagePill final : public QWidget {
public:
    UploadingImagePill(toolkit::state::Container &container, const QString &key, QWidget *host)
        : QWidget(host), m_host(host), m_watch(container)
    {
        setObjectName(QStringLiteral("uploadingImagePill"));
        // The pill lies over the text, so clicks on it have to go through to the editor.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const theme::AppColors colors = theme::appColorsOf(host);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(8);
        auto *spinner = new loading::LoadingSpinner(12);
        spinner->setColor(colors.accent);
        row->addWidget(spinner);
        row->addWidget(new theme::TextLabel(QStringLiteral("Uploading image…"),
                                            theme::TextStyle{12, 400, 0, 1.33, colors.textMuted}));
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(18);
        shadow->setOffset(0, 4);
        shadow->setColor(QColor(0, 0, 0, 40));
        setGraphicsEffect(shadow);
        // The pill's place is worked out from the host's size and no layout manages it, so it has
        // to follow the host's resizes itself.
        host->installEventFilter(this);
        hide();
        m_watch.on(attachments::editorImageUploadsProvider(key), [this](int uploads) {
            setVisible(uploads > 0);
            place();
        });
    }

protected:
    // Answers false even for the resize it acts on, so that the host still handles its own event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_host && event->type() == QEvent::Resize)
            place();
        return false;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::appColorsOf(this).surface);
        p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    }

private:
    // With a host of 800 × 600 and a hint of 160 × 32 the pill goes to x 320, y 560. It is raised
    // because siblings added later would otherwise cover it.
    void place()
    {
        const QSize hint = sizeHint();
        setGeometry((m_host->width() - hint.width()) / 2, m_host->height() - 8 - hint.height(), hint.width(),
                    hint.height());
        raise();
    }

    QWidget *m_host;
    toolkit::state::Watch m_watch;
};

} // namespace

// Target and file come by value: the coroutine outlives the caller's arguments once it suspends.
// The container is held as a bare pointer and must live until the upload ends, while the view may
// go at any time.
QCoro::Task<bool> uploadAndInsertImage(ImageTarget target, attachments::UploadFile upload)
{
    toolkit::state::Container &container = *target.container;
    count(target, +1);
    models::Attachment attachment;
    try {
        QCoro::Task<models::Attachment> uploading =
            container.notifier(attachments::attachmentProvider).upload(target.id, target.kind, std::move(upload));
        attachment = co_await std::move(uploading);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("uploadAndInsertImage: upload failed: ") + QString::fromUtf8(error.what()));
        // The current exception can be read only inside the handler, so the message is built here,
        // before the coroutine returns.
        feedback::showErrorToast(container, api::AppFailure::from(std::current_exception()).message());
        count(target, -1);
        co_return false;
    }
    count(target, -1);
    // The page may have been left while the picture went up: the attachment stays, and there is
    // nothing to put it into.
    BlockEditorView *view = target.view.data();
    // The null view is tested first, as the QPointer clears itself when the widget is destroyed.
    // An editor that became read-only during the upload is left unchanged too.
    UnifiedEditorController *controller = view ? view->controller() : nullptr;
    if (!controller || controller->isDisposed() || view->isReadOnly())
        co_return false;
    // Read after the upload, so the picture goes where the caret is now and not where it was when
    // the upload began.
    const document::EditorState &state = controller->state();
    document::Path at;
    std::optional<document::Selection> after;
    // A selection ending in block {2} puts the image at {2} and the caret at offset 0 of {3};
    // inside a parent, {1, 0} gives {1, 1}.
    if (const std::optional<document::Selection> &selection = state.selection()) {
        at = selection->end().path;
        document::Path next = at;
        next.back() += 1;
        after = document::Selection::caret({next, 0});
    } else {
        // A page with 5 top-level blocks gives {5}, one past the last, which appends. No caret is
        // asked for in this case.
        at = {int(state.document().page().children.size())};
    }
    // Stays empty when the attachment reports no width, and the block is then built without one.
    std::optional<double> width;
    if (attachment.width)
        width = std::min<double>(double(*attachment.width), kMaxInsertedWidth);
    // Content never keeps a token: it would be saved, drafted and copied with the note.
    const QString url = image_viewer::stripTokenFromUrl(attachment.downloadUrl);
    // Insertion and new caret travel in one transaction, so the caret never points at a block that
    // isn't there yet.
    document::Transaction transaction;
    transaction.add(document::Operation::insertNode(at, document::imageBlockNode(url, width)));
    transaction.selectionAfter = after;
    transaction.reason = QStringLiteral("insert image");
    controller->apply(std::move(transaction));
    co_return true;
}

// Waiting for each picture keeps the order of the files: the first goes in at {2} and leaves the
// caret at {3}, where the second goes in.
QCoro::Task<> insertImageFiles(ImageTarget target, QList<attachments::PickedFile> files)
{
    toolkit::state::Container &container = *target.container;
    int skipped = 0;
    for (const attachments::PickedFile &file : files) {
        if (!attachments::looksLikeImage(file)) {
            ++skipped;
            continue;
        }
        attachments::UploadFile upload;
        try {
            // A file that can't be read shows its own message and the loop moves on; it isn't
            // added to the skipped count, which is for files that are no image.
            upload = attachments::readAttachmentFile(file);
        } catch (...) {
            feedback::showErrorToast(container, api::AppFailure::from(std::current_exception()).message());
            continue;
        }
        // The result is dropped because a failed upload has already shown its message, and the
        // remaining files are still to be tried.
        QCoro::Task<bool> inserting = uploadAndInsertImage(target, std::move(upload));
        (void)co_await std::move(inserting);
    }
    // No notice once the editor is gone.
    if (skipped == 0 || !target.view)
        co_return;
    feedback::showErrorToast(container,
                             skipped == 1 ? QStringLiteral("That file isn't an image, so it wasn't added.")
                                          : QString::number(skipped)
                                                + QStringLiteral(" of those files weren't images, so they weren't added."));
}

QCoro::Task<bool> pickAndInsertImage(ImageTarget target)
{
    const std::optional<QString> path = attachments::chooseFile(target.view, attachments::ChooseKind::images);
    if (!path)
        co_return false;
    // Reading may throw; nothing is caught here, so the exception reaches whoever awaits the task.
    // The upload count hasn't been raised by then.
    attachments::UploadFile upload = attachments::readAttachmentFile(attachments::PickedFile::fromPath(*path));
    QCoro::Task<bool> inserting = uploadAndInsertImage(std::move(target), std::move(upload));
    co_return co_await std::move(inserting);
}

// Web addresses are left out without a word: they never reach insertImageFiles and so don't appear
// in its count of skipped files.
QList<attachments::PickedFile> droppedFiles(const QList<QUrl> &urls)
{
    QList<attachments::PickedFile> files;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            files.append(attachments::PickedFile::fromPath(url.toLocalFile()));
    return files;
}

// Meant to run once for a view, since each call adds another pill. The callbacks copy the target,
// whose QPointer doesn't keep the view alive.
void acceptImageDrops(toolkit::state::Container &container, BlockEditorView *view, std::optional<QString> kind,
                      std::optional<QString> id)
{
    ImageTarget target{&container, view, std::move(kind), std::move(id)};
    // Owned by the view as its child, so nothing else has to delete it.
    new UploadingImagePill(container, keyOf(target), view);
    view->setOnFilesDropped([target](const QList<QUrl> &urls) {
        toolkit::async::runDetached(insertImageFiles(target, droppedFiles(urls)), QStringLiteral("insertImageFiles"));
    });
    // The slash menu's "Image" and the toolbar's "Insert image".
    view->blockTools().setImagePicker([target] { return pickAndInsertImage(target); });
    // Pasted pictures arrive as bytes with a name and not as a path, so they go through
    // pasteClipboardImage instead of the file reader.
    view->setOnImagePasted([target](const QByteArray &bytes, const QString &fileName) {
        toolkit::async::runDetached(pasteClipboardImage(target, bytes, fileName), QStringLiteral("pasteClipboardImage"));
    });
}

} // namespace editor
