#pragma once
// The parts of the day views beside their tasks, each put into its list slot by the screen
// while its gate is open: the day's events, the habits due today, the Looking Back bar and the
// daily note card. Their colours are read again when they show, under the theme they stand in.

#include "app/components/events/ui/compact_event_list.h"
#include "app/components/events/ui/event_agenda_box.h"
#include "app/models/habit.h"
#include "app/models/memory.h"

#include <QWidget>

#include <functional>

namespace structure {
class SectionHeader;
}

namespace theme {
class TextLabel;
}

namespace toolkit::state {
class Container;
}

namespace task_lists {

// The actions of an events box of the Today and Tomorrow views, over the container's units.
[[nodiscard]] events::MeetingNoteActions dayEventActions(toolkit::state::Container &container);

// One memory of an earlier day: "Looking back", its headline and its text.
class LookingBackBar final : public QWidget {
public:
    explicit LookingBackBar(const models::Memory &memory, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    theme::TextLabel *m_label = nullptr;
    theme::TextLabel *m_headline = nullptr;
    theme::TextLabel *m_body = nullptr;
};

// Today's note while the detail panel cannot stand beside the list: the notes feature makes the
// card (compact below 600 px); none while it has not said how.
using DailyNoteCardBuilder = std::function<QWidget *(toolkit::state::Container &, bool compact, QWidget *parent)>;
void setDailyNoteCardBuilder(DailyNoteCardBuilder builder);
[[nodiscard]] QWidget *buildDailyNoteCard(toolkit::state::Container &container, bool compact, QWidget *parent);

} // namespace task_lists
