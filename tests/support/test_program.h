#pragma once
// The body of every test program's main: a QApplication (offscreen unless QT_QPA_PLATFORM says
// otherwise) so that timers, coroutines and widgets work, Qt's test paths so nothing touches the
// user's files, then every test.

namespace testing_support {

int runTestProgram(int argc, char **argv);

} // namespace testing_support
