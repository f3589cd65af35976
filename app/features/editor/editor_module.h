#pragma once
// The editor's one entry; it registers nothing yet: the detail screens build the editors.

namespace editor {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace editor
