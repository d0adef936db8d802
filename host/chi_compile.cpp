// The simulated compile flow and its programming file: compiling records the design of every
// enabled instance and writes "<project>/output/<revision>.sof", a text file that holds one
// "node-information,CRC" pair per instance (what programming loads into the device) and the
// compile record behind each pair.
#include "host/chi_private.h"

#include "host/fio.h"
#include "host/ice.h"
#include "host/msg.h"
#include "host/qui.h"
#include "host/qui_private.h"
#include "host/sdr/sdr_compiled_design.h"
#include "host/sdr/sdr_data_manager.h"
#include "host/sdr/sdr_tx_session.h"
#include "host/standin/standin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <climits>
#include <cstdio>

namespace chi_detail
{
namespace
{
// The first line of every programming file; read_sof rejects any file whose trimmed first line
// differs.
constexpr const char* SOF_HEADER = "VANTREL-STANDIN-SOF 1";
// The only flow number given the fast-recompile handling in compile_instance and compile_session;
// every other value is a full compile.
constexpr int FLOW_RELAYNE = 80;
// 16 << 20 is 16777216 bytes, the largest file read_sof accepts.
constexpr qint64 MAX_SOF_SIZE = 16 << 20;

// Formats as eight upper-case hex digits, e.g. 0x1A as "0000001A", the width parse_hex insists on.
std::string hex8(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// Accepts exactly eight hex digits: "1A" parses but fails the length test, so a shortened field
// counts as damage.
bool parse_hex(const QString& text, unsigned* value)
{
    bool ok = false;
    *value = text.toUInt(&ok, 16);
    return ok && text.size() == 8;
}

// The compiled state of one instance: for a fast recompile, an instance whose pre-fitting
// content changed cannot be rerouted and keeps what the last full compile made of it.
sof_instance compile_instance(SDR_DATA_INSTANCE* instance, int flow)
{
    // Equations are derived before either CRC is computed, so both CRCs cover the trigger as it
    // now stands.
    SDR_DATA_TRIGGER* trigger = instance->get_active_trigger();
    SDR_TX_SESSION::derive_equations(trigger);
    sof_instance compiled;
    compiled.name = instance->get_name();
    compiled.node_info = node_info_word(instance);
    compiled.crc = SDR_TX_SESSION::compute_trigger_crc(trigger);
    compiled.pre_fit_crc = SDR_TX_SESSION::compute_trigger_crc(trigger, true);
    compiled.incremental_route = instance->is_incremental_route_available();
    SDR_COMPILED_DESIGN::INSTANCE before;
    // Example: the record holds CRC A with pre-fitting CRC P; if the trigger now gives pre-fitting
    // CRC Q, the output keeps A and P, while an unchanged P lets the new CRC through.
    if (flow == FLOW_RELAYNE && SDR_COMPILED_DESIGN::find(compiled.name, &before) &&
        before.pre_fit_crc != compiled.pre_fit_crc)
    {
        compiled.crc = before.crc;
        compiled.pre_fit_crc = before.pre_fit_crc;
    }
    return compiled;
}

// Instances without a name are written to the file but never entered in the compile record.
void record_compiled(const std::vector<sof_instance>& instances)
{
    for (const sof_instance& instance : instances)
        if (!instance.name.empty())
            SDR_COMPILED_DESIGN::record(instance.name, {instance.crc, instance.pre_fit_crc, instance.incremental_route});
}

// "# compiled <node-info> <pre-fitting CRC> <incremental 0/1> <name>" (the name may be empty)
bool read_record(const QString& line, sof_instance* instance)
{
    // Splitting on single spaces keeps an empty name: the line is trimmed by read_sof, so a record
    // with no name has exactly five parts.
    const QStringList parts = line.split(' ');
    if (parts.size() < 5 || parts[1] != "compiled")
        return false;
    unsigned node_info = 0;
    // The node-information word must equal the one of the pair just before, which catches a record
    // that no longer belongs to its pair.
    if (!parse_hex(parts[2], &node_info) || node_info != instance->node_info || !parse_hex(parts[3], &instance->pre_fit_crc))
        return false;
    instance->incremental_route = parts[4] == "1";
    // Rejoins everything after the flag, so a name holding spaces comes back whole.
    instance->name = QStringList(parts.mid(5)).join(' ').toStdString();
    return true;
}

// The blocks of each family one acquisition buffer takes, as the instance manager estimates
// them: a fixed memory type in its own family; an automatic one in the smallest family that
// takes its width, in pieces of half the width (and half again) when none takes it whole.
// False when it fits nowhere.
bool buffer_blocks(ICE_RAM_USAGE_GUI& estimator, int width, int depth, SDR_HALCYTE_RAM_TYPE ram, long long* blocks)
{
    if (ram != SDR_RAM_AUTO)
    {
        ICE_RAM_TYPE type = ram == SDR_RAM_SMALL   ? ICE_RAM_TYPE_SMALL
                            : ram == SDR_RAM_LARGE ? ICE_RAM_TYPE_LARGE
                                                   : ICE_RAM_TYPE_MEDIUM;
        const int count = estimator.num_mem_blocks_used(width, depth, type);
        blocks[type] += count;
        return count >= 0;
    }
    // With width 0 the loop runs once and returns after a single estimate; otherwise it repeats
    // until every bit of the width is placed.
    for (int remaining = width; remaining > 0 || width == 0;)
    {
        ICE_RAM_TYPE type = ICE_RAM_TYPE_AUTO;
        int piece = remaining;
        int count = estimator.num_mem_blocks_used(piece, depth, type);
        // Halves the piece until one fits, e.g. width 72: 72 fails, 36 fits, so 36 is counted and
        // the next pass places the other 36.
        while (count == -1 && piece > 0)
            count = estimator.num_mem_blocks_used(piece /= 2, depth, type);
        // A piece halved to 0 fails even when the estimator accepts it, since subtracting 0 would
        // never shrink remaining.
        if (count == -1 || (piece == 0 && width != 0))
            return false;
        // type starts as ICE_RAM_TYPE_AUTO and is counted only when it names one of the three
        // families after the estimate.
        if (type >= ICE_RAM_TYPE_SMALL && type <= ICE_RAM_TYPE_LARGE)
            blocks[type] += count;
        if (width == 0)
            return true;
        remaining -= piece;
    }
    return true;
}

// False with the reason when the acquisition buffers of the enabled instances need more memory
// blocks of some family than the device has beside what the design uses.
bool fits_device_memory(SDR_DATA_SESSION* session, std::string* error)
{
    static const char* const FAMILIES[] = {"small", "medium", "large"};
    ICE_RAM_USAGE_GUI estimator;
    // When the estimator has no usage data, the compile is let through unchecked.
    if (!estimator.init_usage())
        return true; // nothing known to compare with
    long long need[3] = {};
    // Each family's need starts from the blocks the design already uses, so the comparison below
    // is against the device total.
    for (int t = ICE_RAM_TYPE_SMALL; t <= ICE_RAM_TYPE_LARGE; ++t)
        need[t] = estimator.get_used_blocks(ICE_RAM_TYPE(t));
    for (const auto& instance : session->m_instances)
    {
        SDR_DATA_SIGNAL_SET* set = instance->get_active_signal_set();
        const int depth = set != nullptr ? set->state().sample_depth : 0;
        // Disabled instances and those without a signal set or with no depth take no memory; the
        // depth test also keeps the division below from dividing by zero.
        if (!instance->m_state.enabled || depth <= 0)
            continue;
        const int width = int(SDR_TX_SESSION::instance_ram_bits(instance.get()) / unsigned(depth));
        if (!buffer_blocks(estimator, width, depth, set->state().ram_type, need))
        {
            *error = std::string("the acquisition buffer of instance \"") + instance->get_name() + "\" (" +
                     std::to_string(width) + " x " + std::to_string(depth) +
                     " bits) does not fit the device's memory blocks";
            return false;
        }
    }
    for (int t = ICE_RAM_TYPE_SMALL; t <= ICE_RAM_TYPE_LARGE; ++t)
    {
        const int total = estimator.get_total_blocks(ICE_RAM_TYPE(t));
        // A total of INT_MAX is treated as no limit for that family.
        if (total == INT_MAX || need[t] <= total)
            continue;
        // Example: total 10, used 4 and need 12 gives "need 8 ... 6 to spare (10 in all)".
        const int used = estimator.get_used_blocks(ICE_RAM_TYPE(t));
        *error = "the analyzer instances need " + std::to_string(need[t] - used) + " " + FAMILIES[t] +
                 " memory blocks, and the device has " + std::to_string(total - used) + " to spare (" +
                 std::to_string(total) + " in all)";
        return false;
    }
    return true;
}

// A pair line is exactly two eight-digit hex fields separated by one comma.
bool read_pair(const QString& line, sof_instance* instance)
{
    const QStringList pair = line.split(',');
    return pair.size() == 2 && parse_hex(pair[0], &instance->node_info) && parse_hex(pair[1], &instance->crc);
}
} // namespace

// QSaveFile writes to a temporary file and only replaces the target on commit, so a failed compile
// leaves any earlier programming file intact; mkpath first creates the "output" folder when the
// project lacks one.
bool write_sof(const std::string& path, const std::vector<sof_instance>& instances, std::string* error)
{
    QSaveFile file(QString::fromStdString(path));
    if (!QDir().mkpath(QFileInfo(file.fileName()).absolutePath()) || !file.open(QIODevice::WriteOnly))
    {
        *error = path + ": cannot be written (" + file.errorString().toStdString() + ")";
        return false;
    }
    // Each instance gives two lines after the header, e.g. "0810011A,00C0FFEE" and "# compiled
    // 0810011A 1234ABCD 1 trig", and read_sof ties the second to the first by the node-information
    // word.
    std::string text = std::string(SOF_HEADER) + "\n";
    for (const sof_instance& instance : instances)
    {
        text += hex8(instance.node_info) + "," + hex8(instance.crc) + "\n";
        text += "# compiled " + hex8(instance.node_info) + " " + hex8(instance.pre_fit_crc) + " " +
                (instance.incremental_route ? "1 " : "0 ") + instance.name + "\n";
    }
    file.write(text.data(), qint64(text.size()));
    if (!file.commit())
    {
        *error = path + ": cannot be written (" + file.errorString().toStdString() + ")";
        return false;
    }
    return true;
}

// Reads back what write_sof wrote and also records each named instance as compiled, so a fast
// recompile after loading a file compares against it.
bool read_sof(const std::string& path, std::vector<sof_instance>* instances, std::string* error)
{
    std::string bytes;
    std::string reason;
    if (!fio_read_regular_file(path, MAX_SOF_SIZE, &bytes, &reason))
    {
        *error = path + ": cannot be read (" + reason + ")";
        return false;
    }
    // Empty lines are dropped before parsing, so a trailing newline after the last record does not
    // count as a damaged line.
    const QStringList lines = QString::fromUtf8(bytes.data(), int(bytes.size())).split('\n', Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines[0].trimmed() != SOF_HEADER)
    {
        *error = path + ": not a programming file of this design suite";
        return false;
    }
    instances->clear();
    for (int i = 1; i < lines.size(); ++i)
    {
        const QString line = lines[i].trimmed();
        sof_instance instance;
        // A record line must follow a pair and fills in the pre-fitting CRC, route flag and name
        // of the instance that pair just added; a record before any pair fails as damaged.
        const bool ok = line.startsWith('#') ? !instances->empty() && read_record(line, &instances->back())
                                             : read_pair(line, &instance);
        if (!ok)
        {
            *error = path + ": line " + std::to_string(i + 1) + " is damaged";
            return false;
        }
        // Only pair lines add an instance; the record line only completes the one before it.
        if (!line.startsWith('#'))
            instances->push_back(instance);
    }
    record_compiled(*instances);
    return true;
}

// The memory check runs first, so a design that does not fit writes no file and leaves the compile
// record as it was.
bool compile_session(SDR_DATA_SESSION* session, int flow, const std::string& sof_path, std::string* error)
{
    if (session == nullptr)
    {
        *error = "there is no analyzer document to compile";
        return false;
    }
    if (!fits_device_memory(session, error))
        return false;
    std::vector<sof_instance> compiled;
    for (const auto& instance : session->m_instances)
        if (instance->m_state.enabled)
            compiled.push_back(compile_instance(instance.get(), flow));
    // A full flow clears the record so disabled or deleted instances drop out of it; the fast flow
    // keeps entries of instances it did not compile.
    if (flow != FLOW_RELAYNE)
        SDR_COMPILED_DESIGN::clear();
    record_compiled(compiled);
    return write_sof(sof_path, compiled, error);
}

// Posts an error message rather than returning one; each run, skipped or not, is logged through
// standin::record_call with the flow number.
void simulate_flow(QUI_FRAME_WND* frame, int flow)
{
    const qui_detail::qui_state& project = qui_detail::state();
    const std::string document = frame != nullptr ? frame->get_file_path().fullpath() : std::string();
    SDR_DATA_SESSION* session =
        document.empty() ? nullptr : SDR_DATA_MANAGER::get_data_repository_manager()->get_session_opened(document.c_str());
    // The open project may have changed since the flow started.
    std::string elsewhere;
    // Checks go in order and the first failing one gives the message; elsewhere holds the reason
    // works_in_open_project reports and lives until the message is posted, so its c_str() stays
    // valid.
    const char* skipped = session == nullptr       ? "the window holds no saved analyzer document"
                          : !frame->works_in_open_project(&elsewhere) ? elsewhere.c_str()
                          : !project.project_open     ? "no project is open, so there is no design to compile"
                          : project.project_dir.empty() ? "the project has no folder to write the programming file to"
                                                        : nullptr;
    if (skipped != nullptr)
    {
        standin::record_call("chi:compile_skipped(" + std::to_string(flow) + ")");
        MSG_E message;
        message.fill_args("Compilation not started: %1!s!/ECHI_COMPILE_SKIPPED", skipped);
        message.post();
        return;
    }
    // With project folder "/p" and revision "top" the programming file is "/p/output/top.sof".
    const std::string sof =
        QDir(QString::fromStdString(project.project_dir)).filePath("output/" + QString::fromStdString(project.revision) + ".sof").toStdString();
    std::string error;
    const bool ok = compile_session(session, flow, sof, &error);
    standin::record_call("chi:compile(" + std::to_string(flow) + ",\"" + sof + "\"," + (ok ? "1" : "0") + ")");
    if (!ok)
    {
        MSG_E message;
        message.fill_args("Compilation failed: %1!s!/ECHI_COMPILE_FAILED", error.c_str());
        message.post();
    }
}
} // namespace chi_detail
