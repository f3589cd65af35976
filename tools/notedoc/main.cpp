// varnoset-notedoc: see notedoc_tool.h.

#include "tools/notedoc/notedoc_tool.h"
#include "toolkit/log/log.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

// Exit codes tell a caller what went wrong: 2 for bad arguments, before standard input is touched,
// 1 when the conversion throws, 0 once the output is written.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // What the conversions log goes to standard error only, never to the application's log file.
    toolkit::log::setLogFile(QString());
    // mid(1) drops the program name, so parseArguments sees option and value pairs from index 0.
    const std::optional<notedoc_tool::Conversion> conversion = notedoc_tool::parseArguments(app.arguments().mid(1));
    if (!conversion) {
        std::cerr << notedoc_tool::kUsage;
        return 2;
    }
    std::ios::sync_with_stdio(false);
    // Read whole and byte for byte, line ends included; the output is likewise written by size,
    // with no newline added.
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    try {
        const QByteArray output = notedoc_tool::convert(*conversion, QByteArray::fromStdString(input));
        std::cout.write(output.constData(), output.size());
    } catch (const std::exception &error) {
        std::cerr << "varnoset-notedoc: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
