/*
 * Builds the whole page once in the constructor and afterwards only refreshes it. m_habit is the
 * page's own copy: setHabit replaces it and hands the new values to the header, panel, stats,
 * strip, history and check-ins, which keep their widgets. The week strip is the exception, as
 * syncStrip creates or deletes it to match the habit's kind. Reminders and the connections footer
 * receive just the id at construction, so setHabit is meant for newer values of the same habit,
 * not for a different one. Edit and More read m_habit when clicked and so act on the latest copy.
 */
#include "app/features/habits/ui/habit_detail_page.h"

#include "app/features/graph/graph_module.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/lifecycle/ui/page_scroll_stack.h"
#include "app/components/pickers/state/icon_catalogue.h"
#include "app/components/structure/ui/item_connections_footer.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/habits/state/habit_progress.h"
#include "app/features/habits/state/habit_rules.h"
#include "app/features/habits/ui/habit_actions_menu.h"
#include "app/features/habits/ui/habit_checkins.h"
#include "app/features/habits/ui/habit_editor.h"
#include "app/features/habits/ui/habit_reminders_section.h"
#include "app/features/habits/ui/habit_route_page.h"
#include "app/features/habits/ui/habit_stats.h"
#include "app/features/habits/ui/habit_week_strip.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace habits {

namespace ts = toolkit::state;

namespace {

// The habit's colour at 14 % with its glyph in the text colour.
class HabitTile final : public QWidget {
public:
    explicit HabitTile(QWidget *parent) : QWidget(parent) { setFixedSize(44, 44); }
    // Looks up colour and icon here, so that painting uses the stored results; update() then
    // queues the repaint.
    void setHabit(const Habit &habit)
    {
        m_color = displayColor(habit);
        m_icon = pickers::iconEntryForStoredValue(habit.icon);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The alpha goes on a copy, so m_color itself stays as the habit gave it.
        QColor fill = m_color;
        fill.setAlphaF(0.14);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(path, fill);
        // Read at each paint instead of being stored, so a repaint picks up the theme's current
        // text colour.
        const QColor ink = theme::appColorsOf(this).text;
        const qreal dpr = devicePixelRatioF();
        const int side = 24;
        // The fallback glyph, replaced below when the habit has a catalogue entry. An entry with a
        // non-zero code point is drawn from that, any other by its icon name.
        QPixmap glyph = icons::namedPixmap(QStringLiteral("check_circle"), side, ink, dpr);
        if (m_icon)
            glyph = m_icon->codePoint ? icons::pixmap(m_icon->codePoint, side, ink, dpr)
                                      : icons::namedPixmap(m_icon->iconName, side, ink, dpr);
        // Centres the glyph: (44 - 24) / 2 leaves 10 px on each side.
        painter.drawPixmap((width() - side) / 2, (height() - side) / 2, glyph);
    }

private:
    QColor m_color;
    // Empty when no catalogue entry was found for the habit's stored icon.
    std::optional<pickers::IconCatalogueEntry> m_icon;
};

// Makes a 40 px icon button. The short label is set as the button's text but isn't drawn in
// icon-only style; the long label serves as tooltip and accessible name. Icon colour and pixel
// ratio come from the parent at creation.
QToolButton *headerButton(const QString &icon, const QString &label, const QString &shortLabel, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(icons::namedPixmap(icon, 20, theme::appColorsOf(parent).textMuted, parent->devicePixelRatioF())));
    button->setIconSize(QSize(20, 20));
    button->setText(shortLabel);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAccessibleName(label);
    button->setToolTip(label);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 40);
    return button;
}

structure::SectionHeader *heading(const QString &title, QWidget *parent)
{
    structure::SectionHeader::Inputs inputs;
    inputs.title = title;
    return new structure::SectionHeader(inputs, {}, parent);
}

} // namespace

// The habit parameter is moved into m_habit, so the body must read m_habit from here on.
HabitDetailPage::HabitDetailPage(ts::Container &container, Habit habit, QWidget *parent)
    : QWidget(parent), m_container(container), m_habit(std::move(habit))
{
    setObjectName(QStringLiteral("habitDetailPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *tile = new HabitTile(this);
    tile->setHabit(m_habit);
    m_tile = tile;
    auto *actions = new QWidget(this);
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(4);
    m_edit = headerButton(QStringLiteral("edit"), QStringLiteral("Edit habit"), QStringLiteral("Edit"), actions);
    m_edit->setObjectName(QStringLiteral("habitEdit"));
    m_more = headerButton(QStringLiteral("more_horiz"), QStringLiteral("More habit actions"), QStringLiteral("More"), actions);
    m_more->setObjectName(QStringLiteral("habitMore"));
    actionRow->addWidget(m_edit);
    actionRow->addWidget(m_more);
    // Passes m_habit as it is at the click, so an edit started after setHabit opens with the new
    // values.
    connect(m_edit, &QToolButton::clicked, this, [this] { showHabitEditorDetached(m_container, this, m_habit); });
    connect(m_more, &QToolButton::clicked, this, [this] {
        // The menu runs detached and may outlive the page. The connection's context covers just
        // the click, so the callback checks this pointer before it closes the page.
        const QPointer<HabitDetailPage> page(this);
        toolkit::async::runDetached(openHabitMenu(m_container, m_more, m_habit,
                                                  [page] {
                                                      if (page)
                                                          page->close();
                                                  }),
                                    QStringLiteral("[HabitDetail] menu"));
    });
    structure::PageHeader::Inputs header;
    header.title = m_habit.title;
    header.subtitle = habitScheduleText(m_habit);
    header.leading = tile;
    header.trailing = actions;
    header.back = structure::PageHeader::BackConfig{QStringLiteral("/habits"), false};
    m_header = new structure::PageHeader(m_container, header, this);
    outer->addWidget(m_header);

    m_scroll = new lifecycle::PageScrollHost(m_container, this, this);
    m_scroll->setObjectName(QStringLiteral("habitDetailScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll, 1);
    // Made without a parent; setWidget at the end hands it to the scroll area, which then owns it.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("habitDetailBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(0);

    m_panel = new HabitCheckinPanel(m_container, m_habit, body);
    column->addWidget(m_panel);
    column->addSpacing(20);
    m_stats = new HabitStreakStats(m_container, m_habit, body);
    column->addWidget(m_stats);
    column->addSpacing(20);
    column->addWidget(heading(QStringLiteral("Activity"), body));
    column->addSpacing(12);
    // The strip and its gap, there unless the habit is a quit habit.
    m_stripSlot = new QWidget(body);
    auto *slot = new QVBoxLayout(m_stripSlot);
    // The 16 px gap is the slot's own margin, so hiding the slot in syncStrip removes the gap
    // along with the strip.
    slot->setContentsMargins(0, 0, 0, 16);
    column->addWidget(m_stripSlot);
    // Has to come after the slot has its layout, because syncStrip adds the strip to it.
    syncStrip();
    m_history = new HabitHistorySection(m_container, m_habit, body);
    column->addWidget(m_history);
    column->addSpacing(20);
    column->addWidget(heading(QStringLiteral("Reminders"), body));
    column->addSpacing(12);
    m_reminders = new HabitRemindersSection(m_container, m_habit.id, {}, body);
    column->addWidget(m_reminders);
    column->addSpacing(20);
    m_checkins = new HabitCheckinsList(m_container, m_habit, body);
    column->addWidget(m_checkins);
    // A short page keeps its footer at the bottom.
    column->addStretch(1);
    m_footer = new structure::ItemConnectionsFooter(QStringLiteral("habit"), m_habit.id, body);
    m_footer->setPanel(graph::makeConnectionsCard(m_container, QStringLiteral("habit"), m_habit.id));
    column->addWidget(m_footer);
    m_scroll->setWidget(body);
}

HabitDetailPage::~HabitDetailPage()
{
    // Ended in the destructor's body, while the members and child widgets still exist.
    m_lifetime.end();
}

void HabitDetailPage::setHabit(const Habit &habit)
{
    m_habit = habit;
    fillHeader();
    m_panel->setHabit(habit);
    m_stats->setHabit(habit);
    syncStrip();
    m_history->setHabit(habit);
    m_checkins->setHabit(habit);
}

void HabitDetailPage::syncStrip()
{
    // An edit may turn the habit into a quit habit or back.
    if (isQuit(m_habit)) {
        // Deleting null is harmless, so a habit that stays a quit habit passes through here
        // unchanged. Clearing the pointer makes weekStrip() return null and lets a later change
        // back build a new strip in the same slot.
        delete m_strip;
        m_strip = nullptr;
    } else if (m_strip) {
        m_strip->setHabit(m_habit);
    } else {
        m_strip = new HabitWeekStripPanel(m_container, m_habit, m_stripSlot);
        m_stripSlot->layout()->addWidget(m_strip);
    }
    m_stripSlot->setVisible(m_strip != nullptr);
}

// Fills a fresh Inputs with the fields the constructor set, so a field added in one place belongs
// in the other too. The tile and the action buttons are the existing widgets, not new ones.
void HabitDetailPage::fillHeader()
{
    static_cast<HabitTile *>(m_tile)->setHabit(m_habit);
    structure::PageHeader::Inputs header;
    header.title = m_habit.title;
    header.subtitle = habitScheduleText(m_habit);
    header.back = structure::PageHeader::BackConfig{QStringLiteral("/habits"), false};
    header.leading = m_tile;
    // The actions row isn't kept in a member; it is found as the parent of the More button, which
    // must therefore stay its direct child.
    header.trailing = m_more->parentWidget();
    m_header->setInputs(header);
}

void HabitDetailPage::close()
{
    toolkit::router::popOrGo(this, QStringLiteral("/habits"));
}

} // namespace habits
