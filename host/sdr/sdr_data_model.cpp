// Construction of the data-side objects and their copy-on-write write access (change counting).

#include "host/sdr/sdr_data_model.h"

#include "host/chi_log_watch.h"
#include "host/sdr/sdr_file_limits.h"
#include "host/sdr/sdr_undo_history.h"
#include "host/sdr/sdr_verify.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Logs, triggers, signal sets

SDR_DATA_LOG::SDR_DATA_LOG(SDR_DATA_TRIGGER* trigger, const std::string& name)
    : m_name(name), m_trigger(trigger)
{
    // A log made for a trigger records that trigger's signal set as the set it was acquired with;
    // a null trigger leaves the set null.
    if (trigger != nullptr)
        m_signal_set = trigger->m_signal_set;
}

SDR_DATA_LOG::~SDR_DATA_LOG()
{
    // This call runs first in the destructor, so every member of the log is still alive while it
    // runs.
    chi_detail::forget_log(this);
}

namespace
{
// N is deduced from both array types, so the two arrays must have the same length at compile time;
// every element is compared in order.
template <class T, size_t N>
bool same_values(const T (&a)[N], const T (&b)[N])
{
    return std::equal(a, a + N, b);
}
} // namespace

// A member added to one of these must be compared below: the file reader keeps a value equal to
// the default out of line, so a member left out would be lost on reading.
static_assert(sizeof(SDR_SQ_PATTERN) == 48 && sizeof(SDR_TRIGGER_IN) == 120 && sizeof(SDR_TRIGGER_OUT) == 112,
              "compare every member in operator==");

bool operator==(const SDR_SQ_PATTERN& a, const SDR_SQ_PATTERN& b)
{
    // adv_modified is a two-element array, so it is compared element by element rather than by
    // address.
    return a.type == b.type && a.expression == b.expression && same_values(a.adv_modified, b.adv_modified);
}

bool operator==(const SDR_TRIGGER_IN& a, const SDR_TRIGGER_IN& b)
{
    return a.enabled == b.enabled && a.source == b.source && a.pin == b.pin && a.node == b.node
           && a.node_post_fitting == b.node_post_fitting && a.node_valid == b.node_valid && a.instance == b.instance
           && a.condition == b.condition;
}

bool operator==(const SDR_TRIGGER_OUT& a, const SDR_TRIGGER_OUT& b)
{
    return a.enabled == b.enabled && same_values(a.selected, b.selected) && a.pin == b.pin && a.instance == b.instance
           && a.instance_tooltip == b.instance_tooltip && a.condition == b.condition
           && a.hps_event_index == b.hps_event_index;
}

std::string sdr_default_level_name(int index)
{
    // The index is 0-based and the name 1-based: index 0 gives "Condition 1", index 2 gives
    // "Condition 3".
    return "Condition " + std::to_string(index + 1);
}

SDR_DATA_TRIGGER::SDR_DATA_TRIGGER(SDR_DATA_SIGNAL_SET* signal_set, const std::string& name)
    : m_signal_set(signal_set), m_state(new SDR_TRIGGER_STATE)
{
    // A new trigger starts with exactly one level, which keeps the rule that levels is never
    // empty. m_level_trees gets one null handle so the handles stay one per level index.
    m_state->name = name;
    SDR_TRIGGER_LEVEL level;
    level.name = sdr_default_level_name(0);
    m_state->levels.push_back(level);
    m_level_trees.resize(1, nullptr);
}

SDR_DATA_TRIGGER::~SDR_DATA_TRIGGER() = default;

SDR_DATA_INSTANCE* SDR_DATA_TRIGGER::get_instance()
{
    return m_signal_set != nullptr ? m_signal_set->m_instance : nullptr;
}

SDR_TRIGGER_STATE& SDR_DATA_TRIGGER::edit()
{
    // A change is counted only when the trigger reaches an instance; a parked trigger, whose
    // signal set is null, is edited without counting.
    if (SDR_DATA_INSTANCE* instance = get_instance())
        instance->note_change();
    return edit_transient();
}

SDR_TRIGGER_STATE& SDR_DATA_TRIGGER::edit_transient()
{
    // Dereferencing the non-const QSharedDataPointer detaches from shared snapshots. The cached
    // leaf names are then dropped, because the caller may change rows; a snapshot keeps its own
    // cache.
    SDR_TRIGGER_STATE& state = *m_state;
    state.leaf_names.reset();
    return state;
}

SDR_DATA_SIGNAL_SET::SDR_DATA_SIGNAL_SET(SDR_DATA_INSTANCE* instance, const std::string& name)
    : m_instance(instance), m_state(new SDR_SIGNAL_SET_STATE)
{
    m_state->name = name;
}

SDR_DATA_SIGNAL_SET::~SDR_DATA_SIGNAL_SET() = default;

SDR_SIGNAL_SET_STATE& SDR_DATA_SIGNAL_SET::edit()
{
    // A parked set, whose instance is null, is edited without counting a change.
    if (m_instance != nullptr)
        m_instance->note_change();
    return *m_state;
}

SDR_SIGNAL_SET_STATE& SDR_DATA_SIGNAL_SET::edit_transient()
{
    return *m_state;
}

SDR_DATA_TRIGGER* SDR_DATA_SIGNAL_SET::get_active_trigger()
{
    // A negative or out-of-range index gives null instead of indexing past the vector.
    if (m_active_trigger < 0 || m_active_trigger >= static_cast<int>(m_triggers.size()))
        return nullptr;
    return m_triggers[m_active_trigger].get();
}

// ---------------------------------------------------------------------------------------------
// Edit scope

SDR_EDIT_SCOPE::SDR_EDIT_SCOPE(SDR_DATA_INSTANCE* instance) : m_instance(instance)
{
    // A bracket opens only on an instance attached to a session. Otherwise m_instance is cleared,
    // so the destructor skips end_edit and begin_edit and end_edit stay paired.
    if (m_instance != nullptr && m_instance->m_session != nullptr)
        m_instance->begin_edit();
    else
        m_instance = nullptr;
}

SDR_EDIT_SCOPE::~SDR_EDIT_SCOPE()
{
    if (m_instance != nullptr)
        m_instance->end_edit();
}

// ---------------------------------------------------------------------------------------------
// Named integer arrays (global data, position data)

int sdr_read_int_data(const SDR_INT_DATA_MAP& data, const char* key, int* values, int capacity)
{
    // Each rejected argument returns -1, the same value as an absent key.
    if (key == nullptr || !SDR_VERIFY(capacity >= 0) || !SDR_VERIFY(values != NULL || capacity == 0))
        return -1;
    auto it = data.find(key);
    if (it == data.end())
        return -1;
    // The stored count is returned even when it exceeds capacity, so a caller can detect
    // truncation. For example, with 5 stored values and capacity 3, 3 are copied and 5 is
    // returned.
    const int count = static_cast<int>(it->second.size());
    std::copy_n(it->second.begin(), std::min(count, capacity), values);
    return count;
}

bool sdr_write_int_data(SDR_INT_DATA_MAP* data, const char* key, const int* values, int count)
{
    // A longer list would make the saved file one that no reader opens.
    if (key == nullptr || !SDR_VERIFY(count >= 0) || !SDR_VERIFY(values != NULL || count == 0) ||
        !SDR_VERIFY(count <= SDR_FILE_LIMITS::MAX_NUMBERS_PER_LIST))
        return false;
    (*data)[key] = std::vector<int>(values, values + count);
    // Any earlier list under the key is replaced. A count of 0 stores an empty list, which a later
    // read answers with 0, not -1.
    return true;
}
