// The channels of a data log that hold the samples of a node list's rows, found by wire name.
#include "host/sdr/sdr_log_channels.h"

#include "host/sdr/sdr_tx_signal_nodes.h"

#include <algorithm>
#include <unordered_map>

std::vector<std::string> sdr_log_channel_names(const SDR_DATA_LOG& log, int channels)
{
    // A negative channel count is read as zero.
    const size_t count = size_t(std::max(0, channels));
    const size_t kept = std::min(log.m_wire_names.size(), count);
    std::vector<std::string> names(log.m_wire_names.begin(), log.m_wire_names.begin() + kept);
    const SDR_DATA_SIGNAL_SET* set = log.get_signal_set();
    const int wires = set != nullptr ? set->get_data_wire_width() : 0;
    // Channels past the kept names take the name of the signal set's wire at the same index. For
    // example, with 3 kept names, 5 channels and 4 wires, channel 3 gets wire 3's name and channel
    // 4 gets "".
    for (int i = int(names.size()); i < int(count); ++i) {
        const SDR_DATA_WIRE* wire = i < wires ? set->get_data_wire_at(i) : nullptr;
        names.push_back(wire != nullptr ? std::string(wire->get_name()) : std::string());
    }
    return names;
}

std::vector<int> sdr_log_channels_of_rows(const std::vector<std::string>& names, const SDR_NODE_LIST& list)
{
    struct CLAIMS
    {
        std::vector<int> channels;
        size_t taken = 0;
    };
    std::unordered_map<std::string, CLAIMS> by_name;
    for (size_t c = 0; c < names.size(); ++c)
        if (!names[c].empty())
            by_name[names[c]].channels.push_back(int(c));
    std::vector<int> channel_of(size_t(list.size()), -1);
    for (int row = 0; row < list.size(); ++row) {
        const SDR_NODE_ROW& r = list.at(row);
        if (SDR_TX_SIGNAL_NODES::is_group_row(r))
            continue;
        const auto found = by_name.find(r.name);
        if (found == by_name.end())
            continue;
        CLAIMS& claims = found->second;
        // The nth leaf with a name takes that name's nth channel, and later leaves take the last.
        // With channels [2, 5] for "clk", three "clk" leaves get 2, 5 and 5; the list is never
        // empty because keys are created only with a push_back.
        channel_of[size_t(row)] = claims.channels[std::min(claims.taken, claims.channels.size() - 1)];
        ++claims.taken;
    }
    return channel_of;
}
