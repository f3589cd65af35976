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
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace secondary_windows {

namespace {

constexpr char32_t kScratchGlyph = 0xF3E8;
constexpr char32_t kCloseGlyph = 0xE16A;
constexpr char32_t kPopOutGlyph = 0xE89E;

// An icon-and-text or icon-only control of the card's header.
class HeaderButton final : public interaction::Pressable {
public:
    HeaderButton(char32_t glyph, const QString &text, const QString &label, QWidget *parent)
        : Pressable(nullptr, parent), m_glyph(glyph), m_text(text)
    {
        setLabel(label);
        setTooltipText(label);
        setCornerRadius(8);
        setMinimumTarget(32);
    }

    QSize sizeHint() const override
    {
        const int textWidth = m_text.isEmpty()
                                  ? 0
                                  : QFontMetrics(theme::TextStyle{13, 600}.font()).horizontalAdvance(m_text) + 6;
        return {18 + 14 + textWidth, 32};
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        Pressable::paintEvent(event);
        QPainter p(this);
        const theme::AppColors colors = theme::appColorsOf(this);
        const QPixmap glyph = icons::pixmap(m_glyph, 18, colors.textMuted, devicePixelRatioF());
        p.drawPixmap(7, (height() - 18) / 2, glyph);
        if (!m_text.isEmpty()) {
            p.setFont(theme::TextStyle{13, 600}.font());
            p.setPen(colors.textSecondary);
            p.drawText(QRect(7 + 18 + 6, 0, width() - 31, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
        }
    }

private:
    char32_t m_glyph;
    QString m_text;
};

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
    column->setContentsMargins(16, 10, 8, 16);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(4);
    auto *icon = new QLabel(this);
    icon->setFixedSize(18, 18);
    icon->setPixmap(icons::pixmap(kScratchGlyph, 18, theme::appColorsOf(this).accent));
    header->addWidget(icon);
    header->addSpacing(6);
    auto *title = new theme::TextLabel(QStringLiteral("Scratch Pad"), theme::TextStyle{15, 700, 0, 1.25}, this);
    structure::followAppColor(title, &theme::AppColors::text);
    header->addWidget(title, 1);

    toolkit::state::Container *state = &container;
    auto *popOut = new HeaderButton(kPopOutGlyph, QStringLiteral("Pop out"), QStringLiteral("Pop out"), this);
    popOut->setObjectName(QStringLiteral("scratchPadPopOut"));
    popOut->setOnTap([state] {
        const std::shared_ptr<const platform::MultiWindow> windows = state->read(windowSetProvider);
        if (!windows)
            return;
        toolkit::async::runDetached(
            [](std::shared_ptr<const platform::MultiWindow> set) -> QCoro::Task<> {
                auto opening = ScratchPadWindow::openOrFocus(std::move(set));
                (void)co_await std::move(opening);
            }(windows),
            QStringLiteral("[SEC] scratch pad pop-out"));
        hideScratchPad(*state);
    });
    popOut->setVisible(static_cast<bool>(container.read(windowSetProvider)));
    header->addWidget(popOut);
    m_popOut = popOut;

    auto *close = new HeaderButton(kCloseGlyph, QString(), QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("scratchPadClose"));
    close->setOnTap([state] { hideScratchPad(*state); });
    header->addWidget(close);
    m_close = close;
    column->addLayout(header);
    column->addStretch(1);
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
