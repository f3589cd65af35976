/*
 * Instantiates the project records' JSON, printing and hashing operations once.
 */
#include "app/models/project.h"

MODELS_DEFINE_RECORD(models::Project);
MODELS_DEFINE_RECORD(models::ProjectWithSubprojects);
MODELS_DEFINE_RECORD(models::CreateProjectRequest);
MODELS_DEFINE_RECORD(models::UpdateProjectRequest);
