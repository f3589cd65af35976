// The on-demand text readers of tasks, their sections, projects and areas, and their versions
// (see record_text_reader.h).
#include "app/models/record_text_reader.h"

#include "app/models/area.h"
#include "app/models/date_range.h"
#include "app/models/entity_version.h"
#include "app/models/project.h"
#include "app/models/section.h"
#include "app/models/task.h"
#include "app/models/task_changes.h"

using namespace models;

// The lines run in the order of the includes: areas, the date range, versions, projects, sections,
// tasks. A new record goes into its group, with its header included above.
MODELS_DEFINE_TEXT_READER(AreaWithProjects);
MODELS_DEFINE_TEXT_READER(Area);
MODELS_DEFINE_TEXT_READER(CreateAreaRequest);
MODELS_DEFINE_TEXT_READER(UpdateAreaRequest);
// Statistics replies such as AnalyticsStats hold this type as their period, so the line matters
// beyond tasks.
MODELS_DEFINE_TEXT_READER(DateRange);
MODELS_DEFINE_TEXT_READER(EntityVersion);
MODELS_DEFINE_TEXT_READER(NoteVersionDetail);
MODELS_DEFINE_TEXT_READER(TaskVersionDetail);
MODELS_DEFINE_TEXT_READER(CreateProjectRequest);
MODELS_DEFINE_TEXT_READER(Project);
MODELS_DEFINE_TEXT_READER(ProjectWithSubprojects);
MODELS_DEFINE_TEXT_READER(UpdateProjectRequest);
// Requests are listed beside replies: all three records of section.h are here.
MODELS_DEFINE_TEXT_READER(CreateSectionRequest);
MODELS_DEFINE_TEXT_READER(Section);
MODELS_DEFINE_TEXT_READER(UpdateSectionRequest);
MODELS_DEFINE_TEXT_READER(CreateTaskRequest);
MODELS_DEFINE_TEXT_READER(SetRecurrenceRequest);
MODELS_DEFINE_TEXT_READER(Task);
MODELS_DEFINE_TEXT_READER(UpdateTaskRequest);
