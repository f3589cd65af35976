#pragma once
// `varnoset-quick-add FILE`: for each typed line of a case file, the first task request a fresh
// capture bar in task mode would submit, as one JSON line. The same pure functions as the
// capture bar: the parse, its merge into the chips and the request build.

#include <nlohmann/json.hpp>

#include <QString>

#include <ostream>

namespace quick_add_tool {

using Json = nlohmann::ordered_json;

// Exit codes: 0 all cases read, 1 some case was bad, 2 the file could not be read.
int runFile(const QString &path, std::ostream &out, std::ostream &err);

// The same over the file's text.
int runText(const std::string &text, std::ostream &out, std::ostream &err);

} // namespace quick_add_tool
