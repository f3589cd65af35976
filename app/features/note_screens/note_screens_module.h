#pragma once
// The notes screens: "/notes", "/journal" and today's note card in Today's slot. They stand above
// the notes feature and the painted task lists they are drawn with.

namespace note_screens {

void registerModule();

} // namespace note_screens
