#pragma once

namespace server {

class RouteTable;

// Routes that only tests use, registered only when VARNOSET_SERVER_TEST_ROUTES=1 is set in the
// server's environment (never in normal runs):
//   POST /_test/echo         answers the JSON body it was sent (400 when it is not JSON)
//   GET  /_test/throw?kind=  throws (kind "std": a std::exception; otherwise a non-standard
//                            value) to exercise the 500 path
//   *    /_test/respond      answers a chosen status, headers and delay and counts hits per
//                            "key" (see respond() for the query); replies with the counts
//   GET  /_test/hits?key=    {"key", "hits", and per hit "idempotency_keys",
//                            "authorizations", "user_agents", "accepts"} seen so far
//   POST /_test/change       {"key", "id", "deleted"}: records one change for the caller and
//                            publishes it, as a write route would (401 without a valid token)
//   POST /_test/hold         {"key", "method", "path"}: the next request of that method and path
//                            (without its query) is answered by its route, and its reply is
//                            held back until released (at most 30 s)
//   POST /_test/release      {"key"}: lets the held reply go
//   GET  /_test/hold?key=    {"key", "caught" (a reply is or was held), "released"}
//   GET  /_test/outbox?to=   the mails put in the outbox for that address (every mail without
//                            "to"), oldest first: [{"sent_at", "to", "kind", "subject", "text",
//                            "secret", and "link" when the mail has one}]
//   POST /_test/clock        {"now_ms"}: the server's now from then on (null: the real clock)
//   POST /_test/cut-downloads {"after_bytes", "chunked", "pause_ms"}: release downloads stop
//                            after that many bytes of the length they announced (null: whole
//                            again), go out in chunks without a length, or pause before each
//                            chunk
//   GET  /_test/release-requests {"version_checks", "downloads"} answered so far
//   POST /_test/history      {"days", "completions", "open", "notes", "projects", "areas",
//                            "seed"}: a past of completions over the last days (analytics_seed.h)
//   POST /_test/graph/seed   {"seed", "areas", "projects", "tasks", "series", "notes", "links"}:
//                            a deterministic workspace for the caller, its ids in the reply
//   POST /_test/chat/script  {"frames" (base64 texts), "delay_ms"?, "hang_seconds"?}: the
//                            caller's next assistant reply writes exactly those bytes, frame by
//                            frame, then keeps the stream open that long (401 without a token)
void registerTestRoutes(RouteTable &routes);

} // namespace server
