// Deleting many logs of one trigger at once.
#include "sedq/model/sedq_log_removal.h"

#include "host/sdr/sdr_log_removal.h"
#include "sedq/model/sedq_repository.h"
#include "sedq/model/sedq_tx_manager.h"
#include "sedq/model/sedq_verify.h"

namespace
{
SDR_DATA_TRIGGER* trigger_named(SEDQ_TX_MANAGER* manager, const char* signal_set, const char* trigger)
{
    SDR_TX_INSTANCE* instance = SEDQ_REPOSITORY::instance(manager);
    SDR_DATA_INSTANCE* data = instance != nullptr ? instance->get_data_instance() : nullptr;
    SDR_DATA_SIGNAL_SET* set = data != nullptr ? data->find_signal_set(signal_set) : nullptr;
    return set != nullptr ? set->find_trigger(trigger) : nullptr;
}
} // namespace

// All logs but the last go in one step; the last goes through remove_log_tree_item, which then
// brings the cached objects and the modified mark in line with the document, as after each log
// removed alone.
void sedq_remove_logs(SEDQ_TX_MANAGER* manager, const char* signal_set, const char* trigger,
                      const std::vector<std::string>& logs)
{
    if (logs.empty() || signal_set == nullptr || trigger == nullptr)
        return;
    SDR_DATA_TRIGGER* target = trigger_named(manager, signal_set, trigger);
    if (!SEDQ_VERIFY(target != NULL))
        return;
    const std::vector<std::string> first(logs.begin(), logs.end() - 1);
    const bool rc = first.empty() || sdr_remove_logs(target, first);
    SEDQ_VERIFY(rc);
    manager->remove_log_tree_item(signal_set, trigger, logs.back().c_str());
}
