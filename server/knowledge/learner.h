#pragma once
// What the knowledge base learns from the user's own words while no assistant runs: fixed
// English statements in a task's or a note's text propose changes for review. The same proposal
// is never made twice, whatever became of it.

#include "server/context/write_effects.h"

#include <string>
#include <vector>

namespace server {

class WriteScope;

// Inside the write that logged the task or note: the proposals of its text's lines (itemTextLines)
// against the user's current entries.
void learnFromLines(WriteScope &write, const std::vector<std::string> &lines);

// learnFromLines after every write of a task or a note.
[[nodiscard]] WriteEffect learner();

} // namespace server
