// SEDQ_TX_MANAGER: acquisition state of the instances, running, stopping and reading
// acquisitions through the host engine (with the recompile question when the design changed),
// the current data log and the logging switch.
#include "sedq/model/sedq_tx_manager.h"

#include "host/ice.h"
#include "host/qui.h"
#include "host/sdr/sdr_tx_instance.h"
#include "host/sdr/sdr_tx_signal_nodes.h"
#include "host/sdr/sdr_tx_trigger.h"
#include "sedq/model/msg_sedq.h"
#include "sedq/model/sedq_edit_scope.h"
#include "sedq/model/sedq_instance_callback.h"
#include "sedq/model/sedq_number.h"
#include "sedq/model/sedq_refusal.h"
#include "sedq/model/sedq_util.h"
#include "sedq/model/sedq_verify.h"

#include <QMessageBox>

// ---- state table ------------------------------------------------------------------------------

void SEDQ_TX_MANAGER::set_instance_acq_state(int instance, int flags)
{
    const SDR_TX_INSTANCE* entry =
        m_tx_session != nullptr && instance >= 0 ? m_tx_session->get_instance_at(instance, false) : nullptr;
    if (entry == nullptr)
        return;
    const unsigned int state = static_cast<unsigned int>(flags) & SEDQ_ACQ_STATE_MASK;
    if (state == 0 || state == SEDQ_ACQ_STATE_NOT_RUNNING || state == SEDQ_ACQ_STATE_ERROR)
        m_acq_states.erase(entry);
    else
        m_acq_states[entry] = state;
}

bool SEDQ_TX_MANAGER::is_instance_acquiring(int instance)
{
    if (is_empty())
        return false;
    if (instance < 0)
        instance = m_active_instance;
    if (m_acq_states.empty() || instance < 0 || m_tx_session == nullptr)
        return false;
    return m_acq_states.count(m_tx_session->get_instance_at(instance, false)) != 0;
}

bool SEDQ_TX_MANAGER::is_any_instance_acquiring()
{
    if (m_tx_session == nullptr)
        return false;
    const int count = m_tx_session->get_num_instances();
    for (int i = 0; i < count && !m_acq_states.empty(); ++i)
        if (is_instance_acquiring(i))
            return true;
    return false;
}

int SEDQ_TX_MANAGER::index_of_entry(const SDR_TX_INSTANCE* entry)
{
    const int count = m_tx_session != nullptr && entry != nullptr ? m_tx_session->get_num_instances() : 0;
    for (int i = 0; i < count; ++i)
        if (m_tx_session->get_instance_at(i, false) == entry)
            return i;
    return -1;
}

// ---- run --------------------------------------------------------------------------------------

// The instance index travels with the request's callback, which the instance manager made.
int SEDQ_TX_MANAGER::request_instance(CHI_CONTROL::ACQ_PARAMETER const& request)
{
    auto* callback = dynamic_cast<SEDQ_INSTANCE_CALLBACK*>(request.callback);
    if (!SEDQ_VERIFY(callback != NULL))
        return -1;
    return callback->get_instance();
}

// A run is refused, asked about and prepared before anything is made for it: a run that does
// not start leaves no log behind, and the document keeps its modified mark and its Undo.
void SEDQ_TX_MANAGER::run(std::vector<CHI_CONTROL::ACQ_PARAMETER>* requests)
{
    if (!SEDQ_VERIFY(requests != NULL))
        return;
    CHI_CONTROL_NODES_SCAN scan;
    if (!requests->empty() && m_tx_session != nullptr)
    {
        scan.set_hardware_name(m_tx_session->get_jtag_chain_name());
        scan.set_device_name(m_tx_session->get_jtag_device_name());
        scan.rescan();
    }
    if (!check_run_requests(requests, &scan))
        return;
    const bool compatible = prepare_run_triggers(*requests);
    if (!compatible && !confirm_run_anyway(requests, &scan))
        return;
    make_run_logs(requests);
    if (!get_logging())
        refresh_data_log_cache();
    if (requests->empty())
        return;
    if (compatible)
        start_acquisition(requests);
    else
        run_anyway(requests);
}

// Every requested instance must have its nodes allocated, or nothing runs. A device that does
// not hold an instance whose design is compiled as it is cannot run it: that request is refused.
bool SEDQ_TX_MANAGER::check_run_requests(std::vector<CHI_CONTROL::ACQ_PARAMETER>* requests,
                                         CHI_CONTROL_NODES_SCAN* scan)
{
    for (size_t i = 0; i < requests->size();)
    {
        const int instance = request_instance((*requests)[i]);
        if (!check_nodes_allocated(instance))
        {
            drop_requests(requests, 0);
            return false;
        }
        if (is_design_current(instance) && is_instance_missing_from_device(scan, instance))
            refuse_request(requests, i, instance);
        else
            ++i;
    }
    return true;
}

// Plug-in tables and symbols brought up to date; true when the design is compiled for every
// requested trigger as it is then.
bool SEDQ_TX_MANAGER::prepare_run_triggers(const std::vector<CHI_CONTROL::ACQ_PARAMETER>& requests)
{
    bool compatible = true;
    for (const CHI_CONTROL::ACQ_PARAMETER& request : requests)
    {
        const int instance = request_instance(request);
        refresh_run_plugin_mnemonics(instance);
        apply_plugin_trigger_symbols(instance);
        compatible = compatible && is_design_current(instance);
    }
    return compatible;
}

bool SEDQ_TX_MANAGER::is_design_current(int instance)
{
    SDR_TX_TRIGGER* trigger =
        m_tx_session != nullptr && instance >= 0 ? m_tx_session->get_trigger_at(instance, false) : nullptr;
    SDR_DATA_TRIGGER* data_trigger = trigger != nullptr ? trigger->get_data_trigger() : nullptr;
    return data_trigger != nullptr && ice_vtl_check_compatibility(data_trigger, true);
}

// Each request gets the log its data will fill. A request that gets no log never starts:
// nothing will ever report to its callback. A document that can hold no more logs says why.
void SEDQ_TX_MANAGER::make_run_logs(std::vector<CHI_CONTROL::ACQ_PARAMETER>* requests)
{
    for (size_t i = 0; i < requests->size();)
    {
        CHI_CONTROL::ACQ_PARAMETER& request = (*requests)[i];
        const int instance = request_instance(request);
        request.log =
            m_tx_session != nullptr && instance >= 0 ? m_tx_session->create_new_log(instance) : nullptr;
        if (request.log != nullptr)
        {
            ++i;
            continue;
        }
        const std::string refusal = sedq_take_refusal();
        if (!refusal.empty())
            sedq_show_message(MSG_SEDQ::O::RUN_PAST_FILE_LIMIT(refusal));
        delete request.callback;
        requests->erase(requests->begin() + long(i));
    }
}

void SEDQ_TX_MANAGER::start_acquisition(std::vector<CHI_CONTROL::ACQ_PARAMETER>* requests)
{
    if (!CHI_CONTROL::run(*requests))
        return drop_requests(requests, requests->size());
    for (const CHI_CONTROL::ACQ_PARAMETER& request : *requests)
        set_instance_acq_state(request_instance(request), SEDQ_ACQ_STATE_RUNNING);
    m_window->save_view_scroll_position(true);
    update_modified_flag();
}

// The user runs a design the device was not programmed with: the engine reports what the
// device makes of it.
void SEDQ_TX_MANAGER::run_anyway(std::vector<CHI_CONTROL::ACQ_PARAMETER>* requests)
{
    if (!CHI_CONTROL::run(*requests))
        drop_requests(requests, requests->size());
    update_modified_flag();
}

// The design no longer matches the programmed device: the user recompiles first or runs it
// anyway. True when the run goes on; the requests of instances the device does not hold are
// refused then, as they cannot run.
bool SEDQ_TX_MANAGER::confirm_run_anyway(std::vector<CHI_CONTROL::ACQ_PARAMETER>* requests,
                                         CHI_CONTROL_NODES_SCAN* scan)
{
    const int answer = SEDQ_VERIFY(!this->is_wizard_mode()) ? ask_to_recompile() : int(QMessageBox::Cancel);
    if (answer == QMessageBox::No)
    {
        refuse_requests_off_device(requests, scan);
        return true;
    }
    drop_requests(requests, 0);
    if (answer == QMessageBox::Yes && SEDQ_VERIFY(!this->is_wizard_mode()) && m_window->ask_to_save())
        m_window->start_recompile();
    return false;
}

// Yes without a question when the user always recompiles, or when no flow can start now.
int SEDQ_TX_MANAGER::ask_to_recompile()
{
    if (!m_window->can_compile_now() || m_cfg_auto_recompile)
        return QMessageBox::Yes;
    QMessageBox question(QMessageBox::Question, QStringLiteral("Corvane"),
                         QStringLiteral("The design has changed. Do you wish to recompile before running the "
                                        "logic analyzer?"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_window->dialog_parent());
    return question.exec();
}

void SEDQ_TX_MANAGER::refuse_requests_off_device(std::vector<CHI_CONTROL::ACQ_PARAMETER>* requests,
                                                 CHI_CONTROL_NODES_SCAN* scan)
{
    for (size_t i = 0; i < requests->size();)
    {
        const int instance = request_instance((*requests)[i]);
        if (is_instance_missing_from_device(scan, instance))
            refuse_request(requests, i, instance);
        else
            ++i;
    }
}

// Requests that never start: the logs of the first `with_logs` requests (which this run
// took) give back what they replaced, and no callback is left for the engine or the instance
// manager.
void SEDQ_TX_MANAGER::drop_requests(std::vector<CHI_CONTROL::ACQ_PARAMETER>* requests, size_t with_logs)
{
    bool shown_changed = false;
    for (size_t i = 0; i < requests->size(); ++i)
    {
        CHI_CONTROL::ACQ_PARAMETER& request = (*requests)[i];
        if (i < with_logs && request.log != nullptr && m_tx_session != nullptr)
        {
            m_tx_session->restore_replaced_log(request.log);
            shown_changed = shown_changed || is_active_or_powerup_view(request_instance(request));
        }
        delete request.callback;
    }
    requests->clear();
    if (shown_changed)
        refresh_data_log_cache();
}

// A request that never starts and made nothing: its callback goes, and the user is told why.
void SEDQ_TX_MANAGER::refuse_request(std::vector<CHI_CONTROL::ACQ_PARAMETER>* requests, size_t index, int instance)
{
    sedq_show_message(MSG_SEDQ::O::RUN_NOT_ON_DEVICE(get_instance_name_text(instance).toStdString()));
    delete (*requests)[index].callback;
    requests->erase(requests->begin() + long(index));
}

// Decoder plug-ins refresh their mnemonic tables before every run.
void SEDQ_TX_MANAGER::refresh_run_plugin_mnemonics(int instance)
{
    if (m_tx_session == nullptr || instance < 0)
        return;
    SDR_TX_TRIGGER* trigger = m_tx_session->get_trigger_at(instance, false);
    SDR_TX_SIGNAL_SET* data_nodes = m_tx_session->get_signal_set_at(instance, false);
    for (SDR_TX_SIGNAL_NODES* nodes :
         {static_cast<SDR_TX_SIGNAL_NODES*>(trigger), static_cast<SDR_TX_SIGNAL_NODES*>(data_nodes)})
    {
        const int count = nodes != nullptr ? nodes->get_num_nodes() : 0;
        for (int node = 0; node < count; ++node)
            if (nodes->get_group_display_type(node) == SDR_GTYPE_PLUGIN)
                refresh_plugin_mnemonics(node, nodes);
    }
}

// A bus decoded by a plug-in keeps its trigger value as the plug-in's symbol; before a run the
// symbol is turned into the conditions of the bus's bits.
void SEDQ_TX_MANAGER::apply_plugin_trigger_symbols(int instance)
{
    SDR_TX_TRIGGER* trigger =
        m_tx_session != nullptr && instance >= 0 ? m_tx_session->get_trigger_at(instance, false) : nullptr;
    int levels = 0;
    if (trigger == nullptr || !get_trigger_level(&levels, instance))
        return;
    const int count = trigger->get_num_nodes();
    for (int node = 0; node < count; ++node)
    {
        for (int level = 0; level < levels; ++level)
        {
            QString symbol;
            if (!get_plugin_trigger_condition_symbol(&symbol, node, level, instance) || symbol.isEmpty())
                continue;
            const SEDQ_EDIT_SCOPE edit(this, SEDQ_CHECK_COMPILATION_IF_POWERUP, SEDQ_EDIT_SCOPE::NO_REFRESH, instance);
            SEDQ_NUMBER(symbol).set_string(this, node, level, instance);
        }
    }
}

// ---- stop, read data --------------------------------------------------------------------------

void SEDQ_TX_MANAGER::stop(int instance)
{
    SDR_TX_INSTANCE* tx_instance = edit_instance_at(instance);
    CHI_CONTROL::stop(tx_instance != nullptr ? tx_instance->get_data_instance() : nullptr);
}

bool SEDQ_TX_MANAGER::read_data(int instance)
{
    if (!check_nodes_allocated(instance))
        return false;
    SDR_DATA_LOG* log = m_tx_session != nullptr ? m_tx_session->create_new_log(instance) : nullptr;
    if (log == nullptr)
    {
        const std::string refusal = sedq_take_refusal();
        if (!refusal.empty())
            sedq_show_message(MSG_SEDQ::O::RUN_PAST_FILE_LIMIT(refusal));
        return false;
    }
    AFCQ_WAIT_CURSOR wait(true);
    const bool ok = CHI_CONTROL::offload(log);
    if (ok)
    {
        m_tx_session->forget_replaced_log(log);
        set_view_log(instance, log);
        update_all_views(nullptr, sedq_hint(SEDQ_UPDATE_REFRESH | SEDQ_UPDATE_SWITCH_POWERUP_VIEW |
                                            SEDQ_UPDATE_LAYOUT | SEDQ_UPDATE_LOG));
        update_all_views(nullptr, sedq_hint(SEDQ_UPDATE_REFRESH | SEDQ_UPDATE_NODE_VIEW));
        return true;
    }
    // The data shown before the read stays: a new log goes, the temporary one is refilled.
    m_tx_session->restore_replaced_log(log);
    if (is_active_or_powerup_view(instance))
        refresh_data_log_cache();
    return false;
}

// ---- the current data log ---------------------------------------------------------------------

bool SEDQ_TX_MANAGER::is_data_available(bool flag, int instance, const SDR_DATA_LOG** log_out)
{
    SDR_DATA_LOG* log = m_tx_log;
    if (instance != -1)
        log = m_tx_session ? m_tx_session->get_log_at(instance, false) : nullptr;
    if (log_out != nullptr)
        *log_out = log;
    return log != nullptr && log->is_data_available(flag);
}

bool SEDQ_TX_MANAGER::is_acquiring_data()
{
    return m_tx_log != nullptr && m_tx_log->is_acquiring_data();
}

bool SEDQ_TX_MANAGER::is_stopped_at_trigger()
{
    if (m_tx_log == nullptr)
        return false;
    const int depth = m_tx_log->get_data_sample_depth();
    const int trigger = m_tx_log->get_data_trigger_position(-1);
    if (depth == 0 && trigger == 0)
        return true;
    return depth >= 1 && trigger > 0;
}

void SEDQ_TX_MANAGER::refresh_data_log_cache()
{
    m_tx_log = m_tx_session != nullptr && m_active_instance >= 0
                   ? m_tx_session->get_log_at(m_active_instance, false)
                   : nullptr;
}

bool SEDQ_TX_MANAGER::get_logging()
{
    return m_tx_session != nullptr && m_tx_session->is_gui_logging_enabled();
}

void SEDQ_TX_MANAGER::set_logging(bool on)
{
    if (m_tx_session == nullptr)
        return;
    m_tx_session->set_gui_logging(on);
    update_modified_flag();
}

void SEDQ_TX_MANAGER::export_log(QObject*) {}
