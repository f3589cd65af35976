// View-menu rows, the compact icon button, the sort menus (the notes menu opens by itself
// once the page is shown, so that its render shows the menu) and the assistant's permission rows.

#include "tools/gallery/pages/pages.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/lifecycle/ui/first_show.h"
#include "app/components/menus/ui/action_permission_row.h"
#include "app/components/menus/ui/color_dot.h"
#include "app/components/menus/ui/labeled_dropdown_row.h"
#include "app/components/menus/ui/menu_action_row.h"
#include "app/components/menus/ui/menu_divider.h"
#include "app/components/menus/ui/menu_section_label.h"
#include "app/components/menus/ui/show_completed_row.h"
#include "app/components/menus/ui/sort_menu_button.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include "app/models/enum_traits.h"
#include "app/models/enums/task_priority.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace gallery {
namespace {

using namespace menus;

// The view menu's card, as the task views will show it.
class MenuCard final : public QWidget {
public:
    MenuCard()
    {
        // With the 12 px margins on both sides, the rows get 300 - 24 = 276 px.
        setFixedWidth(300);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(4);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(colors.surface);
        // A 1 px pen is centred on its path. Moving the path in by 0.5 makes the border fill the
        // outermost pixels; on the bare rect, half of the line would fall outside the widget and
        // be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

enum class Layout { list, board };
enum class Priority { all, high, medium, low };

// There is no default case, so a compiler can warn when a new enumerator has no label. The return
// after the switch covers a value outside the enumerators.
QString priorityLabel(Priority p)
{
    switch (p) {
    case Priority::all: return QStringLiteral("All priorities");
    case Priority::high: return QStringLiteral("High");
    case Priority::medium: return QStringLiteral("Medium");
    case Priority::low: return QStringLiteral("Low");
    }
    return {};
}

using Log = std::function<void(const QString &)>;

// The page keeps each value as a screen would and gives it back to the row it came from.
void showLayout(LabeledDropdownRow<Layout> *row, Layout current, const Log &log)
{
    // The handler captures the row and a copy of the log, and calls this function again with the
    // new value. Choosing Board on a row that shows List logs "layout: board" and then sets the
    // inputs anew with board as the current value. Without that second call the row would not be
    // told of the new value.
    row->setInputs({QStringLiteral("View"), current, {Layout::list, Layout::board},
                    [](Layout l) { return l == Layout::list ? QStringLiteral("List") : QStringLiteral("Board"); }, {},
                    [row, log](Layout next) {
                        log(next == Layout::list ? QStringLiteral("layout: list") : QStringLiteral("layout: board"));
                        showLayout(row, next, log);
                    }});
}

// Each call makes a new dot without a parent, for the row to place. A null result stands for "no
// dot", which is the case for the "all" choice.
QWidget *priorityDot(Priority p)
{
    // The function gets no widget to read a theme from, so the dots use the light palette's
    // priority colours in both themes.
    const theme::AppColors &colors = theme::AppColors::light();
    switch (p) {
    case Priority::high: return new ColorDot(colors.priorityHigh);
    case Priority::medium: return new ColorDot(colors.priorityMedium);
    case Priority::low: return new ColorDot(colors.priorityLow);
    case Priority::all: return nullptr;
    }
    return nullptr;
}

void showPriority(LabeledDropdownRow<Priority> *row, Priority current, const Log &log)
{
    // The choices are listed here by hand: a new Priority value needs an entry in this list as
    // well as a case in priorityLabel and in priorityDot.
    row->setInputs({QStringLiteral("Priority"), current, {Priority::all, Priority::high, Priority::medium, Priority::low},
                    priorityLabel, priorityDot, [row, log](Priority next) {
                        log(QStringLiteral("priority: ") + priorityLabel(next));
                        showPriority(row, next, log);
                    }});
}

// The same round trip as for the dropdown rows, with a bool. The complete set of inputs is given
// each time, so the last two are repeated unchanged.
void showCompleted(ShowCompletedRow *row, bool current, const Log &log)
{
    row->setInputs({current, [row, log](bool next) {
                        log(next ? QStringLiteral("show completed: on") : QStringLiteral("show completed: off"));
                        showCompleted(row, next, log);
                    },
                    4, nullptr});
}

void showNoteSort(NoteSortMenu *button, models::NoteSortOption current, const Log &log)
{
    // noteSortMenuInputs builds the inputs from the current option and the handler. The log line
    // uses the enum's name text, so it needs no label table of its own here.
    button->setInputs(noteSortMenuInputs(current, [button, log](models::NoteSortOption next) {
        log(QStringLiteral("note sort: ") + models::enumNameText(next));
        showNoteSort(button, next, log);
    }));
}

void showGoalSort(GoalSortMenu *button, models::GoalSortOption current, const Log &log)
{
    button->setInputs(goalSortMenuInputs(current, [button, log](models::GoalSortOption next) {
        log(QStringLiteral("goal sort: ") + models::enumNameText(next));
        showGoalSort(button, next, log);
    }));
}

QWidget *viewMenu(PageContext &context)
{
    auto *card = new MenuCard;
    // The cast is unchecked and relies on the MenuCard constructor having installed a QVBoxLayout.
    // Change the layout type there and this line must follow.
    auto *layout = static_cast<QVBoxLayout *>(card->layout());
    layout->addWidget(makeMenuSectionLabel(QStringLiteral("Layout")));
    // The row is made with empty inputs and filled by the next call, because its handler has to
    // capture the row's pointer, which does not exist before construction.
    auto *layoutRow = new LabeledDropdownRow<Layout>({});
    showLayout(layoutRow, Layout::list, context.log);
    layout->addWidget(layoutRow);
    layout->addWidget(new MenuDivider);
    layout->addWidget(makeMenuSectionLabel(QStringLiteral("Filter")));
    auto *priority = new LabeledDropdownRow<Priority>({});
    // Starting at High shows a coloured dot at once; "all" would show none.
    showPriority(priority, Priority::high, context.log);
    layout->addWidget(priority);
    layout->addWidget(new MenuDivider);
    auto *completed = new ShowCompletedRow({});
    showCompleted(completed, true, context.log);
    layout->addWidget(completed);
    layout->addWidget(new MenuActionRow(0xE4D2, QStringLiteral("Add section"),
                                        [log = context.log] { log(QStringLiteral("add section")); }, true));
    return card;
}

// Builds two note menus and two goal menus with different starting options, plus the icon button.
// The notes menu is opened through a zero timer, so it opens on a later pass of the event loop,
// after the show event has been handled. The button is also the timer's context object, so the
// call is dropped if the button is deleted first.
QWidget *sortButtons(PageContext &context)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The menu starts with an empty handler; showNoteSort then sets the real one, which needs the
    // button's pointer. Both calls should name the same option, since the second one replaces the
    // first.
    auto *notesManual = makeNoteSortMenu(models::NoteSortOption::manual, {});
    showNoteSort(notesManual, models::NoteSortOption::manual, context.log);
    auto *notes = makeNoteSortMenu(models::NoteSortOption::dateModified, {});
    showNoteSort(notes, models::NoteSortOption::dateModified, context.log);
    auto *goals = makeGoalSortMenu(models::GoalSortOption::manual, {});
    showGoalSort(goals, models::GoalSortOption::manual, context.log);
    auto *goalsTarget = makeGoalSortMenu(models::GoalSortOption::targetDate, {});
    showGoalSort(goalsTarget, models::GoalSortOption::targetDate, context.log);
    auto *open = new controls::GlyphButton(0xE45C, 18, QStringLiteral("Open full view"),
                                           [log = context.log] { log(QStringLiteral("open full view")); });
    // The list's type is spelled out because the pointers have different classes, and a plain
    // braced list could not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{notesManual, notes, goals, goalsTarget, open})
        row->addWidget(w, 0, Qt::AlignTop);
    row->addStretch(1);
    // Open once shown, so the menu can be looked at.
    lifecycle::onFirstShow(notes, [notes] { QTimer::singleShot(0, notes, [notes] { notes->openMenu(); }); });
    return box;
}

// Each row takes back the level it reports, as the permissions page does with its list.
QWidget *permissionRows(PageContext &context)
{
    auto *box = new QWidget;
    box->setFixedWidth(420);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // One row for each of ask, alwaysAllow and alwaysDeny. The type is the name written to the log
    // and the label is the text shown; both are read as Latin-1, so keep them to that character
    // set.
    const struct {
        const char *type;
        const char *label;
        models::ActionPermissionLevel level;
    } rows[] = {{"get_tasks", "Read tasks", models::ActionPermissionLevel::ask},
                {"create_task", "Create task", models::ActionPermissionLevel::alwaysAllow},
                {"delete_task", "Delete task", models::ActionPermissionLevel::alwaysDeny}};
    for (const auto &r : rows) {
        // The handler is passed to the row's constructor, before there is a pointer to capture. It
        // gets a shared holder instead, which is filled right after construction. Each turn of the
        // loop makes a new holder, so a handler reaches its own row.
        auto held = std::make_shared<QPointer<ActionPermissionRow>>();
        const QString type = QString::fromLatin1(r.type);
        auto *row = new ActionPermissionRow(type, QString::fromLatin1(r.label), r.level,
                                            [held, log = context.log, type](models::ActionPermissionLevel level) {
                                                log(type + QStringLiteral(": ") + actionPermissionLabel(level));
                                                // The QPointer is null until it is filled and
                                                // becomes null again when the row is deleted; in
                                                // both cases the level is logged and not set.
                                                if (*held)
                                                    (*held)->setLevel(level);
                                            });
        *held = row;
        column->addWidget(row);
    }
    return box;
}

} // namespace

Page menusPage()
{
    return {QStringLiteral("menus"), QStringLiteral("Menus"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                layout->addWidget(section(QStringLiteral("Sort menus and the compact icon button"), sortButtons(context)));
                // The gap keeps the next section away from the sort buttons, as one of them opens
                // its menu when the page is first shown.
                layout->addSpacing(400);
                layout->addWidget(section(QStringLiteral("View options rows"), viewMenu(context)));
                layout->addWidget(section(QStringLiteral("Action permission rows"), permissionRows(context)));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
