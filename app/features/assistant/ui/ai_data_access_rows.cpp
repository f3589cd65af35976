/*
 * Puts together the assistant's rows for the settings screen. Each row comes from the shared
 * switchRowFor, bound to the unit that holds its setting, so the functions here keep no state and
 * just choose units, titles and order. The privacy rows pass through showWhile, which ties them to
 * the assistant being available, while the main switch is returned without that condition.
 */
#include "app/features/assistant/ui/ai_data_access_rows.h"

#include "app/components/settings/ui/settings_group_card.h"
#include "app/components/settings/ui/settings_row_watch.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/assistant/state/privacy_settings.h"

namespace assistant {

namespace {

// Row is deduced from the unit passed in, so the row's id and its log tag come from the same type
// as the setting and cannot be paired with another one by mistake.
template<typename Row>
QWidget *accessRow(toolkit::state::Container &container,
                   const toolkit::state::NotifierUnit<preferences::MirroredSetting<Row>> &unit, const QString &title,
                   const QString &subtitle, QWidget *mark = nullptr)
{
    return settings::switchRowFor(container, unit, QStringLiteral("aiInclude_") + QString::fromLatin1(Row::kServerKey),
                                  title, subtitle, QString::fromLatin1(Row::kTag), mark);
}

} // namespace

AiDataNotice::AiDataNotice(QWidget *parent)
    : SettingsNote(QStringLiteral("aiDataNotice"), QString::fromLatin1(kAiDataNotice), parent)
{
    settings::joinWithGap(this, 10);
}

QList<QWidget *> aiDataAccessRows(toolkit::state::Container &container)
{
    // The notice stays last, because its text speaks of the categories "above" it.
    return settings::showWhile(
        container, aiAssistantAvailableProvider,
        {accessRow(container, aiIncludeTasksProvider, QStringLiteral("Tasks"),
                   QStringLiteral("Tasks, due dates, and priorities.")),
         accessRow(container, aiIncludeNotesProvider, QStringLiteral("Notes"),
                   QStringLiteral("Your notes and their content.")),
         accessRow(container, aiIncludeKnowledgeProvider, QStringLiteral("Knowledge"),
                   QStringLiteral("Learned facts and context about you.")),
         accessRow(container, aiIncludePeopleProvider, QStringLiteral("People"), QStringLiteral("Contacts and relationships."),
                   new settings::SensitiveMark),
         accessRow(container, aiIncludeCalendarProvider, QStringLiteral("Calendar"),
                   QStringLiteral("Google Calendar events.")),
         new AiDataNotice});
}

QList<QWidget *> aiAssistantRows(toolkit::state::Container &container)
{
    // Calls switchRowFor directly, with an id and a tag of its own in place of those accessRow
    // derives from Row.
    return {settings::switchRowFor(container, aiEnabledProvider, QStringLiteral("aiAssistantRow"),
                                   QStringLiteral("AI assistant"),
                                   QStringLiteral("Let Varnoset help manage tasks and learn your preferences."),
                                   QStringLiteral("[AiEnabled] set"))};
}

} // namespace assistant
