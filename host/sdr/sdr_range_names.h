#pragma once
// The name of a bus that says which bits it holds follows its members.

#include "host/sdr/sdr_data_model.h"

// A group named for the bits it holds, "base[hi..lo]", whose members are now other bits of that
// base in the same order (rows deleted, no longer captured, or captured again) is named for what
// it holds ("base[14..0]"); any other name stays, and so does a name another group has. The
// list must be recomputed. True when a name changed.
bool sdr_fit_range_names(SDR_NODE_LIST& list);
