#pragma once
// The pickers' search match lives with the pickers; the organize names stay for callers.

#include "app/components/pickers/state/search_match.h"

namespace organize {

using pickers::containsIgnoringCase;
using pickers::matchesSearchQuery;

} // namespace organize
