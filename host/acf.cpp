// Project-assignment stand-in: an in-memory assignment store with the revision's locks.
#include "host/acf.h"

#include "host/ntfq.h"
#include "host/standin/acf_control.h"
#include "host/standin/standin.h"


namespace
{
// Holds the one shared state read and written by every ACF_MANAGER method and by the standin::acf
// controls. Both maps are keyed by variable type: committed is what get_assignment finds after a
// commit, pending is what set_assignment wrote under the current write lock.
struct acf_state
{
    bool project_open = false;
    std::string project_dir;
    bool read_locked = false;
    bool write_locked = false;
    bool refuse_write_lock = false;
    bool manager_absent = false;
    bool refuse_read_lock = false;
    int commits = 0;
    std::map<int, ACF_ASSIGNMENT> committed;
    // Written under the write lock; null entries are not used.
    std::map<int, ACF_ASSIGNMENT> pending;
};

// The state is a function-local static, so it is built on first use whatever order other static
// objects are initialised in.
acf_state& acf_standin()
{
    static acf_state s;
    return s;
}

// Assigning a default acf_state clears the locks, the refusals, the commit count and both maps in
// one step.
void reset_acf()
{
    acf_standin() = acf_state();
}

const standin::reset_registrar acf_registrar(&reset_acf);
} // namespace

// An index outside 0 to ACF_MAX_ARGUMENTS - 1 is dropped. A null value is stored as an empty
// string, so has_argument still reports that index as present.
void ACF_MGR_INPUT_PARAMETERS::set_argument(int index, const char* value)
{
    if (index >= 0 && index < ACF_MAX_ARGUMENTS)
        m_arguments[index] = value ? value : "";
}

bool ACF_MGR_INPUT_PARAMETERS::has_argument(int index) const
{
    return m_arguments.count(index) != 0;
}

// Returns null for an index never set; otherwise a pointer into the stored string, valid until
// that index is set again.
const char* ACF_MGR_INPUT_PARAMETERS::get_argument(int index) const
{
    const auto it = m_arguments.find(index);
    return it == m_arguments.end() ? nullptr : it->second.c_str();
}

const char* ACF_ASSIGNMENT::get_value(bool) const
{
    return m_value.c_str();
}

bool ACF_ASSIGNMENT::does_argument_exist(int index) const
{
    return m_arguments.count(index) != 0;
}

const char* ACF_ASSIGNMENT::get_argument_value(int index) const
{
    const auto it = m_arguments.find(index);
    return it == m_arguments.end() ? nullptr : it->second.c_str();
}

// The manager object always exists; set_manager_present(false) only makes this return null.
ACF_MANAGER* ACF_MANAGER::get_acf_manager()
{
    static ACF_MANAGER manager;
    return acf_standin().manager_absent ? nullptr : &manager;
}

bool ACF_MANAGER::is_project_open()
{
    return acf_standin().project_open;
}

// Returns an empty path while no project is open; otherwise the path carries the trailing '/' that
// set_project adds.
const char* ACF_MANAGER::get_project_path()
{
    return acf_standin().project_open ? acf_standin().project_dir.c_str() : "";
}

bool ACF_MANAGER::is_read_locked()
{
    return acf_standin().read_locked;
}

bool ACF_MANAGER::is_write_locked()
{
    return acf_standin().write_locked;
}

// The call is recorded even when refused. A refused lock leaves read_locked false, and only
// is_read_locked shows the refusal.
void ACF_MANAGER::read_lock()
{
    standin::record_call("acf:read_lock()");
    if (!acf_standin().refuse_read_lock)
        acf_standin().read_locked = true;
}

void ACF_MANAGER::read_unlock()
{
    standin::record_call("acf:read_unlock()");
    acf_standin().read_locked = false;
}

// Fails with no project open, with refusal switched on, or while the lock is already held, so a
// second lock before an unlock returns false.
bool ACF_MANAGER::write_lock(bool)
{
    auto& s = acf_standin();
    standin::record_call("acf:write_lock()");
    if (!s.project_open || s.refuse_write_lock || s.write_locked)
        return false;
    s.write_locked = true;
    return true;
}

// Unlocking without the lock returns false and posts nothing. With commit, each pending entry
// overwrites the committed one of its type, and commits grows even when pending was empty. Without
// commit, pending is simply discarded.
bool ACF_MANAGER::write_unlock(bool commit)
{
    auto& s = acf_standin();
    standin::record_call(commit ? "acf:write_unlock(true)" : "acf:write_unlock(false)");
    if (!s.write_locked)
        return false;
    if (commit)
    {
        for (auto& entry : s.pending)
            s.committed[entry.first] = entry.second;
        ++s.commits;
    }
    s.pending.clear();
    s.write_locked = false;
    // The host tells every listener once committed assignments may have changed.
    if (commit)
        ntfq_post(ntfq_get_message("NTFQ_MSG_ACF_ASSIGNMENTS_CHANGED"), 0, false);
    return true;
}

// Pending wins over committed, so a writer reads back its own uncommitted values. Example:
// committed type 3 is "a" and "b" is set under the lock; this returns "b" until
// write_unlock(false), then "a" again.
ACF_ASSIGNMENT* ACF_MANAGER::get_assignment(const ACF_MGR_INPUT_PARAMETERS& parameters)
{
    auto& s = acf_standin();
    if (!s.project_open)
        return nullptr;
    const int type = parameters.get_variable_type();
    auto it = s.pending.find(type);
    if (it != s.pending.end())
        return &it->second;
    it = s.committed.find(type);
    return it == s.committed.end() ? nullptr : &it->second;
}

// Copies only the set arguments below ACF_MAX_ARGUMENTS. The returned pointer is into pending, so
// it holds only until write_unlock clears it.
ACF_ASSIGNMENT* ACF_MANAGER::set_assignment(const ACF_MGR_INPUT_PARAMETERS& parameters, const char* value)
{
    auto& s = acf_standin();
    if (!s.write_locked)
        return nullptr;
    ACF_ASSIGNMENT assignment;
    assignment.m_value = value ? value : "";
    for (int i = 0; i < ACF_MAX_ARGUMENTS; ++i)
        if (parameters.has_argument(i))
            assignment.m_arguments[i] = parameters.get_argument(i);
    standin::record_call("acf:set_assignment(" + std::to_string(parameters.get_variable_type()) + ", " +
                         assignment.m_value + ")");
    ACF_ASSIGNMENT& stored = s.pending[parameters.get_variable_type()];
    stored = assignment;
    return &stored;
}

namespace standin::acf
{
// A non-empty directory gets a trailing '/': "/p" becomes "/p/", while "" stays "".
void set_project(bool open, const std::string& project_dir)
{
    auto& s = acf_standin();
    s.project_open = open;
    s.project_dir = project_dir;
    if (!s.project_dir.empty() && s.project_dir.back() != '/')
        s.project_dir += '/';
}

// Writes committed directly, skipping the locks, the commit count and the change message.
void set_assignment(int variable_type, const std::string& value, const std::map<int, std::string>& arguments)
{
    ACF_ASSIGNMENT assignment;
    assignment.m_value = value;
    assignment.m_arguments = arguments;
    acf_standin().committed[variable_type] = assignment;
}

void clear_assignment(int variable_type)
{
    acf_standin().committed.erase(variable_type);
}

bool has_assignment(int variable_type)
{
    return acf_standin().committed.count(variable_type) != 0;
}

// A missing type reads as "", the same as an empty value; has_assignment tells the two apart.
std::string assignment_value(int variable_type)
{
    const auto it = acf_standin().committed.find(variable_type);
    return it == acf_standin().committed.end() ? std::string() : it->second.m_value;
}

std::map<int, std::string> assignment_arguments(int variable_type)
{
    const auto it = acf_standin().committed.find(variable_type);
    return it == acf_standin().committed.end() ? std::map<int, std::string>() : it->second.m_arguments;
}

void set_manager_present(bool present)
{
    acf_standin().manager_absent = !present;
}

void refuse_write_lock(bool refuse)
{
    acf_standin().refuse_write_lock = refuse;
}

void refuse_read_lock(bool refuse)
{
    acf_standin().refuse_read_lock = refuse;
}

int commit_count()
{
    return acf_standin().commits;
}
} // namespace standin::acf
