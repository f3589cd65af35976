/*
 * Builds the header's search and menu buttons and connects them to whatever handlers
 * headerActionsProvider holds. The buttons keep no handler themselves: each tap reads the
 * provider, so actions set or cleared after the header was built take effect without rebuilding
 * it. HeaderIconButton supplies the shared look and draws its glyph over Pressable's own painting.
 */
#include "app/components/structure/ui/compact_header_actions.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"

#include "toolkit/state/container.h"

#include <QHBoxLayout>
#include <QPainter>

namespace structure {

namespace {

constexpr int kHeaderButtonSide = 44;
constexpr int kHeaderButtonGlyph = 22;

} // namespace

const toolkit::state::NotifierUnit<HeaderActionsNotifier> headerActionsProvider(
    QStringLiteral("headerActionsProvider"), toolkit::state::Life::Kept);

HeaderIconButton::HeaderIconButton(const QString &icon, const QString &label, AppColorField color,
                                   std::function<void()> action, QWidget *parent)
    : Pressable(nullptr, parent), m_icon(icon), m_color(color)
{
    setLabel(label);
    setTooltipText(label);
    // Half the side, 22 of 44, makes the background a circle.
    setCornerRadius(kHeaderButtonSide / 2.0);
    setMinimumTarget(kHeaderButtonSide);
    setFixedSize(kHeaderButtonSide, kHeaderButtonSide);
    setOnTap(std::move(action));
}

void HeaderIconButton::paintEvent(QPaintEvent *event)
{
    Pressable::paintEvent(event);
    QPainter p(this);
    // The palette field is resolved at each paint, so the button stores which colour it uses and
    // not the colour itself.
    const QPixmap glyph = icons::namedPixmap(m_icon, kHeaderButtonGlyph, theme::appColorsOf(this).*m_color, devicePixelRatioF());
    p.drawPixmap(QPointF((width() - kHeaderButtonGlyph) / 2.0, (height() - kHeaderButtonGlyph) / 2.0), glyph);
}

CompactHeaderActions::CompactHeaderActions(toolkit::state::Container &container, bool showSearch, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("compactHeaderActions"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The tap handlers capture this pointer, so the container has to outlive the buttons.
    toolkit::state::Container *state = &container;
    if (showSearch) {
        m_search = new HeaderIconButton(QStringLiteral("search"), QStringLiteral("Search"), &theme::AppColors::textMuted,
                                        [this, state] {
                                            // The local shared pointer keeps the actions alive
                                            // during the call, even if the handler clears or
                                            // replaces the published ones. Both the pointer and
                                            // the function inside it may be empty, and then the
                                            // tap does nothing.
                                            if (const auto actions = state->read(headerActionsProvider);
                                                actions && actions->openSearch)
                                                actions->openSearch(this);
                                        },
                                        this);
        row->addWidget(m_search);
    }
    // The menu button is there with or without search and comes last in the row.
    m_menu = new HeaderIconButton(QStringLiteral("menu"), QStringLiteral("Menu"), &theme::AppColors::text,
                                  [state] {
                                      if (const auto actions = state->read(headerActionsProvider);
                                          actions && actions->openMenu)
                                          actions->openMenu();
                                  },
                                  this);
    row->addWidget(m_menu);
}

} // namespace structure
