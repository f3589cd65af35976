/*
 * Expands the define macro once for each of the eight records that tag.h declares with the
 * matching declare macro.
 */
#include "app/models/tag.h"

MODELS_DEFINE_RECORD(models::Tag);
MODELS_DEFINE_RECORD(models::EntityTagAssociation);
MODELS_DEFINE_RECORD(models::CreateTagRequest);
MODELS_DEFINE_RECORD(models::UpdateTagRequest);
MODELS_DEFINE_RECORD(models::MergeTagsRequest);
MODELS_DEFINE_RECORD(models::MergeTagsResponse);
MODELS_DEFINE_RECORD(models::TagContentItem);
MODELS_DEFINE_RECORD(models::TagContents);
