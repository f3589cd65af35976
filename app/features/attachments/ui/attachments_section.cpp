/*
 * Shows an item's attachments and runs the upload of a new one. A watch on the item's provider
 * feeds showList(), which swaps the content between skeleton, failure text, empty text and list,
 * and notes the state in m_shown. Beside it, addAttachment() picks and reads a file, keeps
 * m_uploadingName and m_progress up to date through showUpload(), and clears them at the end. The
 * two paths meet in the empty state, whose text depends on whether an upload is running, so
 * updateUpload() runs showList() again there.
 */
#include "app/features/attachments/ui/attachments_section.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/loading/state/skeleton_layout.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_view.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/attachments/ui/attachment_platform.h"
#include "app/features/attachments/ui/attachment_list.h"
#include "app/features/attachments/ui/attachment_tile.h"
#include "toolkit/async/detached.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimerEvent>

namespace attachments {

namespace {

constexpr int kRowPad = 12;
constexpr int kCircle = 16;

theme::TextStyle smallStyle(const QColor &color)
{
    return theme::TextStyle{12, 400, 0, 1.33, color};
}

// Stands in for two rows whose text bars differ in width. The gap of 8 goes before the second row
// only, as the layout has no blocks yet when the first is added.
loading::SkeletonLayout attachmentsSkeleton(qreal width)
{
    loading::SkeletonLayout layout;
    const std::pair<qreal, qreal> lines[] = {{160, 72}, {120, 64}};
    for (const auto &[title, subtitle] : lines) {
        loading::SkeletonRow row;
        row.leading = loading::SkeletonLeading::square;
        row.leadingSize = 36;
        row.titleWidth = title;
        row.subtitleWidth = subtitle;
        row.padding = QMarginsF(0, 4, 0, 4);
        layout.append(loading::skeletonRowLayout(row, width), layout.blocks.isEmpty() ? 0 : 8);
    }
    return layout;
}

// The paper clip and the section's name, drawn small and muted.
class SectionTitle final : public QWidget {
public:
    SectionTitle()
    {
        setAccessibleName(QStringLiteral("Attachments"));
        setFixedHeight(20);
    }
    QSize sizeHint() const override { return {120, 20}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const theme::AppColors colors = theme::appColorsOf(this);
        p.drawPixmap(QPointF(0, 2), icons::namedPixmap(QStringLiteral("attach_file"), 16, colors.textMuted,
                                                       devicePixelRatioF()));
        // 24 is the 16 px icon and a gap of 8; the width is kept from going negative in a very
        // narrow section.
        const theme::TextBlock title(QStringLiteral("Attachments"), theme::TextStyle{11, 700, 0, 1.45, colors.textMuted},
                                     std::max(0, width() - 24), 1, false);
        title.draw(p, QPointF(24, (height() - title.size().height()) / 2), width() - 24, Qt::AlignLeft);
    }
};

} // namespace

// ---- the upload row -----------------------------------------------------------------------

UploadRow::UploadRow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("attachmentUpload"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString UploadRow::text() const
{
    return QStringLiteral("Uploading ") + m_name;
}

void UploadRow::setUpload(const QString &name, std::optional<double> fraction)
{
    m_name = name;
    m_fraction = fraction;
    setAccessibleName(text());
    // m_timer is 0 when no timer runs. Repeated calls without a fraction therefore keep the one
    // timer, and the first known fraction stops it, since the circle then shows progress and no
    // longer spins.
    if (!fraction && !m_timer)
        m_timer = startTimer(16);
    if (fraction && m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
    updateGeometry();
    update();
}

int UploadRow::heightForWidth(int width) const
{
    // Must measure the text as paintEvent() lays it out, or the box gets the wrong height. At 320
    // px the text has 320 - 24 - 16 - 12 = 268; a label no taller than the circle gives 24 + 16 +
    // 8 + 3 + 8 = 59. The colour is left empty because it does not affect the size.
    const theme::TextBlock label(text(), smallStyle({}), std::max(0, width - 2 * kRowPad - kCircle - 12), 2);
    // 8 px below the box, before the list.
    return 2 * kRowPad + int(std::ceil(std::max<qreal>(kCircle, label.size().height()))) + 8 + 3 + 8;
}

QSize UploadRow::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void UploadRow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer)
        return;
    // 12 degrees every 16 ms make a full turn in 30 ticks, about half a second.
    m_spin = (m_spin + 12) % 360;
    update();
}

void UploadRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    p.setPen(QPen(colors.border, 1));
    p.setBrush(colors.surface);
    // The half pixels centre the 1 px border on whole pixels; the other 8 at the bottom stay
    // unpainted as the gap before the list.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -8.5), 8, 8);

    const qreal textLeft = kRowPad + kCircle + 12;
    const qreal textWidth = std::max<qreal>(0, width() - textLeft - kRowPad);
    const theme::TextBlock label(text(), smallStyle(colors.textMuted), textWidth, 2);
    const qreal rowHeight = std::max<qreal>(kCircle, label.size().height());
    // Inset by 1 px: the 14 px ellipse and half of the 2 px pen on each side fill exactly the 16
    // px of kCircle.
    const QRectF circle(kRowPad + 1, kRowPad + (rowHeight - kCircle) / 2 + 1, kCircle - 2, kCircle - 2);
    QColor track = colors.textSubtle;
    track.setAlphaF(0.25);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(track, 2));
    p.drawEllipse(circle);
    p.setPen(QPen(colors.textSubtle, 2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. Known
    // progress starts at twelve (90 * 16) and runs clockwise through its negative span: 0.25 gives
    // -1440, a quarter turn. Without a fraction a quarter arc is moved clockwise by m_spin.
    if (m_fraction)
        p.drawArc(circle, 90 * 16, -int(std::clamp(*m_fraction, 0.0, 1.0) * 360 * 16));
    else
        p.drawArc(circle, -m_spin * 16, 90 * 16);
    label.draw(p, QPointF(textLeft, kRowPad + (rowHeight - label.size().height()) / 2), textWidth, Qt::AlignLeft);

    const QRectF bar(kRowPad, kRowPad + rowHeight + 8, width() - 2 * kRowPad, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(colors.border);
    p.drawRoundedRect(bar, 2, 2);
    if (m_fraction) {
        p.setBrush(colors.textSubtle);
        p.drawRoundedRect(QRectF(bar.topLeft(), QSizeF(bar.width() * std::clamp(*m_fraction, 0.0, 1.0), bar.height())), 2,
                          2);
    }
}

// ---- the section --------------------------------------------------------------------------

AttachmentsSection::AttachmentsSection(toolkit::state::Container &container, QString kind, QString id,
                                       bool editable, QWidget *parent)
    : QWidget(parent), m_container(container), m_kind(std::move(kind)), m_id(std::move(id)),
      m_editable(editable)
{
    setObjectName(QStringLiteral("attachmentsSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    header->addWidget(new SectionTitle, 1, Qt::AlignVCenter);
    if (m_editable) {
        m_add = new controls::GlyphButton(0xE047, 20, QStringLiteral("Add attachment"), [this] {
            toolkit::async::runDetached(addAttachment(), QStringLiteral("AttachmentsSection.add"));
        });
        m_add->setObjectName(QStringLiteral("addAttachment"));
        m_add->setBox({0, 44, 6});
        m_add->setIconRole(&theme::AppColors::textMuted);
        header->addWidget(m_add, 0, Qt::AlignVCenter);
    }
    column->addLayout(header);
    column->addSpacing(8);
    // The upload row and the list are made once and then only shown or hidden; m_content between
    // them holds the skeleton or the message, made anew for each state.
    m_upload = new UploadRow;
    m_upload->hide();
    column->addWidget(m_upload);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(8);
    column->addLayout(m_content);
    m_list = new AttachmentList(m_container, m_kind, m_id, m_editable);
    m_list->hide();
    m_list->setAttachments({});
    column->addWidget(m_list);

    // Attached last because showList() uses m_list and m_content, which must exist by its first
    // call.
    m_watch = std::make_unique<toolkit::state::Watch>(m_container);
    m_watch->on(entityAttachmentsProvider(AttachmentOwner(m_kind, m_id)),
                [this](const toolkit::state::AsyncValue<QList<models::Attachment>> &value) { showList(value); });
}

AttachmentsSection::~AttachmentsSection()
{
    // With the watch gone no new value can reach showList(); ending the lifetime then makes a
    // waiting addAttachment() stop at its next guard check.
    m_watch.reset();
    m_lifetime.end();
}

void AttachmentsSection::clearContent()
{
    m_list->hide();
    // Deleting a widget takes its layout item along, so the loop below meets only what is still
    // left. The pointers are nulled because message() hands one out and the next call deletes both
    // again.
    delete m_skeleton;
    m_skeleton = nullptr;
    delete m_message;
    m_message = nullptr;
    while (QLayoutItem *item = m_content->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->hide();
        delete item;
    }
}

void AttachmentsSection::showList(const toolkit::state::AsyncValue<QList<models::Attachment>> &value)
{
    // While the list reloads, the one it had stays.
    if (value.isRefreshing())
        return;
    clearContent();
    const theme::AppColors colors = theme::appColorsOf(this);
    if (value.isLoading()) {
        m_shown = Shown::loading;
        auto *view = new loading::SkeletonView(attachmentsSkeleton);
        m_skeleton = new loading::DelayedSkeleton(view, QStringLiteral("attachments"));
        m_skeleton->setContentsMargins(0, 16, 0, 16);
        m_content->addWidget(m_skeleton);
        m_skeleton->show();
        return;
    }
    // An error that still carries a value falls through, so a failed reload goes on showing the
    // rows it had.
    if (value.hasError() && !value.hasValue()) {
        m_shown = Shown::failed;
        m_message = new theme::TextLabel(QStringLiteral("Failed to load attachments. Check your connection and try again."),
                                         smallStyle(colors.accent));
        m_message->setObjectName(QStringLiteral("attachmentsFailed"));
        m_message->setWordWrap(true);
        m_message->setContentsMargins(0, 8, 0, 8);
        m_content->addWidget(m_message);
        m_message->show();
        return;
    }
    const QList<models::Attachment> list = value.valueOrNull() ? *value.valueOrNull() : QList<models::Attachment>();
    if (list.isEmpty()) {
        // The state is empty even when the text is left out during an upload; that is how
        // updateUpload() knows to bring the text back when the upload ends.
        m_shown = Shown::empty;
        if (!isUploading()) {
            m_message = new theme::TextLabel(QStringLiteral("Add files, images, or links"), smallStyle(colors.textFaint));
            m_message->setObjectName(QStringLiteral("attachmentsEmpty"));
            m_message->setContentsMargins(0, 8, 0, 8);
            m_content->addWidget(m_message);
            m_message->show();
        }
        return;
    }
    m_shown = Shown::list;
    m_list->setAttachments(list);
    m_list->show();
}

const QList<AttachmentTile *> &AttachmentsSection::tiles() const
{
    return m_list->tiles();
}

void AttachmentsSection::updateUpload()
{
    if (m_add)
        m_add->setEnabled(!isUploading());
    m_upload->setVisible(isUploading());
    if (isUploading())
        m_upload->setUpload(*m_uploadingName, m_progress);
    if (m_shown == Shown::empty)
        showList(m_container.read(entityAttachmentsProvider(AttachmentOwner(m_kind, m_id))));
}

void AttachmentsSection::showUpload(const QString &name, std::optional<double> fraction)
{
    m_uploadingName = name;
    m_progress = fraction;
    updateUpload();
}

QCoro::Task<> AttachmentsSection::addAttachment()
{
    // One upload at a time, because the name and progress fields hold a single one. The disabled
    // button alone is not enough: this method is public, and the retry below calls it too.
    if (isUploading())
        co_return;
    const auto guard = m_lifetime.guard();
    interaction::haptics::tap();
    toolkit::state::Container &container = m_container;
    const QString kind = m_kind;
    const QString id = m_id;
    std::optional<QString> path;
    try {
        path = chooseFile(this, ChooseKind::anyFile);
    } catch (...) {
        feedback::showOperationError(container, std::current_exception());
        co_return;
    }
    if (!path)
        co_return;
    PickedFile file = PickedFile::fromPath(*path);
    // Shown before the file is read, so a read error takes the same way out as a failed upload and
    // the row is cleared below.
    showUpload(file.name, std::nullopt);
    try {
        UploadFile upload = readAttachmentFile(file);
        // Progress brings only a fraction, so the name stored by showUpload() is passed again. The
        // callback tests its own copy of the guard before it touches the section. The returned
        // attachment is dropped; rows are filled only from the provider's list.
        QCoro::Task<models::Attachment> uploading = container.notifier(attachmentProvider)
                                                        .upload(id, kind, std::move(upload),
                                                                [this, guard](std::optional<double> fraction) {
                                                                    if (guard)
                                                                        showUpload(*m_uploadingName, fraction);
                                                                });
        (void)co_await std::move(uploading);
        if (guard)
            feedback::showToast(container, QStringLiteral("Attachment uploaded"));
    } catch (...) {
        // The retry starts again from the chooser, not with the same file. It relies on the fields
        // being reset below; otherwise the isUploading() check would end it at once.
        if (guard)
            feedback::showOperationError(container, std::current_exception(), [this, guard] {
                if (guard)
                    toolkit::async::runDetached(addAttachment(), QStringLiteral("AttachmentsSection.add"));
            });
    }
    if (!guard)
        co_return;
    // Cleared before updateUpload(), which reads them: the button is enabled again, the row hides
    // and, for an empty list, its text returns.
    m_uploadingName.reset();
    m_progress.reset();
    updateUpload();
}

} // namespace attachments
