// Netlist-database manager stand-in: hands out the netlists of the open project and keeps the
// get/release balance per client, so a test sees a handle that was never given back.
#include "host/dbmui.h"

#include "host/acf.h"
#include "host/qui.h"
#include "host/standin/dbmui_control.h"
#include "host/standin/hdb_control.h"
#include "host/standin/standin.h"

#include <map>

namespace
{
struct dbmui_state
{
    bool absent = false;
    std::map<std::string, int> outstanding;
    int handed_out = 0;
    int released = 0;
    int foreign_releases = 0;
    std::string last_client;
    int last_type = 0;
};

dbmui_state& dbmui_standin()
{
    static dbmui_state s;
    return s;
}

void reset_dbmui()
{
    dbmui_standin() = dbmui_state();
}

const standin::reset_registrar dbmui_registrar(&reset_dbmui);

// A null client becomes the empty string, so a null client and "" share one entry in outstanding
// and are recorded the same way in last_client.
std::string client_name(const char* client)
{
    return client != nullptr ? client : "";
}

// A client asking for no particular type gets the pre-synthesis netlist, else the post-fit one.
HDB_NAMESPACE* lend_netlist(HDB_NAMESPACE::PDB_FILE_TYPE type)
{
    if (type != HDB_NAMESPACE::PDB_ANY)
        return standin::hdb::netlist(type);
    HDB_NAMESPACE* names = standin::hdb::netlist(HDB_NAMESPACE::PDB_PRE_SYNTHESIS);
    // Falls back to the post-fit netlist only when the pre-synthesis one is null, and may still
    // return null when neither exists.
    return names != nullptr ? names : standin::hdb::netlist(HDB_NAMESPACE::PDB_POST_FIT);
}
} // namespace

DBMUI_MANAGER* DBMUI_MANAGER::get_dbmui_manager(int)
{
    static DBMUI_MANAGER manager;
    // The manager object is always built; set_absent only hides it from callers.
    return dbmui_standin().absent ? nullptr : &manager;
}

HDB_NAMESPACE* DBMUI_MANAGER::get_hdb_cmp_action_pt_instance(const char* client, HDB_NAMESPACE::PDB_FILE_TYPE type,
                                                             bool, void*, bool)
{
    // The client and type are recorded before the project check, so the last request shows up even
    // when no netlist is lent.
    dbmui_standin().last_client = client_name(client);
    dbmui_standin().last_type = type;
    ACF_MANAGER* project = ACF_MANAGER::get_acf_manager();
    // With no ACF manager or no open project, no netlist is asked for and null is returned.
    HDB_NAMESPACE* names = project != nullptr && project->is_project_open() ? lend_netlist(type) : nullptr;
    if (names != nullptr)
    {
        ++dbmui_standin().outstanding[client_name(client)];
        ++dbmui_standin().handed_out;
    }
    return names;
}

void DBMUI_MANAGER::unget_hdb_cmp_action_pt_instance(HDB_NAMESPACE** handle, const char* client)
{
    if (handle == nullptr || *handle == nullptr)
        return;
    // operator[] adds a zero entry for a client not seen before, so an unknown client's release
    // lands in foreign_releases without changing outstanding_total.
    int& count = dbmui_standin().outstanding[client_name(client)];
    // A release beyond what this client still holds counts as foreign instead of driving its count
    // below zero; the caller's handle is set to null either way.
    if (count > 0)
    {
        --count;
        ++dbmui_standin().released;
    }
    else
        ++dbmui_standin().foreign_releases;
    *handle = nullptr;
}

const char* DBMUI_MANAGER::get_project_revision_name() const
{
    const QUI_PRJ_UI_MGR* project = QUI_PRJ_UI_MGR::get_prj_ui_mgr();
    // Null when there is no project UI manager or no project is open.
    return project != nullptr && project->project_is_open() ? project->get_revision_name() : nullptr;
}

namespace standin::dbmui
{
void set_absent(bool absent)
{
    dbmui_standin().absent = absent;
}

int outstanding(const std::string& client)
{
    const auto it = dbmui_standin().outstanding.find(client);
    // find, not operator[], so asking about a client never adds an entry for it.
    return it == dbmui_standin().outstanding.end() ? 0 : it->second;
}

int outstanding_total()
{
    int total = 0;
    for (const auto& entry : dbmui_standin().outstanding)
        total += entry.second;
    return total;
}

int handed_out()
{
    return dbmui_standin().handed_out;
}

int released()
{
    return dbmui_standin().released;
}

int foreign_releases()
{
    return dbmui_standin().foreign_releases;
}

std::string last_client()
{
    return dbmui_standin().last_client;
}

int last_file_type()
{
    return dbmui_standin().last_type;
}
} // namespace standin::dbmui

void DBMUI_MANAGER::register_manager(void* manager)
{
    // A null and a non-null manager are recorded under two different call names, so a test can
    // tell them apart.
    standin::record_call(manager != nullptr ? "dbmui:register_manager" : "dbmui:register_manager(null)");
}
