// varnoset-release: see release_tool.h.
#include "tools/release/release_tool.h"

#include <QCoreApplication>

// Passes the program name along too, since run looks for the command at index 1.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return release_tool::run(QCoreApplication::arguments(), stdout, stderr);
}
