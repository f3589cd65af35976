#pragma once
// The FTS5 tokenizer "varnoset" over searchTokens(): registered on every connection the store
// opens, before the migrations, since the index's tables name it.

struct sqlite3;

namespace server {

// Throws DatabaseError when the connection has no FTS5.
void registerSearchTokenizer(sqlite3 *db);

} // namespace server
