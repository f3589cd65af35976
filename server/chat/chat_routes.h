#pragma once

namespace server {

class RouteTable;

// The assistant's conversations, each user's own (another's session is 404):
//   GET    /chat/sessions                    {"sessions"}, the newest first
//   POST   /chat/sessions                    {"title"?} -> 201 {"session"}
//   DELETE /chat/sessions/{id}               204
//   GET    /chat/sessions/{id}/messages      {"messages"}, the oldest first
//   POST   /chat/sessions/{id}/messages      {"content" (1 to 20,000 characters once trimmed),
//          "mentions"? (at most 20 of {"entity_type", "entity_id", "display_name"})}: the message
//          is stored, then the reply streams as Server-Sent Events (see chat_runner.h)
//   POST   /chat/sessions/{id}/continue      the rest of a paused reply, as such a stream
//   POST   /chat/sessions/{id}/tool-approvals/{call id}  {"approved", "remember"?
//          ("always_allow", "always_deny")} -> 204; 404 when no reply waits for it. A remembered
//          answer becomes the tool's permission.
// A reply already running in the session answers 409, as does a repeated Idempotency-Key
// ("This message was already sent."); with VARNOSET_SERVER_ASSISTANT_STAND_IN=0 a message or a
// continue answers 503 "The assistant is not available on this server.".
void registerChatRoutes(RouteTable &routes);

} // namespace server
