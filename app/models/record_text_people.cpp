// The on-demand text readers of people, organisations, tags, filters and search
// (see record_text_reader.h).
#include "app/models/record_text_reader.h"

#include "app/models/organization.h"
#include "app/models/person.h"
#include "app/models/pinned_filter.h"
#include "app/models/search.h"
#include "app/models/tag.h"

using namespace models;

// Instantiates the on-demand readers of each type below, whose full definition must be included
// above for its field table to be built. A program may hold one such definition per type, so a
// type moved to another group file must leave this one.
MODELS_DEFINE_TEXT_READER(CreateOrganizationRequest);
MODELS_DEFINE_TEXT_READER(Organization);
MODELS_DEFINE_TEXT_READER(UpdateOrganizationRequest);
MODELS_DEFINE_TEXT_READER(CreatePersonRequest);
MODELS_DEFINE_TEXT_READER(Person);
MODELS_DEFINE_TEXT_READER(PersonWithOrg);
MODELS_DEFINE_TEXT_READER(UpdatePersonRequest);
MODELS_DEFINE_TEXT_READER(CreatePinnedFilterRequest);
MODELS_DEFINE_TEXT_READER(FilterCriteria);
MODELS_DEFINE_TEXT_READER(PinnedFilter);
MODELS_DEFINE_TEXT_READER(UpdatePinnedFilterRequest);
MODELS_DEFINE_TEXT_READER(HybridSearchResponse);
MODELS_DEFINE_TEXT_READER(HybridSearchResult);
MODELS_DEFINE_TEXT_READER(SearchResponse);
MODELS_DEFINE_TEXT_READER(SearchResult);
MODELS_DEFINE_TEXT_READER(CreateTagRequest);
MODELS_DEFINE_TEXT_READER(EntityTagAssociation);
MODELS_DEFINE_TEXT_READER(MergeTagsRequest);
MODELS_DEFINE_TEXT_READER(MergeTagsResponse);
MODELS_DEFINE_TEXT_READER(Tag);
MODELS_DEFINE_TEXT_READER(TagContentItem);
MODELS_DEFINE_TEXT_READER(TagContents);
// For a member of a patch type, null stores `cleared` while a missing key stores a default-made
// value, and neither declines the text, even if the field is marked required.
MODELS_DEFINE_TEXT_READER(UpdateTagRequest);
