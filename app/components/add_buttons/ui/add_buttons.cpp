#include "app/components/add_buttons/ui/add_buttons.h"

#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/theme/ui/app_colors.h"
#include "toolkit/async/detached.h"

#include <QPainter>
#include <QPointer>

namespace add_buttons {
namespace {

// The composer outlives a press; the button may go first, so only the pointer travels.
std::function<void()> opener(toolkit::state::Container &state, QWidget *context, ComposerPreset preset)
{
    return [&state, guard = QPointer<QWidget>(context), preset = std::move(preset)] {
        if (!guard)
            return;
        toolkit::async::runDetached(showComposer(guard.data(), state, preset), QStringLiteral("[Composer]"));
    };
}

} // namespace

AddTaskButton::AddTaskButton(toolkit::state::Container &state, std::optional<QDate> date,
                             std::optional<QString> projectId, std::optional<QString> sectionId,
                             QWidget *parent)
    : AddRow(QStringLiteral("Add task"), {}, parent)
{
    setAction(opener(state, this, addTaskPreset(date, std::move(projectId), std::move(sectionId))));
}

AddNoteButton::AddNoteButton(toolkit::state::Container &state, std::optional<QString> projectId,
                             QWidget *parent)
    : AddRow(QStringLiteral("Add note"), {}, parent)
{
    setAction(opener(state, this, addNotePreset(std::move(projectId))));
}

AddItemIconButton::AddItemIconButton(toolkit::state::Container &state, std::optional<QString> projectId,
                                     std::optional<QString> areaId, std::optional<QDate> date,
                                     QWidget *parent)
    : Pressable(nullptr, parent)
{
    const QString tip = QStringLiteral("Add item (Q)");
    setLabel(tip);
    setTooltipText(tip);
    setCornerRadius(kTapArea / 2.0);
    setMinimumTarget(kTapArea);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap([tap = opener(state, this, addItemPreset(std::move(projectId), std::move(areaId), date))] {
        interaction::haptics::tap();
        tap();
    });
}

QSize AddItemIconButton::sizeHint() const
{
    const int side = std::max(kTapArea, kIconSize + 2 * kPadding);
    return {side, side};
}

void AddItemIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    const QPixmap glyph =
        icons::pixmap(kAddGlyph, kIconSize, theme::appColorsOf(this).textMuted, devicePixelRatioF());
    painter.drawPixmap(QRectF((width() - kIconSize) / 2.0, (height() - kIconSize) / 2.0, kIconSize, kIconSize),
                       glyph, QRectF(glyph.rect()));
}

} // namespace add_buttons
