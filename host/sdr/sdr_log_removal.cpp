// Removing many logs of one trigger in one walk of its logs.
#include "host/sdr/sdr_log_removal.h"

#include "host/sdr/sdr_data_model.h"

#include <algorithm>
#include <memory>
#include <functional>
#include <string>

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

// How many logs of each name are still to be taken: an open table of the names given, in one
// block (a removal of half a night of autorun names hundreds of thousands of logs).
class WANTED_NAMES
{
public:
    explicit WANTED_NAMES(const std::vector<std::string>& names) : m_names(names)
    {
        size_t size = 16;
        while (size < 2 * names.size())
            size *= 2;
        m_slots.assign(size, EMPTY);
        m_left.assign(names.size(), 0);
        for (size_t i = 0; i < names.size(); ++i)
        {
            int& first = m_slots[slot_of(names[i])];
            if (first == EMPTY)
                first = int(i);
            ++m_left[size_t(first)];
        }
    }

    // Counts one log of `name` taken; false when no more of that name are wanted.
    bool take(const std::string& name)
    {
        const int first = m_slots[slot_of(name)];
        if (first == EMPTY || m_left[size_t(first)] == 0)
            return false;
        --m_left[size_t(first)];
        return true;
    }

private:
    static constexpr int EMPTY = -1;

    // The slot that holds `name`, or the empty one where it would go.
    size_t slot_of(const std::string& name) const
    {
        const size_t mask = m_slots.size() - 1;
        size_t slot = std::hash<std::string>()(name) & mask;
        while (m_slots[slot] != EMPTY && m_names[size_t(m_slots[slot])] != name)
            slot = (slot + 1) & mask;
        return slot;
    }

    const std::vector<std::string>& m_names;
    std::vector<int> m_slots; // the index of the first given name of the slot's name
    std::vector<int> m_left;  // by that index: how many logs of the name are still wanted
};

// The logs named, marked: the first log of each name (of a name given twice, the first two).
// `unmatched`: how many of the names found no log.
std::vector<bool> logs_named(const SDR_LOG_LIST& logs, const std::vector<std::string>& names, size_t* unmatched)
{
    WANTED_NAMES wanted(names);
    std::vector<bool> taken(logs.size(), false);
    *unmatched = names.size();
    for (size_t i = 0; i < logs.size(); ++i)
    {
        taken[i] = wanted.take(logs[i]->m_name);
        if (taken[i])
            --*unmatched;
    }
    return taken;
}
} // namespace

bool sdr_remove_logs(SDR_DATA_TRIGGER* trigger, const std::vector<std::string>& names)
{
    SDR_DATA_INSTANCE* instance = trigger != nullptr ? trigger->get_instance() : nullptr;
    if (instance == nullptr || instance->m_session == nullptr)
        return false;
    size_t unmatched = 0;
    const std::vector<bool> taken = logs_named(trigger->m_logs, names, &unmatched);
    const int kept = int(std::count(taken.begin(), taken.end(), false));
    if (kept == int(taken.size()))
        return names.empty();
    SDR_LOG_LIST::LOGS logs = trigger->m_logs.take_marked(taken);
    for (int& shown : trigger->m_active_log)
        shown = shown_after(shown, taken, kept);
    trigger->m_log_names.forget();
    instance->note_structural_change();
    instance->m_session->mark_modified();
    for (std::unique_ptr<SDR_DATA_LOG>& log : logs)
        instance->m_session->park(std::move(log));
    return unmatched == 0;
}
