/*
 * Builds the assistant's data switches as one column, with dividers between them and a notice
 * below. Each switch is tied to its own setting unit by addRow: a flip sends the new value to the
 * unit, and the unit's value comes back through the watch to set the switch. The switch thus ends
 * on what the unit holds, not on what was tapped.
 */
#include "app/features/settings/ui/ai_data_access_rows.h"

#include "app/components/structure/ui/hairline_divider.h"
#include "app/features/assistant/assistant_module.h"
#include "app/features/settings/ui/settings_rows.h"
#include "toolkit/async/detached.h"

#include <QVBoxLayout>

namespace settings {

namespace {

// Row is deduced from the unit passed in, and supplies the server key and the log tag. The key
// becomes part of the widget's object name, so changing a key also changes the name the switch is
// found by.
template<typename Row>
void addRow(QVBoxLayout *column, toolkit::state::Container &container, toolkit::state::Watch &watch,
            const toolkit::state::NotifierUnit<preferences::MirroredSetting<Row>> &unit, const QString &title,
            const QString &subtitle, QWidget *parent, QWidget *mark = nullptr)
{
    // The callback keeps references to the container and the unit and runs long after addRow has
    // returned, so both must outlive the row.
    auto *row = new SettingsSwitchRow(
        QStringLiteral("aiInclude_") + QString::fromLatin1(Row::kServerKey), title, subtitle,
        [&container, &unit](bool on) {
            toolkit::async::runDetached(container.notifier(unit).set(on), QString::fromLatin1(Row::kTag));
        },
        parent, mark);
    column->addWidget(row);
    watch.on(unit, [row](const bool &on) { row->show(on); });
}

} // namespace

// The rows are children of this widget and the watch is a member, so the watch is destroyed first,
// before QWidget's destructor deletes the rows its callbacks point to.
AiDataAccessRows::AiDataAccessRows(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_watch(container)
{
    setObjectName(QStringLiteral("aiDataAccessRows"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto divider = [&] { column->addWidget(new structure::HairlineDivider(this)); };
    addRow(column, container, m_watch, assistant::aiIncludeTasksProvider, QStringLiteral("Tasks"),
           QStringLiteral("Tasks, due dates, and priorities."), this);
    divider();
    addRow(column, container, m_watch, assistant::aiIncludeNotesProvider, QStringLiteral("Notes"),
           QStringLiteral("Your notes and their content."), this);
    divider();
    addRow(column, container, m_watch, assistant::aiIncludeKnowledgeProvider, QStringLiteral("Knowledge"),
           QStringLiteral("Learned facts and context about you."), this);
    divider();
    // The one row with a mark; the others leave that argument null.
    addRow(column, container, m_watch, assistant::aiIncludePeopleProvider, QStringLiteral("People"),
           QStringLiteral("Contacts and relationships."), this, new SensitiveMark(this));
    divider();
    addRow(column, container, m_watch, assistant::aiIncludeCalendarProvider, QStringLiteral("Calendar"),
           QStringLiteral("Google Calendar events."), this);
    column->addSpacing(10);
    column->addWidget(new SettingsNote(QStringLiteral("aiDataNotice"), QString::fromLatin1(kAiDataNotice), this));
}

} // namespace settings
