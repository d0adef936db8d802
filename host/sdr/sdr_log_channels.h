#pragma once
// Which channel of a data log holds the samples of each row of a node list. A log keeps the
// names of the wires it was acquired from, in channel order; a leaf row reads the channel of its
// own name, whatever became of the list since the acquisition (rows deleted, inserted, moved,
// copied, grouped or renamed), so no row ever shows another wire's samples. Every reader of a
// log's samples maps its rows through here.

#include "host/sdr/sdr_data_model.h"

#include <string>
#include <vector>

// The names of the log's first `channels` channels as it was acquired. A log that kept none (an
// older file) takes the names of its signal set's present wires; a channel left without a name
// is "" and matches no row.
std::vector<std::string> sdr_log_channel_names(const SDR_DATA_LOG& log, int channels);

// For each row of `list`, the channel that holds its samples in a log with the channel names
// `names`: -1 for a group row and for a leaf whose wire the log did not acquire. The leaves of
// one name take that name's channels in order (a run acquires every leaf, copies included); a
// leaf past them, a copy made since, reads the last of them: it is the same wire.
std::vector<int> sdr_log_channels_of_rows(const std::vector<std::string>& names, const SDR_NODE_LIST& list);
