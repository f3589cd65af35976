#pragma once
// The contract between the host program and the application library. The host makes the
// engine, loads the library, looks up kAppMainSymbol and calls it once; a zero result means
// the application is set up and the host runs the event loop.
//
// argv holds the command-line arguments as UTF-8, without the program name; argc counts them.

namespace toolkit::engine {

class Engine;

using AppMainFunction = int (*)(Engine *engine, int argc, const char *const *argv);

inline constexpr char kAppMainSymbol[] = "varnoset_app_main";

} // namespace toolkit::engine

// Defined and exported by the application library.
extern "C" int varnoset_app_main(toolkit::engine::Engine *engine, int argc,
                                 const char *const *argv);
