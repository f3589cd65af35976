#pragma once
// One note in full: its page "/notes/<id>" with the note menu, and its view in the detail panel.

namespace note_detail {

void registerModule();

} // namespace note_detail
