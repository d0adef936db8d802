// Test seams of the analyzer data repository: counters, fault injection, scripted flow verdicts,
// file-flag fixtures and the reset hook.

#include "host/standin/sdr_control.h"

#include "host/standin/standin.h"

#include <set>

namespace standin::sdr
{
namespace
{
// Every seam setting lives in one struct, so reset_seams restores all defaults, counters included,
// with one assignment.
struct seam_state
{
    counters count;
    bool fail_save = false;
    bool fail_create_log = false;
    bool fail_rename = false;
    // Refused operation names are kept in a set: refusing one twice equals refusing it once, and
    // releasing an unrefused name does nothing.
    std::set<std::string> refused;
    // flow_scripted gates the next three fields. While it is false they are never read, even if
    // they hold old values.
    bool flow_scripted = false;
    bool flow_error = false;
    std::string flow_message;
    int flow_line = 0;
};

seam_state& sdr_control_standin()
{
    static seam_state s;
    return s;
}

// Besides the seams, this empties the repository manager, so no document survives into the next
// test.
void reset_seams()
{
    sdr_control_standin() = seam_state();
    SDR_DATA_MANAGER::get_data_repository_manager()->clear();
}

const standin::reset_registrar sdr_control_registrar(&reset_seams);
} // namespace

const counters& get_counters()
{
    return sdr_control_standin().count;
}

void fail_next_save()
{
    sdr_control_standin().fail_save = true;
}

void fail_next_create_new_log()
{
    sdr_control_standin().fail_create_log = true;
}

void fail_rename_stripped(bool fail)
{
    sdr_control_standin().fail_rename = fail;
}

// Example: refuse_write("save", true) then refuse_write("save", false) leaves
// is_write_refused("save") false again.
void refuse_write(const std::string& operation, bool refuse)
{
    if (refuse)
        sdr_control_standin().refused.insert(operation);
    else
        sdr_control_standin().refused.erase(operation);
}

bool is_write_refused(const std::string& operation)
{
    return sdr_control_standin().refused.count(operation) != 0;
}

// Any call marks the verdict as scripted, so set_flow_error(false, "", 0) scripts a success rather
// than clearing the script.
void set_flow_error(bool error, const std::string& message, int line)
{
    sdr_control_standin().flow_scripted = true;
    sdr_control_standin().flow_error = error;
    sdr_control_standin().flow_message = message;
    sdr_control_standin().flow_line = line;
}

void clear_flow_error()
{
    // Clears only the gate; the stored error, message and line stay but are ignored by
    // scripted_flow_error.
    sdr_control_standin().flow_scripted = false;
}

// Returns false without touching any output when nothing is scripted. A null pointer skips just
// that output, so callers can ask for the error flag alone.
bool scripted_flow_error(bool* error, std::string* message, int* line)
{
    if (!sdr_control_standin().flow_scripted)
        return false;
    if (error != nullptr)
        *error = sdr_control_standin().flow_error;
    if (message != nullptr)
        *message = sdr_control_standin().flow_message;
    if (line != nullptr)
        *line = sdr_control_standin().flow_line;
    return true;
}

// The instance must be non-null; it is written through directly.
void set_instance_version_state(SDR_DATA_INSTANCE* instance, bool newer, bool older)
{
    instance->m_newer = newer;
    instance->m_older = older;
}

void set_stripped(SDR_DATA_SESSION* session, const std::string& original_name)
{
    session->m_stripped = true;
    session->m_original_name = original_name;
}

// used is applied to every trigger of every signal set, whatever the value of available.
void set_incremental_route(SDR_DATA_INSTANCE* instance, bool available, bool used)
{
    instance->m_incremental_route_available = available;
    for (const auto& set : instance->m_signal_sets)
        for (const auto& trigger : set->m_triggers)
            trigger->m_using_incremental_route = used;
}

void reset()
{
    reset_seams();
}

namespace detail
{
void count_bracket_opened() { ++sdr_control_standin().count.brackets_opened; }
void count_bracket_closed() { ++sdr_control_standin().count.brackets_closed; }
void count_unbalanced_end() { ++sdr_control_standin().count.unbalanced_ends; }
// Adds the number of brackets still open at close, rather than counting one per call.
void count_unbalanced_at_close(int open) { sdr_control_standin().count.unbalanced_at_close += open; }
void count_undo() { ++sdr_control_standin().count.undos; }
void count_redo() { ++sdr_control_standin().count.redos; }
void count_save() { ++sdr_control_standin().count.saves; }
void count_open() { ++sdr_control_standin().count.opens; }
// The map's operator[] creates a zero entry for a new operation name before incrementing it.
void count_tree_call(const std::string& operation) { ++sdr_control_standin().count.tree_calls[operation]; }

// One-shot: the flag is read and cleared, so only the next save fails. Calling fail_next_save
// twice before a save still makes just one save fail.
bool take_save_failure()
{
    bool fail = sdr_control_standin().fail_save;
    sdr_control_standin().fail_save = false;
    return fail;
}

bool take_create_log_failure()
{
    bool fail = sdr_control_standin().fail_create_log;
    sdr_control_standin().fail_create_log = false;
    return fail;
}

// Unlike the one-shot failures, this flag stays set until fail_rename_stripped(false) or a reset.
bool rename_stripped_fails()
{
    return sdr_control_standin().fail_rename;
}
} // namespace detail
} // namespace standin::sdr
