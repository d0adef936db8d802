// SDR_COMPILED_DESIGN: registry of the last compiled design.

#include "host/sdr/sdr_compiled_design.h"

#include "host/sdr/sdr_tx_session.h"
#include "host/standin/standin.h"

namespace
{
void reset_compiled_design()
{
    SDR_COMPILED_DESIGN::clear();
}

const standin::reset_registrar sdr_compiled_design_registrar(&reset_compiled_design);
} // namespace

std::map<std::string, SDR_COMPILED_DESIGN::INSTANCE>& SDR_COMPILED_DESIGN::instances()
{
    static std::map<std::string, INSTANCE> map;
    return map;
}

void SDR_COMPILED_DESIGN::record_session(SDR_TX_SESSION* session)
{
    // A null session, or one without a data session, returns before the clear, so the design
    // recorded last stays in place.
    SDR_DATA_SESSION* data = session != nullptr ? session->get_data_session() : nullptr;
    if (data == nullptr)
        return;
    // Emptied before filling, so an instance that is gone or disabled in this compile is no longer
    // found afterwards.
    instances().clear();
    for (const auto& instance : data->m_instances) {
        if (!instance->m_state.enabled)
            continue;
        SDR_DATA_TRIGGER* trigger = instance->get_active_trigger();
        INSTANCE compiled;
        // Both checksums come from the active trigger; the second call sets the flag whose result
        // is stored as the pre-fit checksum.
        compiled.crc = SDR_TX_SESSION::compute_trigger_crc(trigger);
        compiled.pre_fit_crc = SDR_TX_SESSION::compute_trigger_crc(trigger, true);
        compiled.incremental_route = instance->m_incremental_route_available;
        record(instance->m_state.name, compiled);
    }
}

void SDR_COMPILED_DESIGN::record(const std::string& instance_name, const INSTANCE& instance)
{
    // operator[] overwrites, so when two instances share a name the one recorded later is kept.
    instances()[instance_name] = instance;
}

bool SDR_COMPILED_DESIGN::find(const std::string& instance_name, INSTANCE* instance)
{
    auto it = instances().find(instance_name);
    if (it == instances().end())
        return false;
    // A null `instance` turns the call into a plain test of presence.
    if (instance != nullptr)
        *instance = it->second;
    return true;
}

void SDR_COMPILED_DESIGN::clear()
{
    instances().clear();
}
