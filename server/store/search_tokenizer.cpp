/*
 * Makes searchTokens available to SQLite's FTS5 as a named tokenizer. Registration obtains the
 * connection's FTS5 interface through an SQL call and hands it three callbacks. FTS5 then calls
 * tokenize with a piece of text, and the tokens go back one by one through the addToken callback
 * it supplied.
 */
#include "server/store/search_tokenizer.h"

#include "server/store/database.h"
#include "server/text/search_text.h"

#include <sqlite3.h>

#include <exception>

namespace server {

namespace {

// FTS5 hands out its interface by writing to a pointer bound under the type name "fts5_api_ptr",
// which must match exactly. Without FTS5 the prepare fails and the result stays null, which the
// caller tests.
fts5_api *ftsApi(sqlite3 *db)
{
    fts5_api *api = nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(statement, 1, static_cast<void *>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return api;
}

// The tokenizer keeps no state: its instance is only a non-null handle.
int create(void *, const char **, int, Fts5Tokenizer **out)
{
    // One static address serves every instance, so destroy has nothing to free.
    static int handle = 0;
    *out = reinterpret_cast<Fts5Tokenizer *>(&handle);
    return SQLITE_OK;
}

void destroy(Fts5Tokenizer *) {}

int tokenize(Fts5Tokenizer *, void *context, int flags, const char *text, int length,
             int (*addToken)(void *, int, const char *, int, int, int))
{
    // The caller is C code, which no exception may cross, so failures leave as result codes.
    try {
        const TextUse use = (flags & FTS5_TOKENIZE_QUERY) ? TextUse::query : TextUse::document;
        for (const SearchToken &token :
             searchTokens(std::string_view(text, std::size_t(length)), use)) {
            // A colocated token shares the position of the one before it, as a synonym does. A
            // result other than SQLITE_OK stops the loop and goes back unchanged.
            const int result = addToken(context, token.colocated ? FTS5_TOKEN_COLOCATED : 0,
                                    token.text.data(), int(token.text.size()), token.start,
                                    token.end);
            if (result != SQLITE_OK)
                return result;
        }
        return SQLITE_OK;
    } catch (const std::bad_alloc &) {
        return SQLITE_NOMEM;
    } catch (...) {
        return SQLITE_ERROR;
    }
}

} // namespace

void registerSearchTokenizer(sqlite3 *db)
{
    fts5_api *api = ftsApi(db);
    if (!api)
        throw DatabaseError("this SQLite has no FTS5", SQLITE_ERROR);
    fts5_tokenizer tokenizer{create, destroy, tokenize};
    const int result = api->xCreateTokenizer(api, "varnoset", nullptr, &tokenizer, nullptr);
    if (result != SQLITE_OK)
        throw DatabaseError("cannot register the search tokenizer", result);
}

} // namespace server
