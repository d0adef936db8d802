// Notification stand-in: name-to-id registry, live targets and a synchronous dispatcher.
#include "host/ntfq.h"

#include "host/standin/ntfq_control.h"
#include "host/standin/standin.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

namespace
{
// Shared state of the notification registry: name-to-id table, the live targets and a log of every
// post made since the last reset.
struct ntfq_state
{
    std::mutex lock; // ids may be asked from any library's static initialisation
    // Each name maps to one id from 1 up. Ids are never removed, so they stay dense and unique.
    std::map<std::string, unsigned int> ids;
    // Targets add themselves here when constructed and remove themselves when destroyed.
    std::vector<NTFQ_NOTIFY_TARGET*> targets;
    // One entry per ntfq_post call, kept until reset_ntfq clears it.
    std::vector<standin::ntfq::delivery> deliveries;
};

// Created on first use, so a static target or an id request from another file's static
// initialisation finds it already built.
ntfq_state& ntfq_standin()
{
    static ntfq_state s;
    return s;
}

// Ids stay stable across resets: libraries keep the ids they asked for at load.
void reset_ntfq()
{
    ntfq_standin().deliveries.clear();
}

const standin::reset_registrar ntfq_registrar(&reset_ntfq);

const NTFQ_NOTIFY_MAP base_map = {nullptr, nullptr, 0};
} // namespace

unsigned int ntfq_get_message(const char* name)
{
    auto& s = ntfq_standin();
    const std::lock_guard<std::mutex> guard(s.lock);
    // A null name is treated as the empty name and gets one shared id.
    const auto it = s.ids.find(name ? name : "");
    if (it != s.ids.end())
        return it->second;
    // A new name gets the next id after those already handed out: the first name gets 1 and the
    // second gets 2. Asking for either name again returns the same id.
    const unsigned int id = static_cast<unsigned int>(s.ids.size()) + 1;
    s.ids.emplace(name ? name : "", id);
    return id;
}

NTFQ_NOTIFY_TARGET::NTFQ_NOTIFY_TARGET()
{
    ntfq_standin().targets.push_back(this);
}

NTFQ_NOTIFY_TARGET::~NTFQ_NOTIFY_TARGET()
{
    auto& targets = ntfq_standin().targets;
    // Removes every copy of this pointer, so the dispatcher no longer reaches a destroyed target.
    targets.erase(std::remove(targets.begin(), targets.end(), this), targets.end());
}

// Walks from the most derived map through each base map. The first entry whose id matches and has
// a handler decides the result. With no match in the chain, the answer is false.
bool NTFQ_NOTIFY_TARGET::on_ntfq_notify(unsigned int id, unsigned long data, bool flag)
{
    for (const NTFQ_NOTIFY_MAP* map = get_notify_map(); map != nullptr;
         map = map->get_base_map ? map->get_base_map() : nullptr)
    {
        for (int i = 0; i < map->count; ++i)
        {
            const NTFQ_NOTIFY_MAP_ENTRY& entry = map->entries[i];
            if (entry.id == id && entry.handler != nullptr)
                return entry.handler(this, data, flag);
        }
    }
    return false;
}

const NTFQ_NOTIFY_MAP* NTFQ_NOTIFY_TARGET::get_notify_map() const
{
    return get_base_notify_map();
}

// The root map has no entries and no base, so a chain that reaches it ends there.
const NTFQ_NOTIFY_MAP* NTFQ_NOTIFY_TARGET::get_base_notify_map()
{
    return &base_map;
}

int ntfq_post(unsigned int id, unsigned long data, bool flag)
{
    // A handler may create or destroy targets: walk a copy and skip the ones that died.
    const std::vector<NTFQ_NOTIFY_TARGET*> snapshot = ntfq_standin().targets;
    int handled = 0;
    for (NTFQ_NOTIFY_TARGET* target : snapshot)
    {
        // The live list is read again for each target, so a target destroyed by an earlier handler
        // in this post is skipped.
        const auto& live = ntfq_standin().targets;
        if (std::find(live.begin(), live.end(), target) == live.end())
            continue;
        if (target->on_ntfq_notify(id, data, flag))
            ++handled;
    }
    // The post is logged even when no target handled it, with a handled count of 0.
    ntfq_standin().deliveries.push_back({id, data, handled});
    return handled;
}

namespace standin::ntfq
{
int post(const std::string& name, unsigned long data, bool flag)
{
    return ntfq_post(ntfq_get_message(name.c_str()), data, flag);
}

const std::vector<delivery>& deliveries()
{
    return ntfq_standin().deliveries;
}

int live_target_count()
{
    return static_cast<int>(ntfq_standin().targets.size());
}
} // namespace standin::ntfq
