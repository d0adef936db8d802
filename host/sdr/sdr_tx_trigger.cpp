// SDR_TX_TRIGGER: binding to the entry's active trigger, the trigger list's own operations
// (add, drop, used counts, data-list sync) and the levels.
#include "host/sdr/sdr_tx_trigger.h"

#include "host/sdr/sdr_tx_session.h"
#include "host/sdr/sdr_tx_signal_set.h"

#include <cstring>

namespace
{
// Counts as a trigger node only for the two capture types that feed the trigger;
// get_trigger_nodes_used() passes it to count_leaves().
bool takes_trigger(const SDR_NODE_ROW& row)
{
    return row.capture_type == SDR_WTYPE_TRIGGER_ONLY || row.capture_type == SDR_WTYPE_DATA_AND_TRIGGER;
}

// Storage use follows the row's own flag, whatever its capture type.
bool takes_storage(const SDR_NODE_ROW& row)
{
    return row.storage_enabled;
}
} // namespace

// The selector starts on the entry the object is bound to; set_power_up_selector() can move it
// later, and pattern_copy() follows the selector, not m_power_up_entry.
SDR_TX_TRIGGER::SDR_TX_TRIGGER(SDR_TX_SESSION* session, SDR_DATA_INSTANCE* instance, bool power_up_entry)
    : SDR_TX_SIGNAL_NODES(session, instance), m_power_up_entry(power_up_entry), m_power_up_selector(power_up_entry)
{
}

SDR_TX_TRIGGER::~SDR_TX_TRIGGER() = default;

// Null whenever no trigger is bound; the getters below check this and fall back to a default
// value.
const SDR_TRIGGER_STATE* SDR_TX_TRIGGER::state() const
{
    const SDR_DATA_TRIGGER* t = trigger();
    return t != nullptr ? &t->state() : nullptr;
}

// Runs `apply` on the editable state inside one edit scope, so the change goes through edit(), the
// recording path, not edit_transient(); returns false and runs nothing when no trigger is bound.
bool SDR_TX_TRIGGER::write(const std::function<void(SDR_TRIGGER_STATE&)>& apply)
{
    SDR_DATA_TRIGGER* t = trigger();
    if (t == nullptr)
        return false;
    SDR_EDIT_SCOPE scope(m_instance);
    apply(t->edit());
    return true;
}

const SDR_NODE_LIST* SDR_TX_TRIGGER::rows() const
{
    const SDR_TRIGGER_STATE* s = state();
    return s != nullptr ? &s->trigger_list : nullptr;
}

SDR_NODE_LIST* SDR_TX_TRIGGER::edit_rows(bool undoable)
{
    SDR_DATA_TRIGGER* t = trigger();
    if (t == nullptr)
        return nullptr;
    // edit() is the path that records the change; edit_transient() writes without a step, as
    // refresh_derived_data() needs.
    return undoable ? &t->edit().trigger_list : &t->edit_transient().trigger_list;
}

SDR_PATTERN_COPY SDR_TX_TRIGGER::pattern_copy() const
{
    return m_power_up_selector ? SDR_COPY_POWER_UP : SDR_COPY_NORMAL;
}

void SDR_TX_TRIGGER::structure_changed(const std::vector<int>& removed_links)
{
    (void)removed_links; // the data list follows through the sync
    // The whole data list is re-synced instead of using the removed link ids.
    sync_data_list();
}

void SDR_TX_TRIGGER::sync_data_list(bool as_edit)
{
    SDR_DATA_TRIGGER* t = trigger();
    // Without a bound trigger nothing is synced; as_edit is handed on to the signal set unchanged.
    if (t != nullptr)
        SDR_TX_SIGNAL_SET::sync_data_list(t->m_signal_set, t, as_edit);
}

// ---- binding ---------------------------------------------------------------------------------

void SDR_TX_TRIGGER::set_power_up_selector(bool power_up)
{
    // The flag is stored even without a session; only the session's editing mode needs one.
    m_power_up_selector = power_up;
    if (m_session != nullptr)
        m_session->set_power_up_editing(power_up);
}

SDR_DATA_TRIGGER* SDR_TX_TRIGGER::get_data_trigger()
{
    return trigger();
}

// Derived data lives in the rows themselves; a list that came from outside the node-list
// operations (a file, a fixture) or that an undo step brought back is brought in line here. That
// is never an edit of its own: a step recorded here would drop the redo of the step just undone.
void SDR_TX_TRIGGER::refresh_derived_data()
{
    refresh_derived_data(trigger());
}

void SDR_TX_TRIGGER::refresh_derived_data(SDR_DATA_TRIGGER* t)
{
    if (t == nullptr)
        return;
    // The tree is recomputed on a copy that shares the rows: it writes (and so gives the copy a
    // version of its own) only rows whose derived fields were out of date.
    SDR_NODE_LIST list = t->state().trigger_list;
    // recompute_tree() runs on the copy, not on the stored list.
    recompute_tree(list);
    // Comparing versions shows whether recompute_tree() wrote anything: an untouched copy keeps
    // the shared version, so an up-to-date list costs no write and no detach.
    if (list.version() != t->state().trigger_list.version())
        t->edit_transient().trigger_list = list;
    // The data list is synced in every case, with as_edit false, so no step is recorded.
    SDR_TX_SIGNAL_SET::sync_data_list(t->m_signal_set, t, false);
}

void SDR_TX_TRIGGER::sync_upon_capture_type_change()
{
    sync_data_list();
}

// ---- nodes -----------------------------------------------------------------------------------

bool SDR_TX_TRIGGER::add_node(const char* name, SDR_DATA_SIGNAL_TYPE type, SDR_DATA_WIRE_TAP_MODE tap_mode,
                              bool allow_duplicate)
{
    const SDR_NODE_LIST* list = rows();
    // A null or empty name, an unbound trigger or a refusal returns false before anything is
    // checked or written.
    if (list == nullptr || name == nullptr || *name == '\0' || is_refused("add_node"))
        return false;
    // Duplicates are looked up in the cached leaf-name index; group rows never clash with a leaf
    // name.
    if (!allow_duplicate && has_leaf_named(*list, name))
        return false;
    if (!text_fits(name, "the node name") || !has_row_room(1, 2))
        return false;
    // Taken before the edit so note_leaf_added() can tell whether the name index matched the list
    // just before this row.
    const uint64_t version_before = list->version();
    SDR_NODE_ROW row;
    row.link_id = next_link_id();
    row.name = name;
    row.signal_type = type;
    row.tap_mode = tap_mode;
    // New nodes feed both data and trigger, and their levels are fitted to the current trigger
    // level count.
    row.capture_type = SDR_WTYPE_DATA_AND_TRIGGER;
    fit_levels(row, get_num_trigger_levels());
    // The trigger-list append and the data-list append share this one scope.
    SDR_EDIT_SCOPE scope(m_instance);
    SDR_NODE_LIST* rows_out = edit_rows(true);
    append_leaf(*rows_out, row);
    // A new top-level leaf simply ends the data list too: no sync, no recompute (a bus of
    // 4096 bits is added one node at a time).
    SDR_DATA_SIGNAL_SET* set = trigger()->m_signal_set;
    if (set != nullptr && sdr_takes_data(row))
    {
        // link_row is the new row's index in the trigger list, e.g. 7 when the list held 7 rows
        // before the append; it is set only for rows that take data.
        row.link_row = rows_out->size() - 1;
        append_leaf(set->edit().data_list, row);
    }
    note_leaf_added(version_before, *rows_out, row.name);
    return true;
}

bool SDR_TX_TRIGGER::has_leaf_named(const SDR_NODE_LIST& list, const std::string& name)
{
    // The index is rebuilt only when the list version moved since the last build, so repeated adds
    // tracked by note_leaf_added() skip the full scan.
    LEAF_NAME_INDEX& index = m_leaf_names;
    if (index.version != list.version())
    {
        index.names.clear();
        for (const SDR_NODE_ROW& row : list)
        {
            if (!is_group_row(row))
                index.names.insert(row.name);
        }
        index.version = list.version();
    }
    return index.names.count(name) != 0;
}

void SDR_TX_TRIGGER::note_leaf_added(uint64_t version_before, const SDR_NODE_LIST& list, const std::string& name)
{
    LEAF_NAME_INDEX& index = m_leaf_names;
    // Only an index that was valid for the list before this row stays valid with it.
    if (index.version != version_before)
        return;
    // A stale index is left stale here; the next has_leaf_named() call rebuilds it from the list.
    index.names.insert(name);
    index.version = list.version();
}

bool SDR_TX_TRIGGER::drop_tapped_node(const char* name)
{
    const SDR_NODE_LIST* list = rows();
    if (list == nullptr || name == nullptr)
        return false;
    // Only the first leaf with that name is removed and group rows are skipped; returns false when
    // no leaf matches or delete_node() removed nothing.
    for (int i = 0; i < list->size(); ++i)
    {
        if (!is_group_row(list->at(i)) && list->at(i).name == name)
            return delete_node(i, i) > 0;
    }
    return false;
}

int SDR_TX_TRIGGER::count_leaves(bool (*counts)(const SDR_NODE_ROW&)) const
{
    // Group rows never count, and with no bound trigger the count is 0.
    const SDR_NODE_LIST* list = rows();
    int used = 0;
    if (list != nullptr)
    {
        for (const SDR_NODE_ROW& row : *list)
            used += !is_group_row(row) && counts(row) ? 1 : 0;
    }
    return used;
}

int SDR_TX_TRIGGER::get_trigger_nodes_used() const
{
    return count_leaves(takes_trigger);
}

int SDR_TX_TRIGGER::get_data_nodes_used() const
{
    // sdr_takes_data is the same predicate add_node() uses to decide whether a new row enters the
    // data list.
    return count_leaves(sdr_takes_data);
}

int SDR_TX_TRIGGER::get_sq_nodes_used() const
{
    return count_leaves(takes_storage);
}

bool SDR_TX_TRIGGER::is_valid_node_name(const char* name) const
{
    const SDR_TRIGGER_STATE* s = state();
    if (s == nullptr || name == nullptr)
        return false;
    // The name set is built once per state and stored in it, so later calls on the same state only
    // look up; it is a separate cache from m_leaf_names.
    if (s->leaf_names == nullptr)
    {
        auto names = std::make_shared<std::unordered_set<std::string>>();
        for (const SDR_NODE_ROW& row : s->trigger_list)
        {
            if (!is_group_row(row))
                names->insert(row.name);
        }
        s->leaf_names = std::move(names);
    }
    return s->leaf_names->count(name) != 0;
}

// ---- levels ----------------------------------------------------------------------------------

int SDR_TX_TRIGGER::get_num_levels() const
{
    const SDR_TRIGGER_STATE* s = state();
    return s != nullptr ? int(s->levels.size()) : 0;
}

bool SDR_TX_TRIGGER::set_num_levels(int count)
{
    // Counts outside 1..SDR_MAX_TRIGGER_LEVELS are refused; an unchanged count returns true
    // without recording a step.
    if (state() == nullptr || count < 1 || count > SDR_MAX_TRIGGER_LEVELS || is_refused("set_num_levels"))
        return false;
    if (count == get_num_levels())
        return true;
    return write([count](SDR_TRIGGER_STATE& s) {
        const int old = int(s.levels.size());
        // Shrinking drops the last levels; growing names only the new ones, e.g. going from 2 to 4
        // names levels 2 and 3 with sdr_default_level_name().
        s.levels.resize(size_t(count));
        for (int i = old; i < count; ++i)
            s.levels[size_t(i)].name = sdr_default_level_name(i);
        // Every row is refitted to the new count in the same write.
        for (SDR_NODE_ROW& row : s.trigger_list)
            fit_levels(row, count);
    });
}

const char* SDR_TX_TRIGGER::get_level_name(int level) const
{
    const SDR_TRIGGER_STATE* s = state();
    // Null for an unbound trigger or an index outside the level list; set_level_name() relies on
    // this as its range check.
    if (s == nullptr || level < 0 || level >= int(s->levels.size()))
        return nullptr;
    return s->levels[size_t(level)].name.c_str();
}

bool SDR_TX_TRIGGER::set_level_name(int level, const char* name)
{
    if (get_level_name(level) == nullptr || name == nullptr)
        return false;
    // An identical name returns true without a step; the length check runs only for a changed
    // name.
    if (std::strcmp(get_level_name(level), name) == 0)
        return true;
    const std::string value = name;
    if (!text_fits(value, "the trigger condition name"))
        return false;
    return write([level, &value](SDR_TRIGGER_STATE& s) { s.levels[size_t(level)].name = value; });
}

SDR_DATA_TRIGGER_LEVEL_TYPE SDR_TX_TRIGGER::get_level_type(int index, bool sq) const
{
    const SDR_TRIGGER_STATE* s = state();
    if (s == nullptr)
        return SDR_LTYPE_BASIC_AND;
    // sq selects the fixed set of SDR_NUM_SQ_PATTERNS storage-qualifier patterns instead of the
    // levels; an unbound trigger or an out-of-range index gives SDR_LTYPE_BASIC_AND, the same as a
    // stored basic AND.
    if (sq)
        return index >= 0 && index < SDR_NUM_SQ_PATTERNS ? s->sq_patterns[index].type : SDR_LTYPE_BASIC_AND;
    return index >= 0 && index < int(s->levels.size()) ? s->levels[size_t(index)].type : SDR_LTYPE_BASIC_AND;
}

bool SDR_TX_TRIGGER::set_level_type(int index, bool sq, SDR_DATA_TRIGGER_LEVEL_TYPE type)
{
    const SDR_TRIGGER_STATE* s = state();
    const int count = sq ? SDR_NUM_SQ_PATTERNS : get_num_levels();
    // The type must lie within SDR_LTYPE_BASIC_AND..SDR_LTYPE_ADVANCED and the index within the
    // chosen set.
    if (s == nullptr || index < 0 || index >= count || type < SDR_LTYPE_BASIC_AND || type > SDR_LTYPE_ADVANCED)
        return false;
    if (get_level_type(index, sq) == type)
        return true;
    return write([index, sq, type](SDR_TRIGGER_STATE& w) {
        (sq ? w.sq_patterns[index].type : w.levels[size_t(index)].type) = type;
    });
}

bool SDR_TX_TRIGGER::is_level_enabled(int level) const
{
    const SDR_TRIGGER_STATE* s = state();
    // Out-of-range levels read as disabled.
    return s != nullptr && level >= 0 && level < int(s->levels.size()) && s->levels[size_t(level)].enabled;
}

bool SDR_TX_TRIGGER::set_level_enabled(int level, bool on)
{
    // An unbound trigger has zero levels, so every index fails here.
    if (level < 0 || level >= get_num_levels())
        return false;
    if (is_level_enabled(level) == on)
        return true;
    return write([level, on](SDR_TRIGGER_STATE& s) { s.levels[size_t(level)].enabled = on; });
}
