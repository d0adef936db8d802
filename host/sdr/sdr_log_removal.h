#pragma once
// Removing many logs of one trigger at once. Taken one at a time, each removal looks its log
// up by name and closes the gap it leaves, both walks of the logs kept: deleting half of a
// night of autorun would walk the list once per log.

#include <string>
#include <vector>

class SDR_DATA_TRIGGER;

// Removes the logs named, as removing them one at a time would: the first log of each name goes
// (of a name given twice, the first two), and a shown log that goes leaves the nearest kept log
// before it shown, or the first one. The logs are parked by the session (removing a log cannot
// be undone). Time linear in the trigger's logs. False when a name had no log left to remove.
bool sdr_remove_logs(SDR_DATA_TRIGGER* trigger, const std::vector<std::string>& names);
