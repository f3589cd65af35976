// The on-demand text readers of notes, knowledge, memories, links and favourites
// (see record_text_reader.h).
#include "app/models/record_text_reader.h"

#include "app/models/favorite.h"
#include "app/models/knowledge.h"
#include "app/models/link.h"
#include "app/models/memory.h"
#include "app/models/note.h"

using namespace models;

// Gives the linker the on-demand readers of the types below. When one of them returns none, decode
// turns to the tree reader, whose bodies are in record_text.h and need no line here.
MODELS_DEFINE_TEXT_READER(Favorite);
MODELS_DEFINE_TEXT_READER(CoreFact);
MODELS_DEFINE_TEXT_READER(KnowledgeEntity);
MODELS_DEFINE_TEXT_READER(KnowledgePatch);
MODELS_DEFINE_TEXT_READER(PatchStatsResponse);
MODELS_DEFINE_TEXT_READER(ProfileSummaryResponse);
MODELS_DEFINE_TEXT_READER(Backlink);
MODELS_DEFINE_TEXT_READER(CreateLinkRequest);
MODELS_DEFINE_TEXT_READER(EntityLink);
MODELS_DEFINE_TEXT_READER(LinkedEntity);
MODELS_DEFINE_TEXT_READER(RankedEdge);
MODELS_DEFINE_TEXT_READER(WorkspaceGraphNode);
MODELS_DEFINE_TEXT_READER(WorkspaceGraph);
MODELS_DEFINE_TEXT_READER(HiddenDate);
MODELS_DEFINE_TEXT_READER(Memory);
MODELS_DEFINE_TEXT_READER(MemoryFeedback);
MODELS_DEFINE_TEXT_READER(MemoryHistoryResponse);
// The collection reader is built whether or not a type has an id field: the id is looked up in
// each element's text, so an element without one gives none at run time, not a build error.
MODELS_DEFINE_TEXT_READER(MemorySourceItem);
MODELS_DEFINE_TEXT_READER(SuppressedItem);
MODELS_DEFINE_TEXT_READER(TodayMemoryResponse);
MODELS_DEFINE_TEXT_READER(Attachment);
MODELS_DEFINE_TEXT_READER(CreateNoteRequest);
MODELS_DEFINE_TEXT_READER(Note);
MODELS_DEFINE_TEXT_READER(UpdateNoteRequest);
