// varnoset-quick-add FILE: see quick_add_tool.h.

#include "tools/quick_add/quick_add_tool.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as one, so 2 means exactly one FILE. Exit code 2 is also what
    // runFile gives for an unreadable file.
    if (args.size() != 2) {
        std::cerr << "usage: varnoset-quick-add FILE\n";
        return 2;
    }
    std::ios::sync_with_stdio(false);
    return quick_add_tool::runFile(args.at(1), std::cout, std::cerr);
}
