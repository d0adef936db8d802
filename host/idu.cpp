// Design-partition stand-in: the incremental compilation mode of the project and its design
// partitions, whose netlist types change inside a modification that commits at its end.
#include "host/idu.h"

#include "host/standin/idu_control.h"
#include "host/standin/standin.h"

#include <set>
#include <vector>

namespace
{
// Process-wide state that every manager method and every partition reads, so all of them see the
// same partitions, the same modification flag and the same scripted failures.
struct idu_state
{
    // When false, get_instance returns null; info_present does the same for get_project_info.
    bool manager_present = true;
    bool info_present = true;
    int mode = 0;
    // True from a successful begin_modify until end_modify or clear_partitions closes it;
    // set_netlist_type refuses any change while it is false.
    bool modifying = false;
    // Owns the partitions; by_path holds only raw pointers into this vector, plus any null entries
    // that add_null_partition_entry adds.
    std::vector<std::unique_ptr<IDU_PARTITION>> partitions;
    IDU_PARTITION_MANAGER::PARTITION_MAP by_path;
    std::set<std::string> failing;
    // Counts only the end_modify calls that committed; discards and scripted commit failures leave
    // it unchanged.
    int committed = 0;
};

idu_state& idu_standin()
{
    static idu_state s;
    return s;
}

void reset_idu()
{
    // Replaces every field with its default and so destroys all owned partitions; the static
    // manager and project-info objects are untouched because they hold no state of their own.
    idu_standin() = idu_state();
}

const standin::reset_registrar idu_registrar(&reset_idu);

// One manager object, shared by get_instance and by every partition that add_partition creates.
IDU_PARTITION_MANAGER& the_manager()
{
    static IDU_PARTITION_MANAGER manager;
    return manager;
}

bool fails(const char* operation)
{
    return idu_standin().failing.count(operation) != 0;
}

// Ends the open modification: applies or drops what each partition has pending.
void close_modification(bool apply)
{
    for (const auto& partition : idu_standin().partitions)
    {
        // A pending value of -1 means "unchanged", so committing keeps the old type; e.g. pending
        // 8 becomes m_netlist_type 8 only when apply is true.
        if (apply && partition->m_pending_netlist_type != -1)
            partition->m_netlist_type = partition->m_pending_netlist_type;
        // Cleared on both paths so the next modification starts with nothing pending.
        partition->m_pending_netlist_type = -1;
    }
    idu_standin().modifying = false;
}
} // namespace

int IDU_PROJECT_INFO::get_effective_incremental_compilation_mode()
{
    return idu_standin().mode;
}

IDU_PARTITION::IDU_PARTITION(IDU_PARTITION_MANAGER* manager, int id, std::string path, int partition_type,
                             int netlist_type)
    : m_netlist_type(netlist_type), m_manager(manager), m_id(id), m_path(std::move(path)),
      m_partition_type(partition_type)
{
}

bool IDU_PARTITION::set_netlist_type(int netlist_type)
{
    standin::record_call("idu:set_netlist_type(" + m_path + ", " + std::to_string(netlist_type) + ")");
    // The call is recorded before the checks, so refused calls also appear in the call log;
    // negative types are refused, which keeps -1 free as the "no change" marker.
    if (m_manager == nullptr || !m_manager->is_modifying() || netlist_type < 0 || fails("set_netlist_type"))
        return false;
    // Only the pending value changes, so get_netlist_type still returns the old type until
    // end_modify(false); a second call in the same modification overwrites the first.
    m_pending_netlist_type = netlist_type;
    return true;
}

IDU_PARTITION_MANAGER* IDU_PARTITION_MANAGER::get_instance()
{
    return idu_standin().manager_present ? &the_manager() : nullptr;
}

IDU_PROJECT_INFO* IDU_PARTITION_MANAGER::get_project_info()
{
    static IDU_PROJECT_INFO info;
    return idu_standin().info_present ? &info : nullptr;
}

IDU_PARTITION* IDU_PARTITION_MANAGER::get_partition_by_short_hpath(const char* path)
{
    // A null path is mapped to end() and yields null without building a string; a null map entry
    // also yields null.
    const auto it = path != nullptr ? idu_standin().by_path.find(path) : idu_standin().by_path.end();
    return it != idu_standin().by_path.end() ? it->second : nullptr;
}

IDU_PARTITION_MANAGER::PARTITION_MAP_ITER IDU_PARTITION_MANAGER::get_partition_map_begin_iter() const
{
    return idu_standin().by_path.begin();
}

IDU_PARTITION_MANAGER::PARTITION_MAP_ITER IDU_PARTITION_MANAGER::get_partition_map_end_iter() const
{
    return idu_standin().by_path.end();
}

bool IDU_PARTITION_MANAGER::begin_modify()
{
    standin::record_call("idu:begin_modify()");
    // Modifications do not nest: a second begin_modify fails and the open one stays open.
    if (idu_standin().modifying || fails("begin_modify"))
        return false;
    idu_standin().modifying = true;
    return true;
}

bool IDU_PARTITION_MANAGER::end_modify(bool discard)
{
    standin::record_call(discard ? "idu:end_modify(true)" : "idu:end_modify(false)");
    if (!idu_standin().modifying)
        return false;
    // A scripted "end_modify" failure turns a commit into a drop: pending types are discarded and
    // the call returns false, while an explicit discard always returns true.
    const bool commit = !discard && !fails("end_modify");
    close_modification(commit);
    idu_standin().committed += commit ? 1 : 0;
    return discard || commit;
}

bool IDU_PARTITION_MANAGER::is_modifying() const
{
    return idu_standin().modifying;
}

namespace standin::idu
{
void set_manager_present(bool present)
{
    idu_standin().manager_present = present;
}

void set_project_info_present(bool present)
{
    idu_standin().info_present = present;
}

void set_incremental_compilation_mode(int mode)
{
    idu_standin().mode = mode;
}

IDU_PARTITION* add_partition(int id, const std::string& path, int partition_type, int netlist_type)
{
    // Each partition points at the shared manager so that set_netlist_type can ask it whether a
    // modification is open.
    auto partition = std::make_unique<IDU_PARTITION>(&the_manager(), id, path, partition_type, netlist_type);
    IDU_PARTITION* added = partition.get();
    idu_standin().partitions.push_back(std::move(partition));
    // A repeated path replaces the map entry; the earlier partition stays owned in partitions, and
    // close_modification still walks it.
    idu_standin().by_path[path] = added;
    return added;
}

void add_null_partition_entry(const std::string& path)
{
    idu_standin().by_path[path] = nullptr;
}

void clear_partitions()
{
    // Drops the pending changes and closes any open modification before the partitions are
    // destroyed; the committed count is not reset.
    close_modification(false);
    idu_standin().by_path.clear();
    idu_standin().partitions.clear();
}

void fail_operation(const std::string& operation, bool fail)
{
    if (fail)
        idu_standin().failing.insert(operation);
    else
        idu_standin().failing.erase(operation);
}

int committed_modifications()
{
    return idu_standin().committed;
}
} // namespace standin::idu
