// SEDQ_TX_MANAGER: the JTAG hardware, device and programming file of the document, whether
// the design must be compiled or the device programmed again, programming files embedded in
// the analyzer file and the compatibility of an instance with a programming file.
#include "sedq/model/sedq_tx_manager.h"

#include "host/ice.h"
#include "host/pgmio.h"
#include "host/sdr/sdr_tx_instance.h"
#include "host/sdr/sdr_tx_trigger.h"
#include "sedq/model/msg_sedq.h"
#include "sedq/model/sedq_edit_scope.h"
#include "sedq/model/sedq_verify.h"

namespace
{
// Converts a string in the local 8-bit encoding to a QString; a null pointer gives an empty
// QString, so callers can compare the result or test isEmpty without checking for null first.
QString local_text(const char* text)
{
    return QString::fromLocal8Bit(text != nullptr ? text : "");
}

// The word that identifies an instance on the device: its first field in bits 0..7, the second
// from bit 8, the third (8 bits) from bit 19 and the version from bit 27.
unsigned int node_info_word(SDR_DATA_INSTANCE* instance)
{
    const SDR_DATA_INSTANCE_INFO info = instance->get_node_info();
    // When the instance has no defined version, its current version is packed in place of the
    // version stored in the node info.
    const int version = instance->is_version_not_defined() ? instance->get_current_version() : info.m_version;
    // For example, field1 0x12, field2 0x34, field3 0x05 and version 1 give 0x12 | 0x3400 |
    // 0x280000 | 0x8000000 = 0x08283412.
    return (unsigned(info.m_field1) & 0xffu) | unsigned(info.m_field2) << 8 | (unsigned(info.m_field3) & 0xffu) << 19 |
           unsigned(version) << 27;
}
// The SOF table of the JTAG pane lists the embedded files.
constexpr int SOF_FILES_REFRESH = sedq_hint(SEDQ_UPDATE_REBUILD | SEDQ_UPDATE_JTAG);
} // namespace

// ---- compile and programming checks -------------------------------------------------------------

bool SEDQ_TX_MANAGER::is_compile_or_reroute_needed(bool* recompile, bool* reroute)
{
    *recompile = false;
    *reroute = false;
    // An empty document needs nothing, and both outputs stay false.
    if (is_empty())
        return false;
    if (!SEDQ_VERIFY(m_tx_session != NULL))
        return false;
    const int count = m_tx_session->get_num_instances();
    for (int i = 0; i < count; ++i)
    {
        // Disabled instances are left out of the check.
        if (!instance_is_enabled(i))
            continue;
        SDR_TX_TRIGGER* trigger = m_tx_session->get_trigger_at(i, false);
        SDR_DATA_TRIGGER* data_trigger = trigger != nullptr ? trigger->get_data_trigger() : nullptr;
        // A data trigger that fails the compatibility check forces a full recompile. The method
        // returns at once, because a recompile outranks a reroute, and *reroute keeps only what
        // earlier instances set.
        if (data_trigger != nullptr && !ice_vtl_check_compatibility(data_trigger, false))
        {
            *recompile = true;
            return true;
        }
        bool must_compile = false;
        bool must_reroute = false;
        // The flags are ORed across instances. A reroute alone keeps the loop going, because a
        // later instance may still need a recompile; the first recompile ends the loop.
        m_tx_session->check_instance_compilation_type_at(i, &must_compile, &must_reroute);
        *recompile = *recompile || must_compile;
        *reroute = *reroute || must_reroute;
        if (*recompile)
            return true;
    }
    // Reached only when no recompile was found, so this is true exactly when some enabled instance
    // needs a reroute.
    return *recompile || *reroute;
}

// The CRC of each enabled instance's data trigger is compared with the CRC the scan read for that
// instance's node. The first mismatch means the device must be programmed again.
bool SEDQ_TX_MANAGER::is_program_needed(CHI_CONTROL_NODES_SCAN* scan)
{
    if (is_empty())
        return false;
    if (!SEDQ_VERIFY(m_tx_session != NULL) || scan == nullptr)
        return false;
    const int count = m_tx_session->get_num_instances();
    for (int i = 0; i < count; ++i)
    {
        SDR_TX_INSTANCE* instance = m_tx_session->get_instance_at(i, false);
        SDR_TX_TRIGGER* trigger = m_tx_session->get_trigger_at(i, false);
        SDR_DATA_TRIGGER* data_trigger = trigger != nullptr ? trigger->get_data_trigger() : nullptr;
        // An entry without an instance or a data trigger has nothing to compare and is skipped.
        if (!instance_is_enabled(i) || instance == nullptr || data_trigger == nullptr)
            continue;
        const unsigned int crc = data_trigger->get_crc_value(false);
        unsigned int device_crc = 0;
        scan->get_node_crc_value(&instance->get_node_info(), &device_crc);
        if (crc != device_crc)
            return true;
    }
    return false;
}

// This is true only when the scan finds the node and its CRC equals the trigger's CRC. Unlike
// is_program_needed, the enabled state of the instance is not checked here.
bool SEDQ_TX_MANAGER::is_instance_on_device(CHI_CONTROL_NODES_SCAN* scan, int instance)
{
    if (is_empty() || m_tx_session == nullptr || scan == nullptr || instance < 0)
        return false;
    const SDR_TX_INSTANCE* entry = m_tx_session->get_instance_at(instance, false);
    SDR_TX_TRIGGER* trigger = m_tx_session->get_trigger_at(instance, false);
    const SDR_DATA_TRIGGER* data_trigger = trigger != nullptr ? trigger->get_data_trigger() : nullptr;
    unsigned int device_crc = 0;
    return entry != nullptr && data_trigger != nullptr &&
           scan->get_node_crc_value(&entry->get_node_info(), &device_crc) &&
           device_crc == data_trigger->get_crc_value(false);
}

bool SEDQ_TX_MANAGER::get_device_crc(CHI_CONTROL_NODES_SCAN* scan, int instance, unsigned int* crc)
{
    *crc = 0;
    const SDR_TX_INSTANCE* entry =
        m_tx_session != nullptr && instance >= 0 ? m_tx_session->get_instance_at(instance, false) : nullptr;
    return entry != nullptr && scan != nullptr && scan->get_node_crc_value(&entry->get_node_info(), crc);
}

// This fills the hardware name, the device name and the packed node word that together locate the
// instance, and is_acquiring_on compares nodes by these fields. On failure node is not written.
bool SEDQ_TX_MANAGER::get_device_node(int instance, SEDQ_DEVICE_NODE* node)
{
    const SDR_TX_INSTANCE* entry =
        m_tx_session != nullptr && instance >= 0 ? m_tx_session->get_instance_at(instance, false) : nullptr;
    SDR_DATA_INSTANCE* data_instance = entry != nullptr ? m_tx_session->data_instance_at(instance) : nullptr;
    if (data_instance == nullptr)
        return false;
    node->m_hardware = local_text(m_tx_session->get_jtag_chain_name());
    node->m_device = local_text(m_tx_session->get_jtag_device_name());
    node->m_node = node_info_word(data_instance);
    return true;
}

bool SEDQ_TX_MANAGER::is_acquiring_on(const SEDQ_DEVICE_NODE& node)
{
    // With no acquisition states recorded, the count is 0 and nothing is reported as acquiring.
    const int count = m_tx_session != nullptr && !m_acq_states.empty() ? m_tx_session->get_num_instances() : 0;
    SEDQ_DEVICE_NODE mine;
    // An instance matches when it is acquiring and the node built for it equals the given node by
    // SEDQ_DEVICE_NODE's ==.
    for (int i = 0; i < count; ++i)
        if (is_instance_acquiring(i) && get_device_node(i, &mine) && mine == node)
            return true;
    return false;
}

// Whether a reachable device holds no instance of this entry's node at all (never programmed,
// or with a design without it), as the scan found it. False when the chain could not be
// scanned: the engine reports what it finds then.
bool SEDQ_TX_MANAGER::is_instance_missing_from_device(CHI_CONTROL_NODES_SCAN* scan, int instance)
{
    const SDR_TX_INSTANCE* entry =
        m_tx_session != nullptr && instance >= 0 ? m_tx_session->get_instance_at(instance, false) : nullptr;
    // An unreachable device or a JTAG communication error gives false, so "missing" is claimed
    // only from a successful scan.
    if (entry == nullptr || !scan->is_device_available() || scan->is_jtag_comm_error())
        return false;
    unsigned int device_crc = 0;
    // The instance counts as missing when the scan has no CRC for its node.
    return !scan->get_node_crc_value(&entry->get_node_info(), &device_crc);
}

// ---- JTAG hardware, device, programming file ----------------------------------------------------

bool SEDQ_TX_MANAGER::get_jtag_hardware(QString* out)
{
    *out = m_tx_session != nullptr ? local_text(m_tx_session->get_jtag_chain_name()) : QString();
    // This is true only for a non-empty name; without a session the name is empty.
    return !out->isEmpty();
}

bool SEDQ_TX_MANAGER::get_jtag_device(QString* out)
{
    *out = m_tx_session != nullptr ? local_text(m_tx_session->get_jtag_device_name()) : QString();
    return !out->isEmpty();
}

bool SEDQ_TX_MANAGER::set_jtag_hardware(const QString& name, bool notify)
{
    if (is_empty() || m_tx_session == nullptr)
        return false;
    // Comparing first avoids refreshing views and marking the document modified when the name is
    // unchanged.
    if (name != local_text(m_tx_session->get_jtag_chain_name()))
    {
        m_tx_session->set_jtag_chain_name(name.toLocal8Bit().constData());
        // With notify false, only the session is changed, and views and the modified flag are left
        // untouched.
        if (notify)
        {
            update_all_views(nullptr, sedq_hint(SEDQ_UPDATE_REFRESH | SEDQ_UPDATE_CONFIGURATION));
            update_modified_flag();
        }
    }
    // The result tells whether a name is now set, not whether anything changed.
    return !name.isEmpty();
}

bool SEDQ_TX_MANAGER::set_jtag_device(const QString& name, bool notify)
{
    if (is_empty() || m_tx_session == nullptr)
        return false;
    // Unlike the hardware name, a changed device name only updates the modified flag and refreshes
    // no views.
    if (name != local_text(m_tx_session->get_jtag_device_name()))
    {
        m_tx_session->set_jtag_device_name(name.toLocal8Bit().constData());
        if (notify)
            update_modified_flag();
    }
    return !name.isEmpty();
}

bool SEDQ_TX_MANAGER::get_sof_file_name(QString* out)
{
    out->clear();
    if (is_empty())
        return false;
    if (m_tx_session != nullptr)
        *out = local_text(m_tx_session->get_sof_file_name());
    // This is true for any non-empty document, even when there is no session or the name is empty,
    // in which case out stays empty.
    return true;
}

bool SEDQ_TX_MANAGER::set_jtag_chain(const QString& path)
{
    // Without a document there is nowhere to keep the name.
    if (m_tx_session != nullptr && path != local_text(m_tx_session->get_sof_file_name()))
    {
        // This stores the path as the session's programming file name and refreshes the JTAG
        // views.
        m_tx_session->set_sof_file_name(path.toLocal8Bit().constData());
        update_all_views(nullptr, sedq_hint(SEDQ_UPDATE_REFRESH | SEDQ_UPDATE_JTAG));
        update_modified_flag();
    }
    return !path.isEmpty();
}

void SEDQ_TX_MANAGER::program(const char*)
{
}

void SEDQ_TX_MANAGER::program()
{
    // Without a session an empty path is passed.
    program(m_tx_session != nullptr ? m_tx_session->get_sof_file_name() : "");
}

// ---- embedded programming files and compatibility -----------------------------------------------

bool SEDQ_TX_MANAGER::embed_sof_file(const QString& path, QString* name_out)
{
    QString name = name_out != nullptr ? *name_out : QString();
    if (!path.isEmpty())
    {
        // A path with a directory part replaces the caller's name with its last component. A
        // backslash is searched first, then a forward slash, so "C:\out\top.sof" gives "top.sof".
        // A bare "top.sof" keeps the caller's name, which may be empty.
        int separator = path.lastIndexOf(QLatin1Char('\\'));
        if (separator < 0)
            separator = path.lastIndexOf(QLatin1Char('/'));
        if (separator >= 0)
            name = path.mid(separator + 1);
    }
    if (name_out != nullptr)
        *name_out = name;
    // The edit runs with SEDQ_SKIP_COMPILATION_CHECK, and the refresh hint is set only when
    // embedding succeeds.
    SEDQ_EDIT_SCOPE edit(this, SEDQ_SKIP_COMPILATION_CHECK);
    if (!path.isEmpty() && m_tx_session != nullptr &&
        m_tx_session->embed_sof_file(path.toLocal8Bit().constData(), name.toLocal8Bit().constData()))
    {
        QString info;
        // The info string comes from the SLD data exported from the file. It stays empty when the
        // export fails or reports no entries, and is stored on the entry that has this name.
        retrieve_sof_file_info_str(path, &info);
        m_tx_session->set_embedded_sof_inst_id_crc_at(embedded_sof_index(name), info.toLocal8Bit().constData());
        update_modified_flag();
        edit.set_hint(SOF_FILES_REFRESH);
        return true;
    }
    // An empty path, a missing session or a failed embed all lead here. The message is shown and
    // then deleted here.
    MSG_O* message = MSG_SEDQ::O::INVALID_SOF_FILE_TO_EMBED(path.toLocal8Bit().constData());
    message->show();
    delete message;
    return false;
}

// Embedding under a name already taken replaces that entry in place, so the information
// belongs to the entry of that name, which is not always the last one.
int SEDQ_TX_MANAGER::embedded_sof_index(const QString& name)
{
    // A name that is already taken returns the index of that entry. If the name is not found, the
    // last index is used.
    const int count = m_tx_session->get_embedded_sof_file_count();
    for (int i = 0; i < count; ++i)
        if (local_text(m_tx_session->get_embedded_sof_file_name_at(i)) == name)
            return i;
    return count - 1;
}

void SEDQ_TX_MANAGER::retrieve_sof_file_info_str(const QString& path, QString* out)
{
    int count = 0;
    std::string text;
    // out is written only when the export succeeds with a nonzero count; otherwise the caller's
    // value is left as it was.
    if (pgmio_export_sld_data(FIO_PATH(path.toLocal8Bit().toStdString()), &count, &text) && count != 0)
        *out = QString::fromLocal8Bit(text.c_str());
}

const char* SEDQ_TX_MANAGER::get_sof_compatibility_state(int instance, const char* sof_info)
{
    SDR_TX_INSTANCE* tx_instance = m_tx_session != nullptr ? m_tx_session->get_instance_at(instance, false) : nullptr;
    SDR_DATA_INSTANCE* data_instance = tx_instance != nullptr ? tx_instance->get_data_instance() : nullptr;
    SDR_TX_TRIGGER* trigger = m_tx_session != nullptr ? m_tx_session->get_trigger_at(instance, false) : nullptr;
    SDR_DATA_TRIGGER* data_trigger = trigger != nullptr ? trigger->get_data_trigger() : nullptr;
    if (data_instance == nullptr || data_trigger == nullptr)
        return "";
    // The key is the node word and the trigger CRC, each as 8 hex digits, joined by a comma and
    // uppercased. For example, node 0x08283412 and CRC 0xabc give "08283412,00000ABC".
    const QString key = QStringLiteral("%1,%2")
                            .arg(node_info_word(data_instance), 8, 16, QLatin1Char('0'))
                            .arg(data_trigger->get_crc_value(false), 8, 16, QLatin1Char('0'))
                            .toUpper();
    // The search is case-sensitive, so the info text must also hold the key in uppercase hex.
    if (sof_info == nullptr || !QString::fromLocal8Bit(sof_info).contains(key, Qt::CaseSensitive))
        return "";
    bool recompile = false;
    bool reroute = false;
    m_tx_session->check_instance_compilation_type_at(instance, &recompile, &reroute);
    // Even with a matching key, an instance that needs a recompile or a reroute is not reported as
    // compatible.
    return !recompile && !reroute ? "compatible" : "";
}

// ---- programming files kept in the document ------------------------------------------------------

bool SEDQ_TX_MANAGER::remove_embedded_sof(int row)
{
    SEDQ_EDIT_SCOPE edit(this, SEDQ_SKIP_COMPILATION_CHECK);
    // Whether the row is valid is left to the session; on failure the modified flag and the hint
    // are left alone.
    if (m_tx_session == nullptr || !m_tx_session->remove_embedded_sof_at(row))
        return false;
    update_modified_flag();
    edit.set_hint(SOF_FILES_REFRESH);
    return true;
}

// The table shows the name the user typed already: the pane needs no refresh.
bool SEDQ_TX_MANAGER::rename_embedded_sof(int row, const char* name)
{
    const SEDQ_EDIT_SCOPE edit(this, SEDQ_SKIP_COMPILATION_CHECK);
    // The rename is marked as a modification, but no refresh hint is set.
    if (m_tx_session == nullptr || !m_tx_session->rename_embedded_sof_filename_at(row, name))
        return false;
    update_modified_flag();
    return true;
}

bool SEDQ_TX_MANAGER::set_sof_file_name(const char* path)
{
    SDR_DATA_SESSION* data = m_tx_session != nullptr ? m_tx_session->get_data_session() : nullptr;
    if (data == nullptr)
        return false;
    // This writes straight to the data session, without refreshing views or touching the modified
    // flag, unlike set_jtag_chain.
    data->set_sof_file_name(path);
    return true;
}
