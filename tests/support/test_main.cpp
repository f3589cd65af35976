// One main for every test program; a program that needs something before the application starts
// (an X server of its own) has its own main calling runTestProgram.
#include "tests/support/test_program.h"

int main(int argc, char **argv)
{
    return testing_support::runTestProgram(argc, argv);
}
