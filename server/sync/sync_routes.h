#pragma once
// Sync: the per-user change feed and the realtime event stream.
//
// GET /sync/changes?since=<cursor>&limit=<n> (limit 1..1000, default 500; above 1000 reads as
// 1000): {"changes": {key: {"upserts": [ids], "deletes": [ids]}}, "next_cursor", "has_more",
// "resync"}. Cursors are change sequence numbers as text, "0" before the first. Only keys with
// entries in the page appear, each with both lists; an id is listed once, under its last
// operation in the page, ids in the order of those operations. A cursor that is not plain digits
// or lies beyond the caller's newest entry answers "resync": true, no changes and the head as
// "next_cursor". Nothing is purged, so no cursor is too old.
//
// GET /realtime/events: Server-Sent Events, "data: {"type":"sync_invalidate","entities":[keys]}"
// after the caller's committed writes (without "entities" when some may have been missed), and
// ": ping" every VARNOSET_SERVER_SSE_PING_SECONDS. A client that hangs up is noticed when a write
// to it fails, so within two ping intervals. Over the caps below: 429 with Retry-After.

namespace server {

class RouteTable;

// Each open event stream holds a worker thread for as long as it lasts, so a user's are bounded
// too, besides the server's maximumEventStreams.
constexpr int maximumEventStreamsPerUser = 8;

void registerSyncRoutes(RouteTable &routes);

} // namespace server
