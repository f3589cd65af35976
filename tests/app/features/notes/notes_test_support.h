/*
 * Gives the note tests a fixture built on the one for tasks: it adds the notes module after the
 * base setup, posts notes straight to the server, and turns a caught failure into its HTTP status.
 */
#pragma once
// The note tests' server fixture: the notes feature registered, notes made past the client, and
// the status of a failure.

#include "app/features/notes/notes_module.h"
#include "app/features/notes/state/note_list_units.h"
#include "tests/app/features/tasks/task_test_support.h"

namespace notes_test {

class NotesOnServer : public tasks_test::TasksOnServer {
protected:
    void SetUp() override
    {
        TasksOnServer::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so this check keeps the
        // module from being registered on a half-made fixture.
        if (HasFatalFailure())
            return;
        notes::registerModule();
    }
    models::Note makeServerNote(const QString &title,
                                toolkit::json::Json extra = toolkit::json::Json::object())
    {
        using tasks_test::text;
        toolkit::json::Json body{{"id", text(tasks_test::newId())}, {"title", text(title)}};
        // Merged last, so an "id" or "title" in extra replaces the one made above.
        body.update(extra);
        return models::fromJson<models::Note>(send("POST", "/notes", body));
    }
    // Needs a non-null pointer, since rethrowing a null one is undefined. An exception of another
    // type gives nullopt.
    static std::optional<int> statusOf(const std::exception_ptr &failure)
    {
        try {
            std::rethrow_exception(failure);
        } catch (const api::ApiRequestError &error) {
            return error.statusCode();
        } catch (...) {
        }
        return std::nullopt;
    }
};

} // namespace notes_test
