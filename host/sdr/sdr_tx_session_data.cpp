// SDR_TX_SESSION: session-wide data: UI state, JTAG settings, embedded programming files and the
// compilation check (the resource estimates live with the node lists).

#include "host/sdr/sdr_tx_session.h"

#include "host/fio.h"
#include "host/sdr/sdr_compiled_design.h"
#include "host/sdr/sdr_data_manager.h"
#include "host/sdr/sdr_file_limits.h"
#include "host/sdr/sdr_file_replacement.h"
#include "host/sdr/sdr_tx_session_entry.h"
#include "host/standin/sdr_control.h"

#include <QFile>
#include <QString>

#include <algorithm>

// ---- UI state ---------------------------------------------------------------------------------

int SDR_TX_SESSION::get_global_data(const char* key) const
{
    // Only a positive count from the array read counts as a value; zero, or -1 when there is no
    // session, gives -1, so a key that holds nothing reads the same as no session.
    int value = -1;
    return get_global_data(key, &value, 1) > 0 ? value : -1;
}

int SDR_TX_SESSION::get_global_data(const char* key, int* values, int capacity) const
{
    // With no session the result is -1, like a failed read; otherwise the count comes from
    // sdr_read_int_data over the session's global data.
    return m_data != nullptr ? sdr_read_int_data(m_data->m_global_data, key, values, capacity) : -1;
}

bool SDR_TX_SESSION::set_global_data(const char* key, int value)
{
    return set_global_data(key, &value, 1);
}

// UI state (sizes, column widths, lock mode...): saved, but no reason to ask for a save.
bool SDR_TX_SESSION::set_global_data(const char* key, const int* values, int count)
{
    // Unlike the JTAG and embedded-file setters, nothing here calls mark_modified; false when
    // there is no session.
    return m_data != nullptr && sdr_write_int_data(&m_data->m_global_data, key, values, count);
}

// ---- JTAG settings ----------------------------------------------------------------------------

namespace
{
// A null value is stored as the empty string, and the document is marked modified only when the
// text really changes. Setting the same name again, or null over an empty field, changes nothing.
void store_text(SDR_DATA_SESSION* data, std::string* field, const char* value)
{
    std::string text = value != nullptr ? value : "";
    if (*field == text)
        return;
    *field = text;
    data->mark_modified();
}
} // namespace

const char* SDR_TX_SESSION::get_jtag_chain_name() const
{
    // Gives "" rather than null without a session; the pointer reads the session's own string, so
    // it lasts only until that field is set again.
    return m_data != nullptr ? m_data->m_jtag_chain_name.c_str() : "";
}

void SDR_TX_SESSION::set_jtag_chain_name(const char* name)
{
    // Without a session the name is dropped and nothing is marked.
    if (m_data != nullptr)
        store_text(m_data, &m_data->m_jtag_chain_name, name);
}

const char* SDR_TX_SESSION::get_jtag_device_name() const
{
    return m_data != nullptr ? m_data->m_jtag_device_name.c_str() : "";
}

void SDR_TX_SESSION::set_jtag_device_name(const char* name)
{
    if (m_data != nullptr)
        store_text(m_data, &m_data->m_jtag_device_name, name);
}

const char* SDR_TX_SESSION::get_sof_file_name() const
{
    return m_data != nullptr ? m_data->get_sof_file_name() : "";
}

void SDR_TX_SESSION::set_sof_file_name(const char* name)
{
    if (m_data != nullptr)
        m_data->set_sof_file_name(name);
}

// ---- embedded programming files ---------------------------------------------------------------

bool SDR_TX_SESSION::embed_sof_file(const char* path, const char* name)
{
    // An empty name is refused like a null one, since files are found and replaced by name.
    if (m_data == nullptr || path == nullptr || name == nullptr || *name == '\0')
        return false;
    // Never more than the file reader takes back: a saved document must open again.
    std::string bytes;
    std::string reason;
    if (!fio_read_regular_file(path, SDR_FILE_LIMITS::MAX_EMBEDDED_FILE_SIZE, &bytes, &reason))
        return false;
    SDR_EMBEDDED_FILE embedded;
    embedded.name = name;
    embedded.bytes = QByteArray::fromStdString(bytes);
    // The name is looked up before the room checks so that a replacement is counted as no new
    // element and only its size difference as payload. For example, replacing a 300-byte file with
    // a 500-byte one asks for 0 more files and 200 more bytes; a new 500-byte file asks for 1 file
    // and 500 bytes.
    auto same_name = [name](const SDR_EMBEDDED_FILE& f) { return f.name == name; };
    auto it = std::find_if(m_data->m_embedded_files.begin(), m_data->m_embedded_files.end(), same_name);
    const bool replaces = it != m_data->m_embedded_files.end();
    // Every check runs before the list is touched, so a refused embed leaves the stored files as
    // they were.
    if (!SDR_DATA_MANAGER::text_fits(name, "the name of an embedded file") ||
        !has_room(SDR_FILE_ELEMENT::EMBEDDED_FILE, replaces ? 0 : 1) ||
        !has_payload_room(embedded.bytes.size() - (replaces ? it->bytes.size() : 0)))
        return false;
    if (it != m_data->m_embedded_files.end())
        *it = embedded; // embedding again under a name replaces the stored file
    else
        m_data->m_embedded_files.push_back(embedded);
    m_data->mark_modified();
    return true;
}

int SDR_TX_SESSION::get_embedded_sof_file_count() const
{
    return m_data != nullptr ? static_cast<int>(m_data->m_embedded_files.size()) : 0;
}

namespace
{
// Shared bounds check of the indexed accessors: no session or an index outside 0..count-1 gives
// null, which each caller turns into false, null or doing nothing.
SDR_EMBEDDED_FILE* embedded_at(SDR_DATA_SESSION* data, int index)
{
    if (data == nullptr || index < 0 || index >= static_cast<int>(data->m_embedded_files.size()))
        return nullptr;
    return &data->m_embedded_files[index];
}
} // namespace

const char* SDR_TX_SESSION::get_embedded_sof_file_name_at(int index) const
{
    // Null, not "", for an unknown index, unlike the JTAG getters.
    SDR_EMBEDDED_FILE* file = embedded_at(m_data, index);
    return file != nullptr ? file->name.c_str() : nullptr;
}

void SDR_TX_SESSION::set_embedded_sof_inst_id_crc_at(int index, const char* info)
{
    SDR_EMBEDDED_FILE* file = embedded_at(m_data, index);
    if (file == nullptr)
        return;
    // Null info clears the entry (flag off, empty text), while an empty string counts as present;
    // the document is marked modified even when nothing changed.
    file->has_inst_id_crc_info = info != nullptr;
    file->inst_id_crc_info = info != nullptr ? info : "";
    m_data->mark_modified();
}

const char* SDR_TX_SESSION::get_embedded_sof_inst_id_crc_at(int index) const
{
    SDR_EMBEDDED_FILE* file = embedded_at(m_data, index);
    // Null both for an unknown index and for a file that has no info.
    return file != nullptr && file->has_inst_id_crc_info ? file->inst_id_crc_info.c_str() : nullptr;
}

bool SDR_TX_SESSION::remove_embedded_sof_at(int index)
{
    if (embedded_at(m_data, index) == nullptr)
        return false;
    // Erasing moves every later file down one index, so indexes a caller holds for those files no
    // longer match.
    m_data->m_embedded_files.erase(m_data->m_embedded_files.begin() + index);
    m_data->mark_modified();
    return true;
}

bool SDR_TX_SESSION::rename_embedded_sof_filename_at(int index, const char* name)
{
    SDR_EMBEDDED_FILE* file = embedded_at(m_data, index);
    if (file == nullptr || name == nullptr || *name == '\0')
        return false;
    // A name held by another file is refused by exact comparison; renaming a file to its own name
    // passes and still marks the document modified.
    for (const SDR_EMBEDDED_FILE& other : m_data->m_embedded_files)
        if (&other != file && other.name == name)
            return false;
    file->name = name;
    m_data->mark_modified();
    return true;
}

bool SDR_TX_SESSION::extract_sof_file(int index, const char* path) const
{
    SDR_EMBEDDED_FILE* file = embedded_at(m_data, index);
    if (file == nullptr || path == nullptr)
        return false;
    // Written as every file of the host is written over another (see sdr_file_replacement.h): a
    // failed write leaves no torn file, a read-only one is not replaced, links stay.
    const QByteArray& bytes = file->bytes;
    // The writer reports success only when every byte of the stored file was written.
    return sdr_replace_file(
        path, [&bytes](QIODevice* out) { return out->write(bytes) == bytes.size(); }, nullptr);
}

// ---- compilation ----------------------------------------------------------------

bool SDR_TX_SESSION::check_instance_compilation_type_at(int index, bool* recompile, bool* reroute)
{
    // An unknown index returns false and leaves both outputs unset.
    SDR_DATA_INSTANCE* instance = data_instance_at(index);
    if (instance == nullptr)
        return false;
    SDR_DATA_TRIGGER* trigger = instance->get_active_trigger();
    // The stored equations are derived first because the CRC covers the stored advanced
    // expressions, so the check compares what the editor shows.
    derive_equations(trigger);
    SDR_COMPILED_DESIGN::INSTANCE compiled;
    bool known = SDR_COMPILED_DESIGN::find(instance->m_state.name, &compiled);
    // An instance the compiled design does not know counts as changed in both CRCs. Traced: a
    // different pre-fit CRC gives recompile true and reroute false; the same pre-fit CRC with a
    // different full CRC (only post-fitting rows changed) gives recompile false and reroute true;
    // both the same gives neither.
    bool pre_changed = !known || compiled.pre_fit_crc != compute_trigger_crc(trigger, true);
    bool full_changed = !known || compiled.crc != compute_trigger_crc(trigger);
    if (recompile != nullptr)
        *recompile = pre_changed;
    if (reroute != nullptr)
        *reroute = !pre_changed && full_changed;
    return true;
}
