/*
 * Reads and writes the view preferences of a list and shows them as a header button with a dot and
 * as the menu it opens. A choice in the menu does not change the menu directly: it is written to
 * the preference store under a key ending in the list's key, and the watches on that store then
 * refresh the button's dot and rebuild the menu. A setup may take over the layout choice with its
 * own callbacks, in which case the layout bypasses the store. Which sections of the menu open is
 * kept in the menu itself, so it survives a rebuild but not closing.
 */
#include "app/features/task_lists/ui/view_options_menu.h"

#include "app/components/add_buttons/ui/add_buttons.h"
#include "app/components/controls/ui/glyph_button.h"
#include "app/components/display/ui/collapsible_option_section.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/frame/ui/icon_with_dot.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/menus/ui/color_dot.h"
#include "app/components/menus/ui/labeled_dropdown_row.h"
#include "app/components/menus/ui/menu_action_row.h"
#include "app/components/menus/ui/menu_divider.h"
#include "app/components/menus/ui/menu_section_label.h"
#include "app/components/menus/ui/show_completed_row.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/task_views/task_views_module.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QPainter>

namespace task_lists {

namespace {

constexpr char32_t kViewOptionsGlyph = 0xE404;
constexpr char32_t kShownGlyph = 0xE159;
constexpr char32_t kHiddenGlyph = 0xE15A;
constexpr char32_t kAddSectionGlyph = 0xE047; // add
const QColor kOlive(0x7A, 0x85, 0x60);

// The last field, the colour, is left at its default here, unlike the card styles that name one.
const theme::TextStyle kChoiceLabel{13, 500, 0, 1.2, {}};

// Gives the text under which an enum value is stored. The length is passed along because a
// string_view need not end in a null character.
QString name(auto value)
{
    const std::string_view n = models::enumName(value);
    return QString::fromLatin1(n.data(), qsizetype(n.size()));
}

// Starts the write and returns without waiting for it, so the setters below cannot tell their
// callers whether it succeeded. Anything that must follow the new value should watch the
// preferences.
void store(toolkit::state::Container &container, QString key, task_views::PreferenceValue value)
{
    toolkit::async::runDetached(container.notifier(task_views::listPreferencesProvider).set(key, value),
                                QStringLiteral("[ViewMenu] preference write"));
}

// One layout choice: its glyph and label, marked while current.
class LayoutChoice final : public interaction::Pressable {
public:
    // Whether the choice is current is fixed here for the glyph, the mark and the background
    // alike. A change of layout therefore needs new choices, which TaskViewMenu::rebuild makes.
    LayoutChoice(TaskViewMode mode, bool current, std::function<void()> onTap)
    {
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(10, 6, 12, 6);
        row->setSpacing(6);
        // The colour is given as a function of the widget, so it is looked up in the theme the
        // glyph stands in, not the one at construction.
        row->addWidget(new feedback::GlyphView(viewModeGlyph(mode), 16, [current](const QWidget *w) {
            return current ? theme::appColorsOf(w).text : theme::appColorsOf(w).textMuted;
        }));
        row->addWidget(new theme::TextLabel(viewModeLabel(mode), kChoiceLabel));
        setChild(content);
        setCornerRadius(8);
        setSelected(current);
        setRadioMark(true);
        setLabel(viewModeLabel(mode));
        setOnTap(std::move(onTap));
        m_current = current;
    }

protected:
    void paintBackground(QPainter &painter) override
    {
        // The fill is the text colour at 8 percent, so it darkens a light theme and lightens a
        // dark one. Its radius matches the corner radius set in the constructor.
        if (m_current) {
            QColor fill = theme::appColorsOf(this).text;
            fill.setAlphaF(0.08);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        // Runs last, so whatever the base class paints lies over the fill and is not hidden by it.
        interaction::Pressable::paintBackground(painter);
    }

private:
    bool m_current = false;
};

} // namespace

// ---- preferences ------------------------------------------------------------------------

ViewState readViewState(toolkit::state::Container &container, const HeaderActionsSetup &info)
{
    // Takes one snapshot of all the options of a list; later writes do not reach it, so the button
    // and the menu read it again whenever the preferences change.
    ViewState state;
    // A local copy, which keeps the iterator found below valid while it is used.
    const auto modes = container.read(task_views::taskViewModesProvider);
    const auto stored = modes.find(info.listKey);
    // The setup's own layout wins over the stored one. Otherwise shownMode gets the stored mode,
    // or nullopt for a list with no entry, together with the layouts this view offers.
    state.mode = info.currentLayout
                     ? info.currentLayout()
                     : shownMode(stored == modes.end() ? std::nullopt : std::optional(stored->second), info.layouts);
    state.sort = container.read(task_views::taskSortProvider(info.listKey));
    state.defaultSort = task_views::defaultTaskSortFor(info.listKey);
    state.filter = container.read(task_views::taskPriorityFilterProvider(info.listKey));
    state.showCompleted = container.read(task_views::showCompletedForListProvider(info.listKey));
    return state;
}

void setTaskViewMode(toolkit::state::Container &container, const QString &listKey, TaskViewMode mode)
{
    store(container, kViewModeKey + listKey, name(mode));
}

void setTaskSort(toolkit::state::Container &container, const QString &listKey, TaskSortOption option)
{
    store(container, kSortKey + listKey, name(option));
}

void setTaskPriorityFilter(toolkit::state::Container &container, const QString &listKey, TaskPriorityFilter filter)
{
    store(container, kFilterKey + listKey, name(filter));
}

// Notes have a key of their own beside the task sort, so both can differ for the same list: for
// the key "inbox" this writes "note_sort_inbox".
void setNoteSort(toolkit::state::Container &container, const QString &listKey, models::NoteSortOption option)
{
    store(container, QStringLiteral("note_sort_") + listKey, name(option));
}

void toggleShowCompleted(toolkit::state::Container &container, const QString &listKey)
{
    // Read through the list's provider and not from the raw map, so the first toggle of a list
    // reverses what it currently shows even when nothing is stored yet.
    const bool shown = container.read(task_views::showCompletedForListProvider(listKey));
    store(container, kShowCompletedKey + listKey, !shown);
}

// Takes the complete preference key, with no prefix added, unlike the setters above.
void toggleListFlag(toolkit::state::Container &container, const QString &key)
{
    const task_views::ListPreferenceMap values = container.read(task_views::listPreferencesProvider);
    const auto it = values.find(key);
    // A missing entry, or one that holds another type, counts as off, so the first toggle stores
    // true. The type check must come before std::get, which throws on a mismatch.
    const bool on = it != values.end() && std::holds_alternative<bool>(it->second) && std::get<bool>(it->second);
    store(container, key, !on);
}

// ---- button -----------------------------------------------------------------------------

ViewOptionsButton::ViewOptionsButton(toolkit::state::Container &container, HeaderActionsSetup info, QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_container(container), m_info(std::move(info)), m_watch(container)
{
    setObjectName(QStringLiteral("viewOptionsButton"));
    auto *glyph = new feedback::GlyphView(kViewOptionsGlyph, 20,
                                          [](const QWidget *w) { return theme::appColorsOf(w).textMuted; });
    m_icon = new frame::IconWithDot(glyph, false);
    m_icon->setFixedSize(20, 20); // the dot sits on the glyph's own corner
    setChild(m_icon);
    setCornerRadius(8);
    setMinimumTarget(44);
    setLabel(QStringLiteral("View options"));
    setTooltipText(QStringLiteral("View options"));
    setOnTap([this] {
        interaction::haptics::tap();
        openMenu();
    });
    // The watch covers the preferences of every list, so sync also runs for changes elsewhere; it
    // reads only this list's values, and the dot then keeps its state.
    m_watch.on(task_views::listPreferencesProvider, [this](const task_views::ListPreferenceMap &) { sync(); });
}

ViewOptionsButton::~ViewOptionsButton() = default;

void ViewOptionsButton::sync()
{
    m_active = viewOptionsActive(readViewState(m_container, m_info));
    m_icon->setDot(m_active);
}

void ViewOptionsButton::openMenu()
{
    overlay::SurfaceOptions options;
    options.side = overlay::PopoverSide::end;
    options.width = 280;
    options.height = 420;
    // The anchor is given in the window's coordinates, since the button's own position is relative
    // to its parent.
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    options.anchorRect = QRectF(origin, size());
    toolkit::state::Container *container = &m_container;
    // The builder below gets copies of the container pointer and the setup, and the button only
    // through a QPointer, so it does not rely on the button still existing when it runs.
    const HeaderActionsSetup info = m_info;
    const QPointer<ViewOptionsButton> self = this;
    overlay::openAdaptiveSurface(
        this,
        [container, info, self](overlay::Surface &surface_) -> QWidget * {
            auto *menu = new TaskViewMenu(*container, info);
            // The menu may ask to close when its surface is already gone; the QPointer is null by
            // then and the call does nothing.
            const QPointer<overlay::Surface> surface = &surface_;
            menu->setCloseMenu([surface] {
                if (surface)
                    surface->dismiss();
            });
            // Only a button that still exists records the menu and serves as the anchor for the
            // Add section dialog.
            if (self) {
                self->m_menu = menu;
                menu->setAnchor(self);
            }
            return menu;
        },
        overlay::SurfaceIntent::pick, options);
}

ListHeaderActions::ListHeaderActions(toolkit::state::Container &container, HeaderActionsSetup info, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Must stay ahead of the next line, which moves the setup away and would leave these fields
    // empty.
    row->addWidget(add_buttons::addItemIconButton(container, info.projectId, info.areaId, info.datePreset));
    m_options = new ViewOptionsButton(container, std::move(info));
    row->addWidget(m_options);
}

// ---- menu -------------------------------------------------------------------------------

TaskViewMenu::TaskViewMenu(toolkit::state::Container &container, HeaderActionsSetup info, QWidget *parent)
    : QWidget(parent), m_container(container), m_info(std::move(info)), m_watch(container)
{
    setObjectName(QStringLiteral("taskViewMenu"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(8, 8, 8, 8);
    m_layout->setSpacing(2);
    // Choices made in this menu come back through this watch too, which is how its marks and value
    // texts follow a tap.
    m_watch.on(task_views::listPreferencesProvider, [this](const task_views::ListPreferenceMap &) { rebuild(); });
}

TaskViewMenu::~TaskViewMenu() = default;

// The section opens in place, so its size animation plays; nothing else is rebuilt.
void TaskViewMenu::toggleSort()
{
    // Kept in a member and not only in the section, so a rebuild caused by picking a sort order
    // makes the new section just as open as the old one.
    m_sortExpanded = !m_sortExpanded;
    if (m_sortSection) {
        display::CollapsibleOptionSection::Inputs inputs = m_sortSection->inputs();
        inputs.expanded = m_sortExpanded;
        m_sortSection->setInputs(std::move(inputs));
    }
}

// Works as toggleSort does, with a flag of its own, so both sections can be open at once.
void TaskViewMenu::toggleFilter()
{
    m_filterExpanded = !m_filterExpanded;
    if (m_filterSection) {
        // The current inputs are taken over and only the open state is replaced, so the title,
        // value text and callback stay as they were.
        display::CollapsibleOptionSection::Inputs inputs = m_filterSection->inputs();
        inputs.expanded = m_filterExpanded;
        m_filterSection->setInputs(std::move(inputs));
    }
}

QString TaskViewMenu::sortValueText() const
{
    // Reflects the state read by the last rebuild, not a fresh look at the preferences.
    return sortOptionLabel(m_state.sort);
}

// Empties the layout and builds all rows anew from a fresh snapshot. The order of the blocks is
// the order on screen: layouts, sort, filter, completed tasks, Add section.
void TaskViewMenu::rebuild()
{
    m_state = readViewState(m_container, m_info);
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        // takeAt hands over the layout item but does not delete its widget, so each is released
        // separately. The widget goes by deleteLater because the rebuild can stem from a tap on
        // that very widget, whose handler may still be running.
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The handlers that only write preferences capture these locals and not the menu, so they stay
    // usable apart from its lifetime.
    toolkit::state::Container *container = &m_container;
    const QString listKey = m_info.listKey;
    // A single layout leaves nothing to choose, so the row appears from two on.
    if (m_info.layouts.size() >= 2) {
        m_layout->addWidget(menus::makeMenuSectionLabel(QStringLiteral("Layout")));
        auto *choices = new QWidget;
        auto *row = new QHBoxLayout(choices);
        row->setContentsMargins(0, 2, 0, 4);
        row->setSpacing(4);
        const std::function<void(TaskViewMode)> choose = m_info.chooseLayout;
        for (const TaskViewMode mode : m_info.layouts)
            row->addWidget(new LayoutChoice(mode, mode == m_state.mode, [container, listKey, mode, choose] {
                interaction::haptics::tap();
                // A setup with its own chooser decides what a choice means and nothing is stored
                // here; otherwise the mode is stored for this list.
                if (choose)
                    choose(mode);
                else
                    setTaskViewMode(*container, listKey, mode);
            }));
        row->addStretch(1);
        m_layout->addWidget(choices);
    }
    // The calendar layout has no sort, filter or completed rows; Add section further down does not
    // depend on the layout.
    if (m_state.mode != TaskViewMode::calendar) {
        // Separates the options from the layout row, so it is left out when there is no such row
        // and the menu would start with a line.
        if (m_info.layouts.size() >= 2)
            m_layout->addWidget(new menus::MenuDivider);
        if (m_info.showSort) {
            auto *body = new QWidget;
            auto *rows = new QVBoxLayout(body);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(2);
            rows->addWidget(menus::makeMenuSectionLabel(QStringLiteral("Sorting")));
            menus::LabeledDropdownRow<TaskSortOption>::Inputs inputs;
            inputs.label = QString();
            inputs.current = m_state.sort;
            inputs.options = sortOptions();
            inputs.optionLabel = [](TaskSortOption o) { return sortOptionLabel(o); };
            inputs.optionLeading = [](TaskSortOption o) -> QWidget * {
                return new feedback::GlyphView(sortOptionGlyph(o), 16, [](const QWidget *w) {
                    return theme::appColorsOf(w).textMuted;
                });
            };
            inputs.onChange = [container, listKey](TaskSortOption o) {
                interaction::haptics::tap();
                setTaskSort(*container, listKey, o);
            };
            rows->addWidget(new menus::LabeledDropdownRow<TaskSortOption>(inputs));
            // The header shows the current value even while closed, and the flag restores the open
            // state from before the rebuild.
            m_sortSection = new display::CollapsibleOptionSection(
                {QStringLiteral("Sort"), sortOptionLabel(m_state.sort), m_sortExpanded, [this] { toggleSort(); }}, body);
            m_layout->addWidget(m_sortSection);
        }
        auto *body = new QWidget;
        auto *rows = new QVBoxLayout(body);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        rows->addWidget(menus::makeMenuSectionLabel(QStringLiteral("Priority")));
        menus::LabeledDropdownRow<TaskPriorityFilter>::Inputs inputs;
        inputs.current = m_state.filter;
        inputs.options = priorityFilters();
        inputs.optionLabel = [](TaskPriorityFilter f) { return priorityFilterLabel(f); };
        // Copied for the leading dots, which take the theme as it is at this rebuild.
        const theme::AppColors colors = theme::appColorsOf(this);
        inputs.optionLeading = [colors](TaskPriorityFilter f) -> QWidget * {
            // Only the three named priorities have a dot. Any other filter gives nullopt here and
            // a null leading widget below.
            const std::optional<QColor> color =
                f == TaskPriorityFilter::high     ? colors.priorityColor(models::TaskPriority::high)
                : f == TaskPriorityFilter::medium ? colors.priorityColor(models::TaskPriority::medium)
                : f == TaskPriorityFilter::low    ? colors.priorityColor(models::TaskPriority::low)
                                                  : std::nullopt;
            return color ? new menus::ColorDot(*color) : nullptr;
        };
        inputs.onChange = [container, listKey](TaskPriorityFilter f) {
            interaction::haptics::tap();
            setTaskPriorityFilter(*container, listKey, f);
        };
        rows->addWidget(new menus::LabeledDropdownRow<TaskPriorityFilter>(inputs));
        m_filterSection = new display::CollapsibleOptionSection(
            {QStringLiteral("Filter"), priorityFilterLabel(m_state.filter), m_filterExpanded, [this] { toggleFilter(); }},
            body);
        m_layout->addWidget(m_filterSection);
        m_layout->addWidget(new menus::MenuDivider);
        menus::ShowCompletedRow::Inputs completed;
        completed.current = m_state.showCompleted;
        // The value passed in is ignored: toggleShowCompleted reads the current setting itself and
        // writes its opposite.
        completed.onChange = [container, listKey](bool) {
            interaction::haptics::tap();
            toggleShowCompleted(*container, listKey);
        };
        // The count is asked for once per rebuild and set only above zero: 3 is passed on, while 0
        // leaves the field unset, as does a setup without a counter.
        if (m_info.completedCount)
            if (const int count = m_info.completedCount(); count > 0)
                completed.count = count;
        const bool shown = m_state.showCompleted;
        completed.leading = new feedback::GlyphView(shown ? kShownGlyph : kHiddenGlyph, 20,
                                                    [shown](const QWidget *w) {
                                                        return shown ? kOlive : theme::appColorsOf(w).textMuted;
                                                    });
        m_layout->addWidget(new menus::ShowCompletedRow(completed));
    }
    if (m_info.addSection) {
        m_layout->addWidget(new menus::MenuDivider);
        auto *add = new menus::MenuActionRow(kAddSectionGlyph, QStringLiteral("Add section"), [this] { addSection(); });
        add->setObjectName(QStringLiteral("viewMenuAddSection"));
        m_layout->addWidget(add);
    }
    // Takes up the spare height, so the rows stay together at the top of a surface taller than
    // they are.
    m_layout->addStretch(1);
}

void TaskViewMenu::addSection()
{
    if (!m_info.addSection)
        return;
    // Copied before the menu closes, because closing can destroy the menu and m_info with it,
    // while the callback still has to run afterwards.
    const std::function<void(QWidget *)> open = m_info.addSection;
    QWidget *anchor = m_anchor ? m_anchor.data() : this;
    // The menu closes first; the dialog opens on the button, which stays.
    if (m_close)
        m_close();
    open(anchor);
}

} // namespace task_lists
