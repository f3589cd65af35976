#pragma once
// Each kind of item adds itself to the search index here; searchIndexer() calls them all.

namespace server {

class SearchIndexer;

void registerTaskSearch(SearchIndexer &indexer);
void registerNoteSearch(SearchIndexer &indexer);
void registerAreaAndProjectSearch(SearchIndexer &indexer);
void registerTagSearch(SearchIndexer &indexer);
void registerGoalSearch(SearchIndexer &indexer);
void registerHabitSearch(SearchIndexer &indexer);
void registerPeopleSearch(SearchIndexer &indexer);
void registerOrganizationSearch(SearchIndexer &indexer);

} // namespace server
