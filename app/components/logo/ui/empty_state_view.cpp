/*
 * Builds a centred column of mark, title, optional subtitle and optional action, and hands the
 * whole block to an EmptyStateEntrance that brings it in. Sizes and fonts are settled in the
 * constructor. The label colours are looked up again when the view is shown and when its palette
 * or style changes, while the mark looks up its own at each paint.
 */
#include "app/components/logo/ui/empty_state_view.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/logo/ui/empty_state_entrance.h"
#include "app/components/logo/ui/logo_artwork.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace logo {

namespace {

constexpr int kAround = 32;
constexpr int kLogoSize = 88;
constexpr int kBelowIcon = 24;
constexpr int kBelowTitle = 8;
constexpr int kAboveAction = 24;

// The logo or the icon, drawn in the colours in force when it paints.
class EmptyStateMark final : public QWidget {
public:
    EmptyStateMark(std::optional<char32_t> icon, std::optional<QColor> color, int iconSize, QWidget *parent)
        : QWidget(parent), m_icon(icon), m_color(std::move(color))
    {
        // The icon size counts only with an icon: the default 48 gives a 48-pixel square, while
        // without an icon the side is 88 whatever iconSize says.
        const int side = icon ? iconSize : kLogoSize;
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_icon) {
            // A colour given in the options stays the same in every theme; the faint fallback is
            // resolved at each paint and so follows the theme.
            p.drawPixmap(0, 0, icons::pixmap(*m_icon, width(), m_color.value_or(colors.textFaint), devicePixelRatioF()));
            return;
        }
        // Decoded at this size and pixel ratio, not scaled down from a larger one.
        p.drawPixmap(0, 0, restingLogoImage(kLogoSize, devicePixelRatioF(), {colors.brand, colors.green}));
    }

private:
    std::optional<char32_t> m_icon;
    std::optional<QColor> m_color;
};

} // namespace

EmptyStateView::EmptyStateView(EmptyStateOptions options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("emptyState"));
    // Has no parent yet; it is filled first and passed to the entrance further down.
    m_block = new QWidget;
    auto *column = new QVBoxLayout(m_block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new EmptyStateMark(m_options.icon, m_options.iconColor, m_options.iconSize, m_block), 0,
                      Qt::AlignHCenter);
    column->addSpacing(kBelowIcon);

    // The text roles are read once, here. A later theme change alters only the colours, since
    // applyColors() keeps the rest of each label's style.
    const theme::Tokens &tokens = theme::tokensOf(parent ? parent : this);
    theme::TextStyle titleRole = tokens.text.emptyStateTitle;
    titleRole.size = 22;
    titleRole.weight = 500;
    m_title = new theme::TextLabel(m_options.title, titleRole, m_block);
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setWordWrap(true);
    column->addWidget(m_title);

    // The gap is added together with the subtitle, so leaving it out leaves no hole. m_subtitle
    // then stays null, which applyColors() checks for.
    if (m_options.subtitle) {
        column->addSpacing(kBelowTitle);
        theme::TextStyle bodyRole = tokens.text.emptyStateBody;
        bodyRole.size = 14;
        m_subtitle = new theme::TextLabel(*m_options.subtitle, bodyRole, m_block);
        m_subtitle->setAlignment(Qt::AlignHCenter);
        m_subtitle->setWordWrap(true);
        column->addWidget(m_subtitle);
    }
    if (m_options.action) {
        column->addSpacing(kAboveAction);
        m_action = m_options.action;
        // Adding it to the layout makes the block its parent, so the action is destroyed with the
        // block and the caller must not delete it separately.
        column->addWidget(m_action, 0, Qt::AlignHCenter);
    }

    m_entrance = new EmptyStateEntrance(m_block, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(kAround, kAround, kAround, kAround);
    // Equal stretches above and below share the spare height and keep the block in the middle; the
    // alignment flag does the same across the width.
    outer->addStretch(1);
    outer->addWidget(m_entrance, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    applyColors();
}

EmptyStateView::~EmptyStateView() = default;

void EmptyStateView::applyColors()
{
    // The text colours follow the theme of the place the view ends up in.
    const theme::AppColors colors = theme::appColorsOf(this);
    m_title->setStyle(m_title->style().withColor(colors.text));
    if (m_subtitle)
        m_subtitle->setStyle(m_subtitle->style().withColor(colors.textMuted));
}

void EmptyStateView::showEvent(QShowEvent *event)
{
    // Repeats the colouring done in the constructor, because the view may have been moved under
    // another parent since then.
    applyColors();
    QWidget::showEvent(event);
}

void EmptyStateView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyColors();
    QWidget::changeEvent(event);
}

} // namespace logo
