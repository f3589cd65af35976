/*
 * Defines the five privacy switch units declared in the header, one for each row type, all with
 * the Kept lifetime. Each is registered under the name of its own variable, so a new switch needs
 * a row, a declaration and a definition here that agree.
 */
#include "app/features/assistant/state/privacy_settings.h"

namespace assistant {

using toolkit::state::Life;
using toolkit::state::NotifierUnit;
using preferences::MirroredSetting;

const NotifierUnit<MirroredSetting<AiIncludeTasksRow>> aiIncludeTasksProvider(
    QStringLiteral("aiIncludeTasksProvider"), Life::Kept);
const NotifierUnit<MirroredSetting<AiIncludeNotesRow>> aiIncludeNotesProvider(
    QStringLiteral("aiIncludeNotesProvider"), Life::Kept);
const NotifierUnit<MirroredSetting<AiIncludeKnowledgeRow>> aiIncludeKnowledgeProvider(
    QStringLiteral("aiIncludeKnowledgeProvider"), Life::Kept);
const NotifierUnit<MirroredSetting<AiIncludePeopleRow>> aiIncludePeopleProvider(
    QStringLiteral("aiIncludePeopleProvider"), Life::Kept);
const NotifierUnit<MirroredSetting<AiIncludeCalendarRow>> aiIncludeCalendarProvider(
    QStringLiteral("aiIncludeCalendarProvider"), Life::Kept);

} // namespace assistant
