#pragma once
// The assistant's one entry; it registers nothing until the chat is built.

namespace assistant {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace assistant
