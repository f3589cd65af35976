/*
 * Builds the widget tree that lists one note's attachments and shows it in an adaptive overlay
 * surface. Showing runs through a builder lambda: it creates the draggable frame and fills it with
 * the tree from the content function, which can also be used on its own. The note id is copied
 * into the coroutine and the lambda, while the container is only referenced and must still exist
 * when the surface builds its content.
 */
#include "app/features/attachments/ui/attachments_sheet.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/fraction_sheet_frame.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/attachments/ui/attachments_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

namespace attachments {

QWidget *noteAttachmentsSheet(toolkit::state::Container &container, const QString &noteId, QWidget *parent)
{
    auto *sheet = new QWidget(parent);
    sheet->setObjectName(QStringLiteral("noteAttachmentsSheet"));
    const theme::AppColors colors = theme::appColorsOf(sheet);
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 8, 20, 8);
    header->setSpacing(8);
    auto *icon = new QLabel;
    // The icon is rendered once, with the colours and pixel ratio the sheet has at this moment.
    icon->setPixmap(icons::namedPixmap(QStringLiteral("attach_file"), 20, colors.textMuted, sheet->devicePixelRatioF()));
    header->addWidget(icon);
    header->addWidget(new theme::TextLabel(QStringLiteral("Attachments"), theme::TextStyle{16, 600, 0, 1.4, colors.text}), 1);
    column->addLayout(header);
    column->addWidget(new structure::HairlineDivider);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The inner widget follows the viewport's width; without this it would keep its own size hint.
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget;
    auto *padded = new QVBoxLayout(inner);
    padded->setContentsMargins(16, 16, 16, 16);
    padded->addWidget(new AttachmentsSection(container, QStringLiteral("note"), noteId, true));
    // The stretch takes the spare height, so a short list stays at the top.
    padded->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
    return sheet;
}

QCoro::Task<> showNoteAttachments(QWidget *context, toolkit::state::Container &container, QString noteId)
{
    // A pointer, so the lambda captures the container's address and not a copy.
    toolkit::state::Container *held = &container;
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showAdaptiveSurface(
        context,
        [held, noteId](overlay::Surface &surface) -> QWidget * {
            auto *frame = new overlay::FractionSheetFrame(nullptr, 0.50, 0.30, 0.90, &surface);
            frame->setContent(noteAttachmentsSheet(*held, noteId, frame));
            return frame;
        },
        overlay::SurfaceIntent::read);
    // The task is a named local of this frame and is moved into the await; the surface's result is
    // dropped.
    co_await std::move(showing);
}

} // namespace attachments
