#pragma once
// The end of a task list's header: the add-item button and, 4 px after it, the view-options
// button ("View options"), which carries a dot while the list is not in its default state and
// opens the view menu: the Layout choices, Sort, Filter and Show completed with the list's
// completed count. Every choice is written to the list preferences at once; the menu stays open
// and follows the stored values.

#include "app/features/task_lists/state/view_options.h"
#include "app/models/enums/note_sort_option.h"
#include "app/components/interaction/ui/pressable.h"
#include "toolkit/state/watch.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace display {
class CollapsibleOptionSection;
}

namespace frame {
class IconWithDot;
}

namespace task_lists {

struct HeaderActionsSetup {
    QString listKey;
    bool showSort = true;
    std::function<int()> completedCount; // none: no count
    std::optional<QDate> datePreset;
    // The place the add-item button presets (an area's or a project's screen).
    std::optional<QString> projectId;
    std::optional<QString> areaId;
    QList<TaskViewMode> layouts; // empty: the list only
    // The layout shown now and the choice of another, for a view that keeps its layout elsewhere
    // (a project's, on its record); none: the list preferences.
    std::function<TaskViewMode()> currentLayout;
    std::function<void(TaskViewMode)> chooseLayout;
    // A project's list: the menu ends with "Add section", which closes the menu and calls this
    // with the view options button.
    std::function<void(QWidget *context)> addSection;
};

class ViewOptionsButton final : public interaction::Pressable {
    Q_OBJECT
public:
    ViewOptionsButton(toolkit::state::Container &container, HeaderActionsSetup info, QWidget *parent = nullptr);
    ~ViewOptionsButton() override;

    [[nodiscard]] bool isActive() const { return m_active; }
    // Opens the menu beside the button (what a tap does).
    void openMenu();
    [[nodiscard]] QWidget *menuContent() const { return m_menu; }

private:
    void sync();

    toolkit::state::Container &m_container;
    HeaderActionsSetup m_info;
    frame::IconWithDot *m_icon = nullptr;
    bool m_active = false;
    QPointer<QWidget> m_menu;
    toolkit::state::Watch m_watch; // last
};

// The add-item button and the view-options button.
class ListHeaderActions final : public QWidget {
    Q_OBJECT
public:
    ListHeaderActions(toolkit::state::Container &container, HeaderActionsSetup info, QWidget *parent = nullptr);
    [[nodiscard]] ViewOptionsButton *viewOptions() const { return m_options; }

private:
    ViewOptionsButton *m_options;
};

// The menu's body for one list.
class TaskViewMenu final : public QWidget {
    Q_OBJECT
public:
    TaskViewMenu(toolkit::state::Container &container, HeaderActionsSetup info, QWidget *parent = nullptr);
    ~TaskViewMenu() override;
    // The view options button the menu was opened from ("Add section" opens its dialog there).
    void setAnchor(QWidget *anchor) { m_anchor = anchor; }

    [[nodiscard]] bool sortExpanded() const { return m_sortExpanded; }
    [[nodiscard]] bool filterExpanded() const { return m_filterExpanded; }
    void toggleSort();
    void toggleFilter();
    // The shown name at the end of the Sort row.
    [[nodiscard]] QString sortValueText() const;
    // How the menu closes itself (its surface); "Add section" closes it first.
    void setCloseMenu(std::function<void()> close) { m_close = std::move(close); }
    // What "Add section" does.
    void addSection();

private:
    void rebuild();

    toolkit::state::Container &m_container;
    HeaderActionsSetup m_info;
    QVBoxLayout *m_layout;
    bool m_sortExpanded = false;
    bool m_filterExpanded = false;
    QPointer<display::CollapsibleOptionSection> m_sortSection;
    QPointer<display::CollapsibleOptionSection> m_filterSection;
    std::function<void()> m_close;
    QPointer<QWidget> m_anchor;
    ViewState m_state;
    toolkit::state::Watch m_watch; // last
};

// The list's view state as stored (the mode as shown).
[[nodiscard]] ViewState readViewState(toolkit::state::Container &container, const HeaderActionsSetup &info);
void setTaskViewMode(toolkit::state::Container &container, const QString &listKey, TaskViewMode mode);
void setTaskSort(toolkit::state::Container &container, const QString &listKey, TaskSortOption option);
void setTaskPriorityFilter(toolkit::state::Container &container, const QString &listKey,
                           TaskPriorityFilter filter);
void toggleShowCompleted(toolkit::state::Container &container, const QString &listKey);
// The note sort of a list ("note_sort_" and its key).
void setNoteSort(toolkit::state::Container &container, const QString &listKey, models::NoteSortOption option);
// Flips a boolean list preference (a section's collapsed flag).
void toggleListFlag(toolkit::state::Container &container, const QString &key);

} // namespace task_lists
