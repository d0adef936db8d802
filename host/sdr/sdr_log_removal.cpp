// Removing many logs of one trigger in one walk of its logs.
#include "host/sdr/sdr_log_removal.h"

#include "host/sdr/sdr_data_model.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace
{
// Where a shown log at `shown` is after the logs marked in `taken` went: its new place, or the
// nearest kept log before it when it went itself (the first one when none is, -1 when none is
// left).
int shown_after(int shown, const std::vector<bool>& taken, int kept)
{
    if (shown < 0 || shown >= int(taken.size()))
        return shown;
    const int before = int(std::count(taken.begin(), taken.begin() + shown, false));
    if (!taken[size_t(shown)])
        return before;
    return before > 0 ? before - 1 : (kept > 0 ? 0 : -1);
}
} // namespace

bool sdr_remove_logs(SDR_DATA_TRIGGER* trigger, const std::vector<std::string>& names)
{
    SDR_DATA_INSTANCE* instance = trigger != nullptr ? trigger->get_instance() : nullptr;
    if (instance == nullptr || instance->m_session == nullptr)
        return false;
    std::unordered_map<std::string, int> wanted;
    for (const std::string& name : names)
        ++wanted[name];
    std::vector<bool> taken(trigger->m_logs.size(), false);
    int kept = 0;
    for (size_t i = 0; i < trigger->m_logs.size(); ++i)
    {
        const auto found = wanted.find(trigger->m_logs[i]->m_name);
        taken[i] = found != wanted.end() && found->second > 0;
        if (taken[i])
            --found->second;
        else
            ++kept;
    }
    if (kept == int(taken.size()))
        return names.empty();
    // The list closes a gap by moving the logs after it: every log is taken from the end, where
    // there is nothing to move, and the kept ones go back in their order (the list counts each
    // again after the log it follows now).
    std::vector<std::unique_ptr<SDR_DATA_LOG>> logs(taken.size());
    for (size_t i = taken.size(); i-- > 0;)
        logs[i] = trigger->m_logs.take(i);
    for (size_t i = 0; i < logs.size(); ++i)
        if (!taken[i])
            trigger->m_logs.push_back(std::move(logs[i]));
    for (int& shown : trigger->m_active_log)
        shown = shown_after(shown, taken, kept);
    trigger->m_log_names.forget();
    instance->note_structural_change();
    instance->m_session->mark_modified();
    for (size_t i = 0; i < logs.size(); ++i)
        if (taken[i])
            instance->m_session->park(std::move(logs[i]));
    return std::all_of(wanted.begin(), wanted.end(), [](const auto& name) { return name.second == 0; });
}
