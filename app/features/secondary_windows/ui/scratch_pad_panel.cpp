#include "app/features/secondary_windows/ui/scratch_pad_panel.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/secondary_windows/state/scratch_pad_window.h"
#include "app/features/secondary_windows/state/secondary_windows.h"
#include "app/features/secondary_windows/ui/scratch_pad_body.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace secondary_windows {

namespace {

constexpr char32_t kScratchGlyph = 0xF3E8;

void hideScratchPad(toolkit::state::Container &container)
{
    container.notifier(desktop::scratchPadVisibilityProvider).set(false);
}

} // namespace

ScratchPadPanel::ScratchPadPanel(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scratchPadPanel"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(0);

    // The title row: the pad's icon, 10 px, "Scratch Pad" in bold filling the row.
    auto *title = new QWidget;
    title->setObjectName(QStringLiteral("scratchPadTitleRow"));
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *icon = new QLabel(title);
    icon->setFixedSize(20, 20);
    icon->setPixmap(icons::pixmap(kScratchGlyph, 20, theme::appColorsOf(this).accent));
    row->addWidget(icon);
    auto *name = new theme::TextLabel(QStringLiteral("Scratch Pad"), theme::TextStyle{15, 700, 0, 1.25}, title);
    structure::followAppColor(name, &theme::AppColors::text);
    row->addWidget(name, 1);

    toolkit::state::Container *state = &container;
    ScratchPadBody::Inputs inputs;
    inputs.title = title;
    inputs.onClose = [state]() -> QCoro::Task<> {
        hideScratchPad(*state);
        co_return;
    };
    if (container.read(windowSetProvider))
        inputs.onPopOut = [state] {
            const std::shared_ptr<const platform::MultiWindow> windows = state->read(windowSetProvider);
            if (!windows)
                return;
            // The panel closes only when a window came up to hold the pad; hiding it lets its body
            // go, which saves what it holds first. The state container outlives every window.
            toolkit::async::runDetached(
                [](std::shared_ptr<const platform::MultiWindow> set, toolkit::state::Container *state) -> QCoro::Task<> {
                    auto opening = ScratchPadWindow::openOrFocus(std::move(set));
                    if ((co_await std::move(opening)).has_value())
                        hideScratchPad(*state);
                }(windows, state),
                QStringLiteral("[SEC] scratch pad pop-out"));
        };
    m_body = new ScratchPadBody(container, std::move(inputs), this);
    column->addWidget(m_body, 1);
    m_popOut = m_body->findChild<QWidget *>(QStringLiteral("scratchPadPopOut"));
    m_close = m_body->findChild<QWidget *>(QStringLiteral("scratchPadClose"));
}

QRect ScratchPadPanel::placement(QSize host, int bottomInset)
{
    const int width = qMin(kWidth, host.width() - 2 * kMargin);
    const int height = qMin(kHeight, host.height() - bottomInset - 2 * kMargin);
    return {host.width() - kMargin - width, host.height() - bottomInset - kMargin - height,
            qMax(0, width), qMax(0, height)};
}

void ScratchPadPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    p.setPen(QPen(colors.borderStrong, 1));
    p.setBrush(colors.surfaceRaised);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

} // namespace secondary_windows
