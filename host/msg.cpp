// Message stand-in: rendering, answers (scripted or a real message box), posting,
// suppression, id registration, internal-error and debug records.
#include "host/msg.h"
#include "host/msg_speaker.h"

#include "host/atcl.h"

#include "host/standin/msg_control.h"
#include "host/standin/msg_speaker_control.h"
#include "host/standin/standin.h"
#include "host/tst.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <set>

namespace
{
// The document each shown message spoke for, in the order of shown().
std::vector<std::string>& shown_speaker_list()
{
    // Kept in step with msg_state::shown: show() appends to both and reset() clears both, so index
    // i in each describes the same message.
    static std::vector<std::string> speakers;
    return speakers;
}
} // namespace

namespace
{
struct msg_state
{
    std::vector<standin::msg::message_record> shown;
    std::vector<standin::msg::message_record> posted;
    std::vector<standin::msg::message_record> unexpected;
    // Scripted answers that push_answer adds, consumed first-in first-out by show() for messages
    // that are not listed, and only when no real box is used.
    std::deque<int> answers;
    // When true, a question shown with no queued answer is copied into unexpected.
    bool strict = false;
    bool interactive = false;
    std::set<unsigned int> suppressed;
    std::vector<standin::msg::internal_error> internal_errors;
    std::vector<std::string> debug_log;
    // Pairs of id and post type from MSG_ID_REGISTRAR, in registration order.
    std::vector<std::pair<unsigned int, int>> registered;
};

msg_state& msg_standin()
{
    static msg_state s;
    return s;
}

const standin::reset_registrar msg_registrar(&standin::msg::reset);

// One placeholder of a message text: its number and whether it takes a string.
struct placeholder
{
    // begin is the index of the '%', and end is one past the closing '!'.
    size_t begin = 0;
    size_t end = 0;
    int number = 0;
    bool is_string = false;
};

// Scans "%N!s!" and "%N!d!" placeholders; anything else is literal text.
std::vector<placeholder> find_placeholders(const std::string& text)
{
    std::vector<placeholder> result;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
            continue;
        size_t j = i + 1;
        int number = 0;
        // Stopping once number reaches 1000 bounds it to four digits, so it cannot overflow; any
        // further digit then sits where a '!' is needed, and the placeholder is skipped.
        while (j < text.size() && isdigit(static_cast<unsigned char>(text[j])) && number < 1000)
            number = number * 10 + (text[j++] - '0');
        // Checking j + 2 against the size keeps text[j + 2] in bounds; "%0!s!", a bare '%' and
        // digits not followed by "!x!" all stay literal text.
        if (number == 0 || j + 2 >= text.size() || text[j] != '!' || text[j + 2] != '!')
            continue;
        const char type = text[j + 1];
        if (type != 's' && type != 'd')
            continue;
        result.push_back({i, j + 3, number, type == 's'});
        // Resumes at the closing '!', which the loop's increment steps past; "%1!s!%2!d!" gives
        // two placeholders beginning at 0 and 5.
        i = j + 2;
    }
    return result;
}

int default_answer(const std::string& kind)
{
    // 6 and 1 are the codes show_box returns for Yes and for OK.
    return kind == "YN" || kind == "YNC" ? 6 : 1;
}

// The kinds the suite lists in its message window rather than asking about in a box.
bool is_listed(const std::string& kind)
{
    return kind == "E" || kind == "W" || kind == "I";
}

bool is_question(const std::string& kind)
{
    return kind == "YN" || kind == "YNC" || kind == "OC";
}

// Runs a modal box and maps the button pressed to show()'s codes: Yes 6, No 7, Cancel 2, and
// anything else, OK included, 1.
int show_box(MSG_BASE* message)
{
    const std::string kind = message->kind();
    const QString text = QString::fromLocal8Bit(message->text());
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (kind == "OC")
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
    else if (kind == "YN")
        buttons = QMessageBox::Yes | QMessageBox::No;
    else if (kind == "YNC")
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // A question of one of several documents says in its title which one asks.
    const QString title = msg_speaker().empty()
                              ? QStringLiteral("Vantrel")
                              : QStringLiteral("Vantrel - %1").arg(QString::fromLocal8Bit(msg_speaker().c_str()));
    QMessageBox box(is_question(kind) ? QMessageBox::Question : QMessageBox::Information, title, text,
                    buttons, QApplication::activeWindow());
    // Child messages (such as the reason a file was refused) are shown below the text.
    QStringList details;
    for (const auto& child : message->children())
        details << QString::fromLocal8Bit(child->text());
    if (!details.isEmpty())
        box.setInformativeText(details.join(QLatin1Char('\n')));
    // exec() blocks until the user closes the box.
    switch (box.exec())
    {
    case QMessageBox::Yes:
        return 6;
    case QMessageBox::No:
        return 7;
    case QMessageBox::Cancel:
        return 2;
    default:
        return 1;
    }
}

bool use_real_box()
{
    // A real box needs the interactive flag, a run outside regression-test mode, and an
    // application object that is a QApplication; otherwise answers come from the queue or the
    // defaults.
    return msg_standin().interactive && !tst_is_regtest_mode() && qobject_cast<QApplication*>(QCoreApplication::instance());
}
} // namespace

MSG_BASE::~MSG_BASE() = default;

void MSG_BASE::fill_args(char const* text, ...)
{
    m_raw_text = text ? text : "";
    m_args.clear();
    m_rendered.clear();
    // The help key is what follows the last '/', or empty; e.g. "Cannot open %1!s!/open_fail"
    // gives "open_fail".
    const size_t slash = m_raw_text.rfind('/');
    m_help_key = slash == std::string::npos ? std::string() : m_raw_text.substr(slash + 1);

    // Values arrive in placeholder-number order; each number's type comes from the text.
    std::map<int, bool> types;
    // The map sorts by number, and emplace keeps the first type seen, so "%2!d! %1!s!" reads a
    // string and then an int.
    for (const auto& p : find_placeholders(m_raw_text))
        types.emplace(p.number, p.is_string);
    int expected = 1;
    va_list args;
    va_start(args, text);
    for (const auto& [number, is_string] : types)
    {
        // E.g. placeholders 1 and 3 read one value only; %3 then stays literal when the text is
        // rendered.
        if (number != expected++)
            break; // a gap in the numbering: later values cannot be located
        if (is_string)
        {
            const char* value = va_arg(args, const char*);
            m_args.emplace_back(value ? value : "");
        }
        else
            m_args.push_back(std::to_string(va_arg(args, int)));
    }
    va_end(args);
}

char const* MSG_BASE::text()
{
    if (is_null())
        return "";
    const size_t slash = m_raw_text.rfind('/');
    // Only the part before the last '/' is rendered, so the help key never appears in the text.
    const std::string sentence = slash == std::string::npos ? m_raw_text : m_raw_text.substr(0, slash);
    std::string out;
    size_t pos = 0;
    for (const auto& p : find_placeholders(sentence))
    {
        out.append(sentence, pos, p.begin - pos);
        // A placeholder without a stored value is copied as it stands.
        if (p.number >= 1 && p.number <= static_cast<int>(m_args.size()))
            out += m_args[p.number - 1];
        else
            out.append(sentence, p.begin, p.end - p.begin);
        pos = p.end;
    }
    out.append(sentence, pos, std::string::npos);
    // Kept in a member so that the returned pointer stays valid until the next text() or fill_args
    // call.
    m_rendered = out;
    return m_rendered.c_str();
}

char const* MSG_BASE::help_key()
{
    return m_help_key.c_str();
}

int MSG_BASE::show()
{
    return show(nullptr);
}

int MSG_BASE::show(void*)
{
    // Null messages return 0 and leave no record.
    if (is_null())
        return 0;
    auto& s = msg_standin();
    // The record is taken before any answer is chosen, so every shown message appears in shown()
    // however it is answered.
    s.shown.push_back(standin::msg::record_of(this));
    shown_speaker_list().push_back(msg_speaker());
    if (is_listed(kind()))
    {
        post();
        return default_answer(kind());
    }
    if (use_real_box())
        return show_box(this);
    // Answers are consumed only here, so listed messages and real boxes never take one from the
    // queue.
    if (!s.answers.empty())
    {
        const int answer = s.answers.front();
        s.answers.pop_front();
        return answer;
    }
    // Only questions count: an "O" note with no queued answer is not unexpected.
    if (s.strict && is_question(kind()))
        s.unexpected.push_back(s.shown.back());
    return m_unattended_answer != 0 ? m_unattended_answer : default_answer(kind());
}

void MSG_BASE::add_child(MSG_BASE* child)
{
    if (!child)
        return;
    // A null message deletes the child at once, so the caller never has to.
    if (is_null())
    {
        delete child;
        return;
    }
    // The child is now owned and is deleted with its parent.
    m_children.emplace_back(child);
}

namespace
{
// Owned by the windows that listen, not by a test: resets leave them.
std::map<int, MSG_POST_LISTENER>& post_listeners()
{
    // Handles map to listeners; iteration runs in ascending handle order, i.e. in the order they
    // were added.
    static std::map<int, MSG_POST_LISTENER> listeners;
    return listeners;
}

// The items of a list spoke for the document their list spoke for.
void tell(const MSG_POST_LISTENER& listener, const standin::msg::message_record& record, int depth,
          const std::string& speaker)
{
    // Each nesting level adds one to depth, and every descendant hears the speaker of the
    // top-level message.
    listener(record.kind, record.id, record.text, depth, speaker);
    for (const standin::msg::message_record& child : record.children)
        tell(listener, child, depth + 1, speaker);
}
} // namespace

void MSG_BASE::post()
{
    if (is_null())
        return;
    msg_standin().posted.push_back(standin::msg::record_of(this));
    // The speaker is stored with the record, so listeners added later hear it with the document it
    // was posted for.
    msg_standin().posted.back().speaker = msg_speaker();
    // A copy: a listener may remove itself while it runs, and one may post.
    const standin::msg::message_record record = msg_standin().posted.back();
    // A listener added while this loop runs is not called by it; it hears this message through the
    // replay in msg_add_post_listener instead.
    const std::map<int, MSG_POST_LISTENER> listeners = post_listeners();
    for (const auto& [handle, listener] : listeners)
        tell(listener, record, 0, record.speaker);
}

int msg_add_post_listener(MSG_POST_LISTENER listener)
{
    // Handles start at 1, grow with each call and are never reset.
    static int next_handle = 0;
    // Earlier messages are replayed in posting order, each with the speaker stored when it was
    // posted.
    for (const standin::msg::message_record& record : msg_standin().posted)
        tell(listener, record, 0, record.speaker);
    post_listeners().emplace(++next_handle, std::move(listener));
    return next_handle;
}

void msg_remove_post_listener(int handle)
{
    // An unknown handle does nothing.
    post_listeners().erase(handle);
}

MSG_INDEX* MSG_INDEX::get_default_index()
{
    static MSG_INDEX index;
    return &index;
}

bool MSG_INDEX::is_suppressed(unsigned int id) const
{
    return msg_standin().suppressed.count(id) != 0;
}

MSG_ID_REGISTRAR::MSG_ID_REGISTRAR(const unsigned int* ids, const MSG_POST_TYPE* types, int count)
{
    // Null arrays register nothing; destroying the registrar leaves its entries in registered.
    for (int i = 0; ids && types && i < count; ++i)
    {
        m_ids.push_back(ids[i]);
        msg_standin().registered.emplace_back(ids[i], static_cast<int>(types[i]));
    }
}

MSG_ID_REGISTRAR::~MSG_ID_REGISTRAR() = default;

void MSG_INTERNAL_ERROR::report(char const* expression, char const* module, char const* file, int line)
{
    // Null strings are stored as empty ones.
    msg_standin().internal_errors.push_back({expression ? expression : "", module ? module : "", file ? file : "", line});
    std::fprintf(stderr, "Internal error: %s (%s, %s:%d)\n", expression ? expression : "", module ? module : "",
                 file ? file : "", line);
}

void msg_local_vdebug(char const* module, MSG_D_LEVEL level, char const* format, va_list args)
{
    char buffer[4096];
    // Output longer than 4095 characters is cut off, and the buffer stays terminated.
    std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
    // E.g. module "kpt", level 2 and "x=3" give "kpt[2]: x=3".
    msg_standin().debug_log.push_back(std::string(module ? module : "") + "[" + std::to_string(level) + "]: " + buffer);
}

void msg_local_debug(char const* module, MSG_D_LEVEL level, char const* format, ...)
{
    va_list args;
    va_start(args, format);
    msg_local_vdebug(module, level, format, args);
    va_end(args);
}

namespace standin::msg
{
message_record record_of(MSG_BASE* message)
{
    message_record r;
    // A null message gives a record with default fields.
    if (!message)
        return r;
    // The null subclasses still return their parent's letters from kind(), so is_null is checked
    // first to give them an empty kind.
    r.kind = message->is_null() ? "" : message->kind();
    r.id = message->get_id();
    r.text = message->text();
    r.help_key = message->help_key();
    // Children are recorded recursively, keeping their order and nesting.
    for (const auto& child : message->children())
        r.children.push_back(record_of(child.get()));
    return r;
}

const std::vector<message_record>& shown() { return msg_standin().shown; }
const std::vector<std::string>& shown_speakers() { return shown_speaker_list(); }
const std::vector<message_record>& posted() { return msg_standin().posted; }
void push_answer(int answer) { msg_standin().answers.push_back(answer); }
int pending_answers() { return static_cast<int>(msg_standin().answers.size()); }
void set_strict(bool strict) { msg_standin().strict = strict; }
const std::vector<message_record>& unexpected_questions() { return msg_standin().unexpected; }
void set_interactive(bool interactive) { msg_standin().interactive = interactive; }
bool is_interactive() { return msg_standin().interactive; }
void suppress(unsigned int id) { msg_standin().suppressed.insert(id); }
void unsuppress(unsigned int id) { msg_standin().suppressed.erase(id); }
const std::vector<internal_error>& internal_errors() { return msg_standin().internal_errors; }
void clear_internal_errors() { msg_standin().internal_errors.clear(); }
const std::vector<std::string>& debug_log() { return msg_standin().debug_log; }
const std::vector<std::pair<unsigned int, int>>& registered_ids() { return msg_standin().registered; }

// The interactive flag, the speaker and the post listeners also survive a reset.
void reset()
{
    auto& s = msg_standin();
    s.shown.clear();
    shown_speaker_list().clear();
    s.posted.clear();
    s.unexpected.clear();
    s.answers.clear();
    s.strict = false;
    s.suppressed.clear();
    s.internal_errors.clear();
    s.debug_log.clear();
    // Registered ids survive: the registrar runs once when the library loads.
}
} // namespace standin::msg

namespace
{
int& live_location_schema_count()
{
    // Schemas made by from_tcl_string and not yet released.
    static int count = 0;
    return count;
}

void release_location_schema(void* object)
{
    // The base class's destructor is virtual, so the generic schema and the nodes it owns are
    // freed through this pointer.
    delete static_cast<MSG_LOCATION_SCHEMA*>(object);
    --live_location_schema_count();
}
} // namespace

namespace standin::msg
{
int live_location_schemas()
{
    return live_location_schema_count();
}
} // namespace standin::msg

int MSG_LOCATION_SCHEMA::from_tcl_string(void*, Tcl_Interp* interp, int argc, const char** argv)
{
    // The source is argv[1] and must be non-empty; the error message is set only when an
    // interpreter is given.
    if (argc < 2 || argv == nullptr || argv[1] == nullptr || *argv[1] == 0)
    {
        if (interp)
            Tcl_SetObjResult(interp, Tcl_NewStringObj("a location schema needs its source", -1));
        return TCL_ERROR;
    }
    auto* schema = new MSG_GEN_LOCATION_SCHEMA;
    ++live_location_schema_count();
    schema->set_source(argv[1]);
    for (int i = 2; i < argc; ++i)
        schema->set_node_name(argv[i]);
    // The values that carry the handle own the schema: a script that makes one in a loop keeps
    // only those it still holds.
    atcl_set_owned_ptr_result(interp, static_cast<MSG_LOCATION_SCHEMA*>(schema), "loc_schema", &release_location_schema);
    return TCL_OK;
}

std::string MSG_GEN_LOCATION_SCHEMA::to_string() const
{
    std::string text;
    // E.g. nodes "top" and "a.v:12" give "top a.v:12".
    for (const auto& node : m_nodes)
        text += (text.empty() ? "" : " ") + node->get_name();
    return text;
}

namespace
{
std::string& speaker_name()
{
    // One speaker for the whole process; show() and post() copy it at the moment they run.
    static std::string speaker;
    return speaker;
}
} // namespace

void msg_set_speaker(const std::string& speaker)
{
    speaker_name() = speaker;
}

const std::string& msg_speaker()
{
    return speaker_name();
}
