/*
 * Builds the settings page that lists the bar's slots and the destinations still available, and
 * edits the stored bar through bottomBarConfigProvider. Adding, removing, reordering and resetting
 * each start a detached change on its notifier and touch no row themselves. The watch on the same
 * provider then passes the new order to rebuild, which throws away both lists and creates them
 * again. Rows are therefore short-lived: their index, colours and enabled state are fixed when
 * they are made, and code that needs rows asks the layouts for the current ones.
 */
#include "app/features/navigation/ui/bottom_bar_settings_page.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/dragdrop/ui/drag_handle.h"
#include "app/components/dragdrop/ui/row_drop_slots.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/delayed_tooltip.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/settings/ui/settings_group_card.h"
#include "app/components/settings/ui/settings_group_header.h"
#include "app/components/settings/ui/settings_reset_card.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/structure/ui/tinted_icon_tile.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/navigation/state/bottom_bar_config.h"
#include "app/features/navigation/state/nav_destinations.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace navigation {

namespace {

constexpr char32_t kRemoveSlotGlyph = 0xE518; // remove_circle_outline
constexpr char32_t kAddSlotGlyph = 0xE050;    // add_circle_outline
const QString kReorderTabTip = QStringLiteral("Reorder this tab");
const QString kRemoveFromBarTip = QStringLiteral("Remove from bar");
const QString kAtLeastTwoTip = QStringLiteral("At least 2 slots required");

// Takes an AppColors field, not a colour, and hands it to followAppColor. The text is held to a
// single line.
theme::TextLabel *destinationLabelOf(const QString &text, const theme::TextStyle &style, structure::AppColorField color,
                        QWidget *parent)
{
    auto *shown = new theme::TextLabel(text, style, parent);
    shown->setWordWrap(false);
    shown->setMaxLines(1);
    structure::followAppColor(shown, color);
    return shown;
}

// The destination's icon tile, label and description, the label faded when it cannot be chosen.
void addDestinationTexts(QHBoxLayout *line, NavDestinationId destination, bool faded, QWidget *row)
{
    // `faded` changes colours only; whether the row can be used is decided by the caller.
    const DestinationLook &look = lookOf(destination);
    const theme::AppColors colors = theme::appColorsOf(row);
    line->addWidget(new structure::TintedIconTile(look.outlineIcon, faded ? colors.textFaint : colors.accent, row), 0,
                    Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    // Together in the middle of a row that a touch-sized handle makes taller.
    texts->addStretch(1);
    theme::TextLabel *title = destinationLabelOf(look.label, theme::TextStyle{14, 600, 0, 1.3, {}},
                                    faded ? &theme::AppColors::textFaint : &theme::AppColors::text, row);
    title->setObjectName(QStringLiteral("rowTitle"));
    texts->addWidget(title);
    texts->addWidget(destinationLabelOf(look.description, theme::TextStyle{12, 400, 0, 1.3, {}},
                           faded ? &theme::AppColors::textFaint : &theme::AppColors::textMuted, row));
    texts->addStretch(1);
    line->addLayout(texts, 1);
}

// A row on a card of its own, as the customisation pages draw their items.
class SlotCardRow : public QWidget {
public:
    explicit SlotCardRow(QWidget *parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The row lists have no spacing, so this 2 px inset at top and bottom is what leaves a 4
        // px gap between cards. The rows themselves touch, and a drop point between two cards
        // still falls on a row.
        settings::paintSettingsCard(painter, this, QRectF(rect()).adjusted(0, 2, 0, -2));
    }
};

// The add icon at the end of an available row; the row is what takes the tap.
class AddMark final : public QWidget {
public:
    AddMark(bool faded, QWidget *parent) : QWidget(parent), m_faded(faded) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        // The temporary painter lives until the end of this statement, which is long enough for
        // the one draw call.
        QPainter(this).drawPixmap(0, 0, icons::pixmap(kAddSlotGlyph, 20, m_faded ? colors.textFaint : colors.accent,
                                                      devicePixelRatioF()));
    }

private:
    bool m_faded;
};

// An available destination: the whole row adds it while the bar has room.
class AvailableDestinationRow final : public interaction::Pressable {
public:
    // `full` both fades the row and disables it. It is not updated later: when the bar gains or
    // loses room, rebuild creates new rows.
    AvailableDestinationRow(NavDestinationId destination, bool full, std::function<void()> add, QWidget *parent = nullptr)
        : Pressable(nullptr, parent)
    {
        setObjectName(QStringLiteral("available-") + models::enumNameText(destination));
        setLabel(lookOf(destination).label);
        setCornerRadius(12);
        auto *content = new QWidget;
        // Presses pass through the content to the row, which makes its whole surface the button.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *line = new QHBoxLayout(content);
        line->setContentsMargins(14, 10, 14, 10);
        line->setSpacing(12);
        addDestinationTexts(line, destination, full, content);
        line->addWidget(new AddMark(full, content), 0, Qt::AlignVCenter);
        setChild(content);
        setEnabled(!full);
        setOnTap(std::move(add));
    }

protected:
    void paintBackground(QPainter &painter) override
    {
        // The hover state is passed on only while enabled, so a row that cannot be added does not
        // react to the pointer.
        settings::paintSettingsCard(painter, this, QRectF(rect()).adjusted(0, 2, 0, -2), isEnabled() && isHovered());
    }
};

} // namespace

BottomBarSettingsPage::BottomBarSettingsPage(toolkit::state::Container &container, QWidget *parent)
    : SettingsSubPage(container, QStringLiteral("bottomBarSettingsPage"), QStringLiteral("Customize bottom bar"),
                      kBottomBarPageIntroduction, parent),
      m_container(container), m_watch(container)
{
    m_count = new theme::TextLabel(QString(), theme::TextStyle{13, 700, 0, 1.3, {}});
    m_count->setObjectName(QStringLiteral("bottomBarCount"));
    m_count->setWordWrap(false);
    structure::followAppColor(m_count, &theme::AppColors::text);
    column()->addWidget(new settings::SettingsGroupHeader(QStringLiteral("inTheBarHeader"), QStringLiteral("IN THE BAR"),
                                                          QString(), m_count));
    m_slotList = new QWidget;
    m_slotList->setObjectName(QStringLiteral("bottomBarSlots"));
    m_slotRows = new QVBoxLayout(m_slotList);
    m_slotRows->setContentsMargins(0, 0, 0, 0);
    m_slotRows->setSpacing(0);
    column()->addWidget(m_slotList);
    // Four callbacks in this order: the row under a point, a row's rectangle, the change a drop at
    // a position would make, and carrying that change out.
    m_drops = new dragdrop::RowDropSlots(
        m_slotList,
        {[this](QPoint at) {
             // Looked up at each call, because rebuild replaces the rows and a stored list would
             // point at deleted widgets.
             const QList<QWidget *> rows = slotRows();
             for (int i = 0; i < rows.size(); ++i)
                 if (rows.at(i)->geometry().contains(at))
                     return i;
             return -1;
         },
         [this](int row) {
             const QList<QWidget *> rows = slotRows();
             // A row out of range gives an empty rectangle.
             return row >= 0 && row < rows.size() ? rows.at(row)->geometry() : QRect();
         }},
        [](const dragdrop::Payload &payload, qsizetype position, const QStringList &) -> std::optional<dragdrop::Change> {
            // Positions count the gaps between rows. A slot dragged from index 1 lies between gaps
            // 1 and 2, so both are refused, while 0 and 3 would move it.
            const auto *drag = std::any_cast<BottomBarSlotDrag>(&payload);
            // Next to itself a slot stays where it is: no line.
            if (!drag || position == drag->from || position == drag->from + 1)
                return std::nullopt;
            // The cast to int matters: any_cast asks for the exact type, so a stored qsizetype
            // would come back as null in the callback below and the drop would do nothing.
            return dragdrop::Change(int(position));
        },
        [this](const dragdrop::Payload &payload, const dragdrop::Change &change) {
            const auto *drag = std::any_cast<BottomBarSlotDrag>(&payload);
            const auto *position = std::any_cast<int>(&change);
            if (drag && position)
                dropSlot(*drag, *position);
        });

    m_availableHeader = new settings::SettingsGroupHeader(QStringLiteral("availableHeader"), QStringLiteral("AVAILABLE"));
    column()->addWidget(m_availableHeader);
    auto *available = new QWidget;
    available->setObjectName(QStringLiteral("bottomBarAvailable"));
    m_availableRows = new QVBoxLayout(available);
    m_availableRows->setContentsMargins(0, 0, 0, 0);
    m_availableRows->setSpacing(0);
    column()->addWidget(available);
    column()->addSpacing(24);
    // The reset needs only the container, so the callback captures that and does not depend on the
    // page.
    toolkit::state::Container *state = &container;
    column()->addWidget(new settings::SettingsResetCard(
        QStringLiteral("bottomBarResetCard"), QStringLiteral("Reset the bottom bar?"),
        QStringLiteral("The bar goes back to its default tabs. What you added, removed or reordered is forgotten, and "
                       "there is no undo."),
        [state] {
            // Writes the default order like any other change, and the rows follow through the
            // watch.
            toolkit::async::runDetached(
                state->notifier(bottomBarConfigProvider).setSlots(BottomBarConfig::defaults().enabledOrder),
                QStringLiteral("[BottomBarConfig] reset"));
        }));
    finish();

    // Registered after all the widgets exist, since rebuild uses both row layouts, the count, the
    // drop slots and the available header. No other code here calls rebuild, so the rows come from
    // this watch alone.
    m_watch.on(bottomBarConfigProvider, [this](const BottomBarConfig &config) { rebuild(config.enabledOrder); });
}

// Returns the rows in bar order, so an index here is also an index into m_slots. Rows waiting for
// deletion have already left the layout and do not appear.
QList<QWidget *> BottomBarSettingsPage::slotRows() const
{
    QList<QWidget *> rows;
    for (int i = 0; i < m_slotRows->count(); ++i)
        if (QWidget *row = m_slotRows->itemAt(i)->widget())
            rows.append(row);
    return rows;
}

QList<QWidget *> BottomBarSettingsPage::availableRows() const
{
    QList<QWidget *> rows;
    for (int i = 0; i < m_availableRows->count(); ++i)
        if (QWidget *row = m_availableRows->itemAt(i)->widget())
            rows.append(row);
    return rows;
}

QString BottomBarSettingsPage::countText() const
{
    return m_count->text();
}

// Empties both layouts, then fills them from `order` and the constants for the smallest and
// largest bar. m_slots keeps the order shown, which dropSlot later compares with the drag.
void BottomBarSettingsPage::rebuild(const QList<NavDestinationId> &order)
{
    m_slots = order;
    for (QVBoxLayout *rows : {m_slotRows, m_availableRows})
        while (QLayoutItem *item = rows->takeAt(0)) {
            // Later: a removal may come from a row's own button.
            if (QWidget *row = item->widget()) {
                // Deletion waits for the event loop, so the old row is hidden now or it could
                // still show beside the new ones.
                row->hide();
                row->deleteLater();
            }
            // takeAt hands over the layout item, and deleting that does not delete its widget.
            delete item;
        }
    const int count = int(order.size());
    m_count->setText(QString::number(count) + QStringLiteral(" / ") + QString::number(kMaxBottomBarSlots));
    // Compared with <= and >= instead of ==, so a stored bar outside the limits still blocks the
    // step that would take it further out.
    const bool atMinimum = count <= kMinBottomBarSlots;
    const bool full = count >= kMaxBottomBarSlots;
    toolkit::state::Container *state = &m_container;
    // Serves both lists, since toggleSlot adds or removes according to the stored bar. It holds
    // only the container pointer, so each row can keep its own copy.
    const auto toggle = [state](NavDestinationId destination) {
        interaction::haptics::selectionClick();
        toolkit::async::runDetached(state->notifier(bottomBarConfigProvider).toggleSlot(destination),
                                    QStringLiteral("[BottomBarConfig] toggle"));
    };
    for (int i = 0; i < count; ++i) {
        const NavDestinationId destination = order.at(i);
        auto *row = new SlotCardRow(m_slotList);
        row->setObjectName(QStringLiteral("enabled-") + models::enumNameText(destination));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(6, 10, 10, 10);
        line->setSpacing(10);
        auto *handle = new dragdrop::ReorderHandle(
            m_container, i,
            [destination](int index) -> std::optional<dragdrop::Payload> {
                // Carries the destination as well as the index, so that dropSlot can tell whether
                // the index still means the same slot.
                return dragdrop::Payload(BottomBarSlotDrag{destination, index});
            },
            kReorderTabTip, row);
        handle->setPictureSource(row);
        interaction::setDelayedToolTip(handle->handle(), kReorderTabTip);
        line->addWidget(handle, 0, Qt::AlignVCenter);
        addDestinationTexts(line, destination, false, row);
        auto *remove = new controls::GlyphButton(kRemoveSlotGlyph, 20, atMinimum ? kAtLeastTwoTip : kRemoveFromBarTip,
                                                 [toggle, destination] { toggle(destination); }, row);
        remove->setObjectName(QStringLiteral("removeSlot"));
        // The + binds before the ?:, so the destination's name follows the removal text only; at
        // the minimum the label is just the reason why the button is disabled.
        remove->setLabel(atMinimum ? kAtLeastTwoTip : kRemoveFromBarTip + QStringLiteral(" ") + lookOf(destination).label);
        remove->setEnabled(!atMinimum);
        line->addWidget(remove, 0, Qt::AlignVCenter);
        m_slotRows->addWidget(row);
    }
    // One id per row in the same order, handed over after the new rows are in place.
    QStringList ids;
    for (const NavDestinationId destination : order)
        ids.append(models::enumNameText(destination));
    m_drops->setItemIds(ids);

    bool anyAvailable = false;
    // Walks the full list of destinations, so the available rows keep its order no matter when
    // each one was removed from the bar.
    for (const NavDestinationId destination : allDestinations()) {
        if (order.contains(destination))
            continue;
        anyAvailable = true;
        // Created without a parent; adding it to the layout gives it one.
        m_availableRows->addWidget(new AvailableDestinationRow(destination, full, [toggle, destination] { toggle(destination); }));
    }
    // With all destinations in the bar the list below is empty, and its header is hidden too.
    m_availableHeader->setVisible(anyAvailable);
}

// If B is picked up at index 1 of A, B, C and A is then removed, index 1 holds C, so the drop is
// ignored. The range check has to come before the lookup, as the bar may also have become shorter.
void BottomBarSettingsPage::dropSlot(const BottomBarSlotDrag &drag, int position)
{
    // A drag that began on a bar that has changed since moves nothing.
    if (drag.from >= m_slots.size() || m_slots.at(drag.from) != drag.destination)
        return;
    // Placed after the check, so a drop that is ignored gives no click.
    interaction::haptics::selectionClick();
    // The page shows the stored order in full, so its indices go to reorder unchanged, whereas
    // BottomBar::dropOnSlot has to translate visible indices first.
    toolkit::async::runDetached(m_container.notifier(bottomBarConfigProvider).reorder(drag.from, position),
                                QStringLiteral("[BottomBarConfig] reorder"));
}

} // namespace navigation
