#pragma once
// The names the application and the file selection plug-in share; no Qt Widgets here, so state
// code can include it.
//
// "openFile" {"title", "extensions": [texts without a dot]} answers {"name", "path"} of the one
// file chosen, or null when cancelled. "saveFile" {"title", "suggestedName", "extensions",
// "bytes"} writes the bytes unchanged where the user chose and answers that path, or null when
// cancelled; a file that could not be written answers the error "write_failed".

namespace plugins::file_selector {

inline constexpr char kRegistrarName[] = "FileSelectorPlugin";
inline constexpr char kChannel[] = "varnoset/file_selector";
inline constexpr char kOpenFile[] = "openFile";
inline constexpr char kSaveFile[] = "saveFile";
inline constexpr char kWriteFailed[] = "write_failed";

} // namespace plugins::file_selector
