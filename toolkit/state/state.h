#pragma once
// The state container with named units, in one include.

#include "toolkit/state/async_value.h"
#include "toolkit/state/container.h"
#include "toolkit/state/unit.h"
#include "toolkit/state/units.h"
#include "toolkit/state/watch.h"
