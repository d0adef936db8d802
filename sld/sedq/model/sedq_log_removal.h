#pragma once
// Deleting many logs of one trigger of the current instance at once, as the data log pane's
// Delete does with every selected log of a trigger: the same result as one
// remove_log_tree_item call per log, in one walk of the trigger's logs instead of one per log.

#include <string>
#include <vector>

class SEDQ_TX_MANAGER;

void sedq_remove_logs(SEDQ_TX_MANAGER* manager, const char* signal_set, const char* trigger,
                      const std::vector<std::string>& logs);
