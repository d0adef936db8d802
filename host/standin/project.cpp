// The project fixture: opens the project in the stand-ins (assignments, project manager,
// partitions, netlists) and keeps the design's signal stimuli for the simulated device.
#include "host/standin/project_control.h"

#include "host/chi_private.h"
#include "host/fio.h"
#include "host/hdb.h"
#include "host/idu.h"
#include "host/standin/acf_control.h"
#include "host/standin/dev_control.h"
#include "host/standin/fixture_json.h"
#include "host/standin/gen_control.h"
#include "host/standin/hdb_control.h"
#include "host/standin/ice_control.h"
#include "host/standin/idu_control.h"
#include "host/standin/qtk_control.h"
#include "host/standin/qui_control.h"
#include "host/standin/standin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <map>

namespace standin::project
{
namespace
{
// Far above any hand-written or generated fixture: generators make large netlists, not files.
constexpr int64_t MAX_FIXTURE_SIZE = int64_t(64) << 20;
using fixture::fail;

struct project_state
{
    bool loaded = false;
    // Set only when read_project succeeds; unload() treats a non-empty top as a fixture that got
    // at least that far, even if a later section failed.
    std::string top;
    // Absolute path of the fixture file, set only by a successful load(); load_json() alone leaves
    // it empty.
    std::string path;
    // The project directory after a relative "dir" is resolved against the fixture's directory;
    // empty when neither gives one.
    std::string dir;
    // Keyed by the instance's short hierarchy path; the map sorts its keys, so order keeps them as
    // the fixture listed them.
    std::map<std::string, stimulus> stimuli;
    std::vector<std::string> order;
};

project_state& project_standin()
{
    static project_state s;
    return s;
}

void forget()
{
    project_standin() = project_state();
}

const reset_registrar registrar(&forget);

bool read_project(const QJsonObject& p, const std::string& dir, std::string* error)
{
    if (!fixture::check_keys(p, {"top_entity", "revision", "dir", "open", "incremental_mode", "qhd", "partial_reconfig",
                                 "relayne_supported"},
                             "project", error))
        return false;
    const std::string top = p.value("top_entity").toString().toStdString();
    // short_path_of strips "top|" from names, so a top entity holding a '|' would make that prefix
    // meaningless.
    if (top.empty() || top.find('|') != std::string::npos)
        return fail("project", "\"top_entity\" must name the design's top entity", error);
    // Example: a fixture in /work with "dir": "proj" gives /work/proj; without "dir" the fixture's
    // own directory is the project.
    std::string project_dir = p.contains("dir") ? p.value("dir").toString().toStdString() : dir;
    if (!project_dir.empty() && QDir::isRelativePath(QString::fromStdString(project_dir)))
        project_dir = QDir(QString::fromStdString(dir)).filePath(QString::fromStdString(project_dir)).toStdString();
    // A missing "open" counts as an open project.
    const bool open = p.value("open").toBool(true);
    int mode = 0;
    // Without "incremental_mode" the mode stays 0; with it, only 0 to 100 is accepted.
    if (p.contains("incremental_mode") && !fixture::read_int(p.value("incremental_mode"), 0, 100, &mode))
        return fail("project", "\"incremental_mode\" must be a small integer", error);
    acf::set_project(open, project_dir);
    // The revision defaults to the top entity's name.
    qui::set_project(true, open, top, p.value("revision").toString(QString::fromStdString(top)).toStdString(),
                     project_dir);
    // The partition manager is present only when the fixture names an incremental mode, whatever
    // its value.
    idu::set_manager_present(p.contains("incremental_mode"));
    idu::set_incremental_compilation_mode(mode);
    gen::set_is_qhd(p.value("qhd").toBool(false));
    // The compiled databases (keypoint files among them) live in "db" of the project.
    if (!project_dir.empty())
        gen::set_db_dir_path(QDir(QString::fromStdString(project_dir)).filePath("db").toStdString() + "/");
    qtk::set_relayne_supported(p.value("relayne_supported").toBool(false));
    ice::set_partial_reconfig(p.value("partial_reconfig").toBool(false));
    // Stored last: read_netlists and the chi fixture read top and dir back from here.
    project_standin().top = top;
    project_standin().dir = project_dir;
    return true;
}

// Entries are handed to acf one by one as they are read, so an entry that fails leaves the ones
// before it set; load_json then unloads.
bool read_assignments(const QJsonArray& list, std::string* error)
{
    for (int i = 0; i < list.size(); ++i)
    {
        const std::string where = "assignments[" + std::to_string(i) + "]";
        const QJsonObject entry = list[i].toObject();
        int variable = 0;
        if (!fixture::check_keys(entry, {"var", "value", "args"}, where, error))
            return false;
        if (!fixture::read_int(entry.value("var"), 0, 1 << 20, &variable))
            return fail(where, "\"var\" must be a variable type number", error);
        std::map<int, std::string> arguments;
        const QJsonObject args = entry.value("args").toObject();
        for (auto it = args.begin(); it != args.end(); ++it)
        {
            bool ok = false;
            const int index = it.key().toInt(&ok);
            // Argument keys are decimal strings: "3" is index 3, while "15" or "x" refuse the
            // whole fixture.
            if (!ok || index < 0 || index > 14)
                return fail(where, "argument \"" + it.key().toStdString() + "\" is not 0 to 14", error);
            arguments[index] = it.value().toString().toStdString();
        }
        acf::set_assignment(variable, entry.value("value").toString().toStdString(), arguments);
    }
    return true;
}

// "type" is optional and defaults to 0; "id", "path" and "netlist_type" are required.
bool read_partition(const QJsonObject& entry, const std::string& where, std::string* error)
{
    if (!fixture::check_keys(entry, {"id", "path", "type", "netlist_type"}, where, error))
        return false;
    int id = 0;
    int type = 0;
    int netlist_type = 0;
    const std::string path = entry.value("path").toString().toStdString();
    if (!fixture::read_int(entry.value("id"), 0, 1 << 20, &id))
        return fail(where, "\"id\" must be a partition number (0 = top)", error);
    if (path.empty())
        return fail(where, "\"path\" must name the partition's root (\"|\" for the top)", error);
    if (entry.contains("type") && !fixture::read_int(entry.value("type"), 0, 255, &type))
        return fail(where, "\"type\" must be a small integer", error);
    if (!fixture::read_int(entry.value("netlist_type"), 0, 255, &netlist_type))
        return fail(where, "\"netlist_type\" must be a small integer", error);
    // A path the partition manager already knows is refused; the check is skipped when no manager
    // exists.
    if (IDU_PARTITION_MANAGER::get_instance() != nullptr &&
        IDU_PARTITION_MANAGER::get_instance()->get_partition_by_short_hpath(path.c_str()) != nullptr)
        return fail(where, "another partition has the path \"" + path + "\"", error);
    idu::add_partition(id, path, type, netlist_type);
    return true;
}

// "partitions" and "partition_faults" (operations of a modification that fail).
bool read_partitions(const QJsonObject& root, std::string* error)
{
    const QJsonArray list = root.value("partitions").toArray();
    for (int i = 0; i < list.size(); ++i)
    {
        if (!read_partition(list[i].toObject(), "partitions[" + std::to_string(i) + "]", error))
            return false;
    }
    // Each fault only arms idu::fail_operation for that operation; unload() disarms all three.
    const QJsonArray faults = root.value("partition_faults").toArray();
    for (int i = 0; i < faults.size(); ++i)
    {
        const QString operation = faults[i].toString();
        if (operation != "begin_modify" && operation != "set_netlist_type" && operation != "end_modify")
            return fail("partition_faults[" + std::to_string(i) + "]",
                        "must be \"begin_modify\", \"set_netlist_type\" or \"end_modify\"", error);
        idu::fail_operation(operation.toStdString());
    }
    return true;
}

// "parts": the device parts the project may name, with their resource counts by kind.
bool read_parts(const QJsonArray& list, std::string* error)
{
    // Example: {"name": "p", "resources": {"3": 10}} gives dev::set_part("p", {3: 10}); kinds must
    // be non-negative and counts 0 to 1<<20.
    for (int i = 0; i < list.size(); ++i)
    {
        const std::string where = "parts[" + std::to_string(i) + "]";
        const QJsonObject entry = list[i].toObject();
        if (!fixture::check_keys(entry, {"name", "family", "resources"}, where, error))
            return false;
        const std::string name = entry.value("name").toString().toStdString();
        if (name.empty())
            return fail(where, "\"name\" must name the part", error);
        std::map<int, int> resources;
        const QJsonObject counts = entry.value("resources").toObject();
        for (auto it = counts.begin(); it != counts.end(); ++it)
        {
            bool ok = false;
            const int kind = it.key().toInt(&ok);
            int count = 0;
            if (!ok || kind < 0 || !fixture::read_int(it.value(), 0, 1 << 20, &count))
                return fail(where, "resource \"" + it.key().toStdString() + "\" needs a kind number and a count", error);
            resources[kind] = count;
        }
        dev::set_part(name, resources);
    }
    return true;
}

// Stimuli live on the pre-synthesis instances, the design as written.
bool read_stimuli(const QJsonArray& instances, std::string* error)
{
    // Runs after the pre-synthesis netlist is loaded, because the key comes from looking the
    // entry's "path" up there; entries without "stimulus" are skipped.
    for (int i = 0; i < instances.size(); ++i)
    {
        const QJsonObject entry = instances[i].toObject();
        if (!entry.contains("stimulus"))
            continue;
        const std::string where = "netlists.pre.instances[" + std::to_string(i) + "].stimulus";
        stimulus parsed;
        if (!stimulus::parse(entry.value("stimulus").toObject(), where, &parsed, error))
            return false;
        HDB_NAMESPACE* names = hdb::netlist(HDB_NAMESPACE::PDB_PRE_SYNTHESIS);
        HDB_INSTANCE_NAME* name =
            names ? names->get_instance_name(entry.value("path").toString().toStdString().c_str()) : nullptr;
        const std::string key = name != nullptr ? name->short_hpath() : std::string();
        // An unknown path (or no pre netlist) gives an empty key, and two entries naming the same
        // instance collide; both refuse the fixture.
        if (key.empty() || project_standin().stimuli.count(key) != 0)
            return fail(where, "a stimulus needs an instance of its own", error);
        project_standin().stimuli[key] = parsed;
        project_standin().order.push_back(key);
    }
    return true;
}

// "post" may copy "pre" and add flags to every name of the copy.
QJsonObject post_description(const QJsonObject& netlists, unsigned* extra_flags, std::string* error, bool* ok)
{
    // Example: pre instances [A, B] and post {"copy_of": "pre", "instances": [C]} give [A, B, C],
    // with "copy_of" and "add_flags" removed and the flags returned through extra_flags.
    QJsonObject post = netlists.value("post").toObject();
    *ok = true;
    if (!post.contains("copy_of"))
        return post;
    if (post.value("copy_of").toString() != "pre")
    {
        *ok = fail("netlists.post", "\"copy_of\" can only name \"pre\"", error);
        return post;
    }
    // A bad flag word sets ok false but the merged description is still built and returned; the
    // caller checks ok before loading it.
    if (post.contains("add_flags") && !fixture::read_flags(post.value("add_flags"), extra_flags))
        *ok = fail("netlists.post", "\"add_flags\" is not a 32-bit flag word", error);
    const QJsonObject pre = netlists.value("pre").toObject();
    // Settings the post section names itself win; pre only fills the missing ones.
    for (const char* key : {"case_sensitive", "assignment_350"})
    {
        if (!post.contains(key) && pre.contains(key))
            post.insert(key, pre.value(key));
    }
    QJsonArray instances = pre.value("instances").toArray();
    for (const QJsonValue& own : post.value("instances").toArray())
        instances.append(own);
    post.insert("instances", instances);
    post.remove("copy_of");
    post.remove("add_flags");
    return post;
}

bool read_netlists(const QJsonObject& netlists, std::string* error)
{
    if (!fixture::check_keys(netlists, {"pre", "post"}, "netlists", error))
        return false;
    const std::string top = project_standin().top;
    // One name budget is shared by both netlists: whatever pre uses is no longer available to
    // post.
    long names_left = hdb::fixture_name_limit();
    if (netlists.contains("pre") && !hdb::load_netlist(HDB_NAMESPACE::PDB_PRE_SYNTHESIS,
                                                       netlists.value("pre").toObject(), top, 0, &names_left, error))
        return false;
    if (netlists.contains("post"))
    {
        unsigned extra_flags = 0;
        bool ok = true;
        const QJsonObject post = post_description(netlists, &extra_flags, error, &ok);
        if (!ok || !hdb::load_netlist(HDB_NAMESPACE::PDB_POST_FIT, post, top, extra_flags, &names_left, error))
            return false;
    }
    // Stimuli come from pre's instances only; with no "pre" the array is empty and nothing is
    // read.
    return read_stimuli(netlists.value("pre").toObject().value("instances").toArray(), error);
}

// Design units {entity, file, line} of the project's sources, known to both netlists.
bool read_design_units(const QJsonArray& units, std::string* error)
{
    // "line" is optional and defaults to 0.
    for (int i = 0; i < units.size(); ++i)
    {
        const std::string where = "design_units[" + std::to_string(i) + "]";
        const QJsonObject unit = units[i].toObject();
        int line = 0;
        if (!fixture::check_keys(unit, {"entity", "file", "line"}, where, error))
            return false;
        const std::string entity = unit.value("entity").toString().toStdString();
        if (entity.empty())
            return fail(where, "\"entity\" is missing or empty", error);
        if (unit.contains("line") && !fixture::read_int(unit.value("line"), 0, 100000000, &line))
            return fail(where, "\"line\" is not a line number", error);
        // A unit is added to whichever netlists are loaded; with neither loaded it is dropped
        // without an error.
        for (int type : {HDB_NAMESPACE::PDB_PRE_SYNTHESIS, HDB_NAMESPACE::PDB_POST_FIT})
            if (HDB_NAMESPACE* names = hdb::netlist(type))
                names->add_design_unit(entity, unit.value("file").toString().toStdString(), line);
    }
    return true;
}

bool read_document(const QJsonObject& root, const std::string& dir, std::string* error)
{
    // The sections are read in a fixed order and && stops at the first failure: project first
    // because later sections use its top and dir, netlists before design units because units are
    // added to loaded netlists.
    if (!root.value("project").isObject())
        return fail("project", "the section is missing", error);
    return read_project(root.value("project").toObject(), dir, error) &&
           read_assignments(root.value("assignments").toArray(), error) && read_partitions(root, error) &&
           read_parts(root.value("parts").toArray(), error) &&
           read_netlists(root.value("netlists").toObject(), error) &&
           read_design_units(root.value("design_units").toArray(), error) &&
           ice::load_memory(root.value("memory"), error) &&
           chi_detail::load_fixture(root, project_standin().dir, error);
}

// Example: with top "chip", "chip|cpu|pc" becomes "cpu|pc"; a name without that prefix comes back
// unchanged.
std::string short_path_of(const std::string& name)
{
    const std::string prefix = project_standin().top + "|";
    return name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
}

// "a[3]" -> ("a", 3); false when the name does not end in an index.
bool split_index(const std::string& name, std::string* base, int* index)
{
    // At least one character must sit between the brackets ("a[]" is false); "a[-1]" parses as -1
    // and callers reject it; on a failed parse base is still written.
    if (name.empty() || name.back() != ']')
        return false;
    const size_t open = name.rfind('[');
    if (open == std::string::npos || open + 2 > name.size() - 1)
        return false;
    bool ok = false;
    *index = QString::fromStdString(name.substr(open + 1, name.size() - open - 2)).toInt(&ok);
    *base = name.substr(0, open);
    return ok;
}
} // namespace

bool load_json(const QByteArray& text, const std::string& dir, std::string* error)
{
    // Unloads first so that nothing of an earlier fixture survives, whether this one loads or not.
    unload();
    QJsonParseError parse_error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parse_error);
    if (document.isNull() || !document.isObject())
        return fail("line 1", parse_error.error != QJsonParseError::NoError
                                  ? "not JSON (" + parse_error.errorString().toStdString() + " at offset " +
                                        std::to_string(parse_error.offset) + ")"
                                  : "the fixture must be a JSON object",
                    error);
    if (!read_document(document.object(), dir, error))
    {
        // Clears what the sections read before the failure had set; the check in unload() sees
        // them because top was stored once the project section passed.
        unload();
        return false;
    }
    project_standin().loaded = true;
    return true;
}

bool load(const std::string& path, std::string* error)
{
    std::string text;
    std::string reason;
    // Files above 64 MiB are refused like unreadable ones, and the earlier fixture is unloaded in
    // both cases.
    if (!fio_read_regular_file(path, MAX_FIXTURE_SIZE, &text, &reason))
    {
        unload();
        return fail(path, "cannot be read (" + reason + ")", error);
    }
    std::string detail;
    const QFileInfo info(QString::fromStdString(path));
    if (!load_json(QByteArray::fromStdString(text), info.absolutePath().toStdString(), &detail))
        return fail(path, detail, error);
    // Stored after load_json, whose unload() would otherwise clear it again.
    project_standin().path = info.absoluteFilePath().toStdString();
    return true;
}

bool load_for_document(const std::string& document_path, std::string* error)
{
    // The environment variable wins even when a document is given, and a failure there does not
    // fall back to the file beside the document.
    const QByteArray named = qgetenv("CORVANE_STANDIN_PROJECT");
    if (!named.isEmpty())
        return load(named.toStdString(), error);
    if (document_path.empty())
        return true;
    const QString beside = QFileInfo(QString::fromStdString(document_path)).absoluteDir().filePath("standin_project.json");
    // A missing file beside the document is not an error: true is returned, nothing is loaded and
    // any fixture loaded before stays in place.
    return !QFileInfo::exists(beside) || load(beside.toStdString(), error);
}

void unload()
{
    const bool was_loaded = project_standin().loaded || !project_standin().top.empty();
    forget();
    if (!was_loaded)
        return;
    hdb::remove_netlist(HDB_NAMESPACE::PDB_PRE_SYNTHESIS);
    hdb::remove_netlist(HDB_NAMESPACE::PDB_POST_FIT);
    acf::set_project(false);
    qui::set_project(false, false);
    // Unlike a fixture without "incremental_mode", no project leaves the partition manager
    // present.
    idu::set_manager_present(true);
    idu::set_incremental_compilation_mode(0);
    idu::clear_partitions();
    idu::fail_operation("begin_modify", false);
    idu::fail_operation("set_netlist_type", false);
    idu::fail_operation("end_modify", false);
    gen::set_is_qhd(false);
    gen::set_db_dir_path("");
    dev::clear_parts();
    qtk::set_relayne_supported(false);
    ice::reset();
    chi_detail::unload_fixture();
}

bool is_loaded()
{
    return project_standin().loaded;
}

std::string top_entity()
{
    return project_standin().top;
}

std::string fixture_path()
{
    return project_standin().path;
}

const stimulus* find_stimulus(const std::string& name)
{
    // The name may be full ("top|...") or already short; both find the same stimulus.
    const auto it = project_standin().stimuli.find(short_path_of(name));
    return it == project_standin().stimuli.end() ? nullptr : &it->second;
}

// Tries in turn: the name itself, "x[b]" as bit b of stimulus x, "x[r][b]" as bit b of x with
// sample offset r, and "m.S" as state S of an FSM stimulus m. drive is reset first, so a failed
// lookup leaves no stale fields.
bool resolve_signal(const std::string& name, signal_drive* drive)
{
    const std::string path = short_path_of(name);
    *drive = signal_drive();
    if ((drive->source = find_stimulus(path)) != nullptr)
        return true;
    std::string base;
    int bit = 0;
    if (split_index(path, &base, &bit) && bit >= 0)
    {
        std::string outer;
        int row = 0;
        drive->bit = bit;
        // Example: "bus[5]" with a stimulus "bus" gives bit 5, offset 0.
        if ((drive->source = find_stimulus(base)) != nullptr)
            return true;
        // Example: "mem[2][5]" finds no "mem[2]", so it resolves to "mem" with offset 2 and bit 5.
        if (!split_index(base, &outer, &row) || row < 0)
            return false;
        drive->offset = row;
        drive->source = find_stimulus(outer);
        return drive->source != nullptr;
    }
    // Example: "ctrl.IDLE" needs an FSM stimulus "ctrl"; an unknown state name gives a negative
    // index and the signal stays unresolved.
    const size_t dot = path.rfind('.');
    const stimulus* machine = dot == std::string::npos ? nullptr : find_stimulus(path.substr(0, dot));
    if (machine == nullptr || machine->kind() != stimulus::FSM)
        return false;
    drive->state = machine->state_index(path.substr(dot + 1));
    drive->source = drive->state >= 0 ? machine : nullptr;
    return drive->source != nullptr;
}

// Returns -1 for an unresolved name, otherwise 0 or 1.
int signal_value(const std::string& name, int64_t sample)
{
    signal_drive drive;
    if (!resolve_signal(name, &drive))
        return -1;
    // For an FSM state, 1 exactly when the machine is in that state at this sample.
    if (drive.state >= 0)
        return int(drive.source->state_at(sample) == drive.state);
    // The offset shifts the sample read: "mem[2][5]" at sample 10 gives bit 5 of value(12); bits
    // above 63 wrap, so bit 70 reads bit 6.
    return int((drive.source->value(sample + drive.offset) >> (drive.bit % 64)) & 1u);
}

// Keys in the order the fixture listed the stimuli.
std::vector<std::string> stimulus_names()
{
    return project_standin().order;
}
} // namespace standin::project
