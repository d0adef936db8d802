// Dynamic-loader stand-in: an in-process registry of support libraries and their functions,
// with load counting and injectable failures.
#include "host/thr.h"

#include "host/standin/standin.h"
#include "host/standin/thr_control.h"

#include <map>
#include <set>
#include <string>

// A handle carries only the library's name. Each successful load allocates a new one, which
// thr_state::loaded owns until it is unloaded or reset.
struct THR_DRL_LIBRARY
{
    std::string name;
};

namespace
{
// Library name -> symbol -> function; filled by the stand-ins at load time, kept across resets.
std::map<std::string, std::map<std::string, void*>>& registry()
{
    static std::map<std::string, std::map<std::string, void*>> r;
    return r;
}

// load_failures maps a library name to the error text its load reports. symbol_failures hides a
// symbol in every library. loaded is the set of live handles. error is the last message.
struct thr_state
{
    std::map<std::string, std::string> load_failures;
    std::set<std::string> symbol_failures;
    std::set<THR_DRL_LIBRARY*> loaded;
    std::string error;
};

thr_state& thr_standin()
{
    static thr_state s;
    return s;
}

// Handles still loaded are deleted here. The fresh state then clears the failures and the error
// but leaves registry() alone.
void reset_thr()
{
    for (THR_DRL_LIBRARY* library : thr_standin().loaded)
        delete library;
    thr_standin() = thr_state();
}

const standin::reset_registrar thr_registrar(&reset_thr);
} // namespace

THR_DRL_HANDLE thr_drl_load(const char* library)
{
    // A null name is treated as the empty string, which is still logged and looked up.
    const std::string name = library != nullptr ? library : "";
    standin::record_call("thr:thr_drl_load(" + name + ")");
    // Injected failures are checked before the registry, so even a registered library can be made
    // to fail.
    const auto failure = thr_standin().load_failures.find(name);
    if (failure != thr_standin().load_failures.end())
    {
        thr_standin().error = failure->second;
        return nullptr;
    }
    if (registry().count(name) == 0)
    {
        thr_standin().error = "cannot load library \"" + name + "\": no such library";
        return nullptr;
    }
    // Loading one library twice yields two distinct handles, and loaded_count() counts handles,
    // not libraries.
    auto* handle = new THR_DRL_LIBRARY{name};
    thr_standin().loaded.insert(handle);
    return handle;
}

void* thr_drl_find_function(THR_DRL_HANDLE handle, const char* symbol)
{
    const std::string name = symbol != nullptr ? symbol : "";
    // The handle is checked against the live set before it is dereferenced, so a handle that was
    // unloaded or wiped by a reset is rejected.
    if (handle == nullptr || thr_standin().loaded.count(handle) == 0)
    {
        thr_standin().error = "no library is loaded under this handle";
        return nullptr;
    }
    const auto& functions = registry()[handle->name];
    const auto it = functions.find(name);
    // A failed symbol reports the same message as a missing one.
    if (it == functions.end() || thr_standin().symbol_failures.count(name) != 0)
    {
        thr_standin().error = "library \"" + handle->name + "\" has no function \"" + name + "\"";
        return nullptr;
    }
    return it->second;
}

void thr_drl_unload(THR_DRL_HANDLE handle)
{
    // Only a live handle is erased and deleted; an unknown, null or second unload does nothing.
    if (thr_standin().loaded.erase(handle) != 0)
        delete handle;
}

const char* thr_drl_get_error()
{
    // The pointer refers to the stored message and follows its changes on the next failure or
    // reset.
    return thr_standin().error.c_str();
}

namespace standin::thr
{
void register_function(const std::string& library, const std::string& symbol, void* function)
{
    registry()[library][symbol] = function;
}

// An empty error string disarms the library instead of arming an empty message.
void fail_load(const std::string& library, const std::string& error)
{
    if (error.empty())
        thr_standin().load_failures.erase(library);
    else
        thr_standin().load_failures[library] = error;
}

void fail_symbol(const std::string& symbol, bool fail)
{
    if (fail)
        thr_standin().symbol_failures.insert(symbol);
    else
        thr_standin().symbol_failures.erase(symbol);
}

int loaded_count()
{
    return int(thr_standin().loaded.size());
}
} // namespace standin::thr
