// Work the user places in the window that the document keeps.
#include "sedq/model/sedq_kept_state.h"

#include "host/sdr/sdr_tx_instance.h"
#include "host/sdr/sdr_tx_session.h"
#include "sedq/model/sedq_edit_scope.h"
#include "sedq/model/sedq_repository.h"

#include <algorithm>
#include <vector>

void sedq_keep_int_state(SEDQ_TX_MANAGER* manager, int instance, const char* key, const int* values, int count)
{
    SDR_TX_INSTANCE* tx_instance = SEDQ_REPOSITORY::instance_at(manager, instance);
    SDR_TX_SESSION* session = SEDQ_REPOSITORY::session(manager);
    if (tx_instance == nullptr || session == nullptr || count < 0)
        return;
    std::vector<int> stored(size_t(count) + 1);
    const int stored_count = std::max(0, tx_instance->get_position_data(key, stored.data(), int(stored.size())));
    if (stored_count == count && std::equal(values, values + count, stored.begin()))
        return;
    // The scope brings the window's modified mark in line with the document when it closes; the
    // values are no undoable change, so it leaves no undo step.
    const SEDQ_EDIT_SCOPE edit(manager, SEDQ_SKIP_COMPILATION_CHECK, SEDQ_EDIT_SCOPE::NO_REFRESH, instance);
    tx_instance->set_position_data(key, values, count);
    session->set_undoable_modified_flag();
}
