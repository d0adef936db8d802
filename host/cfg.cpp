// Hidden-switch stand-in: a map of switches set by tests, everything else at its default.
#include "host/cfg.h"

#include "host/standin/cfg_control.h"
#include "host/standin/standin.h"

#include <map>

namespace
{
struct cfg_state
{
    std::map<std::string, bool> switches;
    // Counts every cfg_is_on call per name, including names never set.
    std::map<std::string, int> reads;
};

cfg_state& cfg_standin()
{
    static cfg_state s;
    return s;
}

void reset_cfg()
{
    // Assigning a fresh state drops both the switches and the read counts.
    cfg_standin() = cfg_state();
}

const standin::reset_registrar cfg_registrar(&reset_cfg);
} // namespace

bool cfg_is_on(const char* name, bool default_value)
{
    auto& s = cfg_standin();
    // A null name is looked up as "". A name never set gives default_value.
    const std::string key = name ? name : "";
    ++s.reads[key];
    const auto it = s.switches.find(key);
    return it == s.switches.end() ? default_value : it->second;
}

namespace standin::cfg
{
void set(const std::string& name, bool on)
{
    cfg_standin().switches[name] = on;
}

void clear(const std::string& name)
{
    // The switch goes back to its caller's default.
    cfg_standin().switches.erase(name);
}

int read_count(const std::string& name)
{
    const auto& reads = cfg_standin().reads;
    const auto it = reads.find(name);
    // A name never read gives 0.
    return it == reads.end() ? 0 : it->second;
}
} // namespace standin::cfg
