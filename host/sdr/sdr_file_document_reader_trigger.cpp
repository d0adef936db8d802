// Reading document.xml: triggers, their levels, stored trees and resources.
#include "host/sdr/sdr_file_document_reader.h"
#include "host/sdr/sdr_file_limits.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

// Creates the trigger and hands it to the signal set before anything else is read. It then reads
// its own attributes, then its children in file order, and finishes with finish_trigger. Levels
// and their trees are gathered in m_levels and m_level_trees, which belong to the reader and are
// shared by every trigger it reads.
void SDR_FILE_DOCUMENT_READER::read_trigger(SDR_DATA_SIGNAL_SET* signal_set)
{
    // When count refuses the element, no trigger is created and the set is left unchanged.
    if (!count(SDR_FILE_ELEMENT::TRIGGER))
        return;
    auto owned = std::make_unique<SDR_DATA_TRIGGER>(signal_set, m_in->text("name"));
    SDR_DATA_TRIGGER* trigger = owned.get();
    // `trigger` stays valid after the move, because the vector holds the unique_ptr and not the
    // trigger itself.
    signal_set->m_triggers.push_back(std::move(owned));
    SDR_TRIGGER_STATE* state = trigger->m_state.data();
    // Cleared here so that levels left over from an earlier trigger, for example one that failed
    // before keep_levels ran, are not attached to this one.
    m_levels.clear();
    m_level_trees.clear();
    trigger->m_expanded = m_in->boolean("expanded", false);
    trigger->m_using_incremental_route = m_in->boolean("incremental_route", false);
    // The default -1 passes the lower bound, so a trigger with no active log is accepted. The
    // upper bound can only be checked in finish_trigger, once the log children have been read.
    int active_log[2] = {-1, -1};
    m_in->integers_into("active_log", active_log, 2, -1, INT_MAX);
    read_trigger_settings(state);
    // A trigger_list may come before or after the levels. Its rows are fitted to the level count
    // only afterwards, in finish_trigger.
    while (m_in->next_child()) {
        if (m_in->is("level"))
            read_level();
        else if (m_in->is("sq_pattern"))
            read_sq_pattern(trigger, state);
        else if (m_in->is("state_machine"))
            read_stored_tree(&*trigger->m_stored_state_machine);
        else if (m_in->is("trigger_list"))
            read_rows(&state->trigger_list);
        else if (m_in->is("log"))
            read_log(trigger);
        else
            read_trigger_leaf(state);
    }
    // This runs after all children are read, so the log count and the number of levels are final.
    finish_trigger(trigger, active_log[0], active_log[1]);
}

// Elements made of attributes only; unknown ones are passed over.
void SDR_FILE_DOCUMENT_READER::read_trigger_leaf(SDR_TRIGGER_STATE* state)
{
    // The skip at the end runs for every branch, and also when count refuses a flag or counter.
    // That consumes the rest of the element, so the dispatch loop in read_trigger moves on to the
    // next sibling.
    if (m_in->is("trigger_in"))
        read_trigger_in(state);
    else if (m_in->is("trigger_out"))
        read_trigger_out(state);
    else if (m_in->is("flag") && count(SDR_FILE_ELEMENT::FLAG))
        state->flags.push_back(SDR_TRIGGER_FLAG{m_in->text("name"), m_in->integer("initial", 0, INT_MIN, INT_MAX)});
    else if (m_in->is("counter") && count(SDR_FILE_ELEMENT::COUNTER))
        state->counters.push_back(
            SDR_TRIGGER_COUNTER{m_in->text("name"), m_in->integer("width", 8, 0, INT_MAX), m_in->uinteger("initial", 0)});
    m_in->skip();
}

// These values come from the attributes of the trigger element itself, so no child element can
// override them. runtime_options accepts only 0 to 15.
void SDR_FILE_DOCUMENT_READER::read_trigger_settings(SDR_TRIGGER_STATE* s)
{
    s->state_based = m_in->boolean("state_based", false);
    s->position = SDR_DATA_TRIGGER_POSITION(m_in->integer("position", SDR_TPOS_PRE, SDR_TPOS_PRE, SDR_TPOS_CONTINUOUS));
    s->segmented = m_in->boolean("segmented", false);
    s->segment_size = m_in->integer("segment_size", 0, 0, INT_MAX);
    s->trigger_type = m_in->integer("trigger_type", 0, INT_MIN, INT_MAX);
    s->sq_type = SDR_DATA_STORAGE_QUALIFIER_TYPE(
        m_in->integer("sq_type", SDR_SQTYPE_CONTINUOUS, SDR_SQTYPE_CONTINUOUS, SDR_SQTYPE_INVALID_TYPE));
    s->sq_port_name = m_in->text("sq_port");
    s->sq_port_post_fitting = m_in->boolean("sq_port_post_fitting", false);
    s->sq_port_companion = m_in->boolean("sq_port_companion", false);
    s->record_discontinuities = m_in->boolean("record_discontinuities", false);
    s->sq_disabled = m_in->boolean("sq_disabled", false);
    s->runtime_options = m_in->integer("runtime_options", 0, 0, 15);
    s->state_machine_changed = m_in->boolean("state_machine_changed", false);
}

// Trigger in and out stay out of line while they hold the defaults, as in most documents.
void SDR_FILE_DOCUMENT_READER::read_trigger_in(SDR_TRIGGER_STATE* state)
{
    // The value is built from defaults plus attributes, not from the current state. Attributes the
    // element omits therefore fall back to the defaults given here.
    SDR_TRIGGER_IN in;
    in.enabled = m_in->boolean("enabled", false);
    in.source = SDR_DATA_TRIGGER_IN_OUT_SOURCE_TYPE(m_in->integer("source", SDR_IOSRC_PIN, SDR_IOSRC_PIN,
                                                                  SDR_IOSRC_HPS_EVENT_INDEX));
    in.pin = m_in->text("pin");
    in.node = m_in->text("node");
    in.node_post_fitting = m_in->boolean("node_post_fitting", false);
    in.node_valid = m_in->boolean("node_valid", true);
    in.instance = m_in->text("instance");
    in.condition = SDR_DATA_TRIGGER_CONDITION(m_in->integer("condition", SDR_CTYPE_DONT_CARE, 0, SDR_CTYPE_ADVANCED));
    // An element that equals what the state already holds causes no assignment at all.
    if (!(in == state->trigger_in.get()))
        state->trigger_in = in;
}

void SDR_FILE_DOCUMENT_READER::read_trigger_out(SDR_TRIGGER_STATE* state)
{
    SDR_TRIGGER_OUT out;
    out.enabled = m_in->boolean("enabled", false);
    // Up to six flags are read, and any entry the list leaves out keeps its SDR_TRIGGER_OUT
    // default.
    m_in->booleans_into("selected", out.selected, 6);
    out.pin = m_in->text("pin");
    out.instance = m_in->text("instance");
    out.instance_tooltip = m_in->text("instance_tooltip");
    out.condition = SDR_DATA_TRIGGER_CONDITION(m_in->integer("condition", SDR_CTYPE_ACTIVE_HIGH, 0, SDR_CTYPE_ADVANCED));
    out.hps_event_index = m_in->integer("hps_event_index", 0, INT_MIN, INT_MAX);
    if (!(out == state->trigger_out.get()))
        state->trigger_out = out;
}

void SDR_FILE_DOCUMENT_READER::read_level()
{
    // The limit is tested before count, so a surplus level fails the document instead of being
    // counted as an element.
    if (m_levels.size() >= size_t(SDR_MAX_TRIGGER_LEVELS)) {
        m_in->fail(QStringLiteral("more than %1 trigger levels").arg(SDR_MAX_TRIGGER_LEVELS));
        return;
    }
    if (!count(SDR_FILE_ELEMENT::LEVEL))
        return;
    SDR_TRIGGER_LEVEL level;
    // The default name follows the level's position: with two levels already read, this one gets
    // sdr_default_level_name(2).
    level.name = m_in->text("name", sdr_default_level_name(int(m_levels.size())));
    level.type = SDR_DATA_TRIGGER_LEVEL_TYPE(m_in->integer("type", SDR_LTYPE_BASIC_AND, SDR_LTYPE_BASIC_AND,
                                                           SDR_LTYPE_ADVANCED));
    level.enabled = m_in->boolean("enabled", true);
    level.expression = m_in->text("expression");
    m_in->booleans_into("adv_modified", level.adv_modified, 2);
    m_levels.push_back(std::move(level));
    // The level trees stay parallel to m_levels, one slot per level, so the tree child below fills
    // this level's slot.
    m_level_trees.resize(m_levels.size());
    while (m_in->next_child()) {
        if (m_in->is("tree"))
            read_stored_tree(&m_level_trees.back());
        else
            m_in->skip();
    }
}

void SDR_FILE_DOCUMENT_READER::read_sq_pattern(SDR_DATA_TRIGGER* trigger, SDR_TRIGGER_STATE* state)
{
    // A missing index keeps -1, and the test below turns that into a failure. Checking failed()
    // first keeps any earlier failure from letting an unchecked index reach sq_patterns.
    const int index = m_in->integer("index", -1, 0, SDR_NUM_SQ_PATTERNS - 1);
    if (m_in->failed())
        return;
    if (index < 0) {
        m_in->fail(QStringLiteral("storage qualifier pattern without index"));
        return;
    }
    SDR_SQ_PATTERN pattern;
    pattern.type = SDR_DATA_TRIGGER_LEVEL_TYPE(m_in->integer("type", SDR_LTYPE_BASIC_AND, SDR_LTYPE_BASIC_AND,
                                                             SDR_LTYPE_ADVANCED));
    pattern.expression = m_in->text("expression");
    m_in->booleans_into("adv_modified", pattern.adv_modified, 2);
    // The current pattern is read through the const subscript, and the slot is written only when
    // the new pattern differs.
    if (!(pattern == std::as_const(state->sq_patterns)[index]))
        state->sq_patterns[index] = pattern;
    while (m_in->next_child()) {
        if (m_in->is("tree"))
            read_stored_tree(&trigger->m_stored_sq_trees[index]);
        else
            m_in->skip();
    }
}

void SDR_FILE_DOCUMENT_READER::read_stored_tree(SDR_STORED_TREE* tree)
{
    *tree = SDR_STORED_TREE();
    tree->present = true;
    while (m_in->next_child()) {
        if (m_in->is("attribute")) {
            read_attribute(&tree->attributes);
        } else if (m_in->is("object")) {
            if (!count(SDR_FILE_ELEMENT::TREE_OBJECT))
                return;
            tree->roots.emplace_back();
            // Roots count as depth 1, so MAX_CONDITION_DEPTH nested objects are accepted and one
            // more fails.
            read_tree_record(&tree->roots.back(), 1);
        } else {
            m_in->skip();
        }
    }
}

// Objects nest once per input; the bound keeps a hostile file from exhausting the stack here
// and in the tree objects that are built from it.
void SDR_FILE_DOCUMENT_READER::read_tree_record(SDR_TREE_RECORD* record, int depth)
{
    // With a limit of 3, for example, the chain root, child and grandchild is read, and a
    // great-grandchild fails here.
    if (depth > SDR_FILE_LIMITS::MAX_CONDITION_DEPTH) {
        m_in->fail(QStringLiteral("objects nested deeper than %1 levels").arg(SDR_FILE_LIMITS::MAX_CONDITION_DEPTH));
        return;
    }
    while (m_in->next_child()) {
        if (m_in->is("attribute")) {
            read_attribute(&record->attributes);
        } else if (m_in->is("object")) {
            if (!count(SDR_FILE_ELEMENT::TREE_OBJECT))
                return;
            record->children.emplace_back();
            read_tree_record(&record->children.back(), depth + 1);
        } else {
            m_in->skip();
        }
    }
}

bool SDR_FILE_DOCUMENT_READER::read_attribute(std::vector<std::pair<std::string, std::string>>* attributes)
{
    // A missing key fails the document, yet the attribute is still counted and stored. The return
    // value then reports false.
    if (!m_in->has("key"))
        m_in->fail(QStringLiteral("attribute without key"));
    if (!count(SDR_FILE_ELEMENT::TREE_ATTRIBUTE))
        return false;
    attributes->emplace_back(m_in->text("key"), m_in->text("value"));
    // Attribute elements have no children that are read; the skip moves past whatever remains.
    m_in->skip();
    return !m_in->failed();
}

void SDR_FILE_DOCUMENT_READER::finish_trigger(SDR_DATA_TRIGGER* trigger, int first_active_log, int second_active_log)
{
    // After a failure nothing is moved into the trigger. Its levels and rows stay as they were
    // when created.
    if (m_in->failed())
        return;
    keep_levels(trigger);
    SDR_TRIGGER_STATE* state = trigger->m_state.data();
    const int logs = int(trigger->m_logs.size());
    // The log count is known only now, after every log child has been read. For example, with two
    // logs an index of 2 fails.
    if (first_active_log >= logs || second_active_log >= logs)
        m_in->fail(QStringLiteral("active log index out of range"));
    trigger->m_active_log[0] = first_active_log;
    trigger->m_active_log[1] = second_active_log;
    // Runs after keep_levels, so the level count is at least 1. Fitting comes before derive_tree
    // so the rows are complete when the tree is computed.
    fit_rows_to_levels(&state->trigger_list, int(state->levels.size()));
    derive_tree(&state->trigger_list);
    // With |= the session flag, once set by any trigger, stays set for later triggers that have no
    // stored trees.
    for (const SDR_STORED_TREE& tree : trigger->m_stored_level_trees)
        m_session->m_tree_records_pending |= tree.present;
    for (const SDR_STORED_TREE& tree : trigger->m_stored_sq_trees)
        m_session->m_tree_records_pending |= tree.present;
    m_session->m_tree_records_pending |= trigger->m_stored_state_machine.get().present;
}

// The trigger takes the levels read, at least one; their stored trees only when one has a tree.
void SDR_FILE_DOCUMENT_READER::keep_levels(SDR_DATA_TRIGGER* trigger)
{
    // A file without levels still yields one level, named like a first level. An empty tree slot
    // keeps the two lists parallel.
    if (m_levels.empty()) {
        m_levels.emplace_back();
        m_levels.back().name = sdr_default_level_name(0);
        m_level_trees.emplace_back();
    }
    std::vector<SDR_TRIGGER_LEVEL>& levels = trigger->m_state.data()->levels;
    // The levels are moved out, and m_levels is cleared below so the moved-from entries are not
    // reused.
    levels.assign(std::make_move_iterator(m_levels.begin()), std::make_move_iterator(m_levels.end()));
    // One null entry per level.
    trigger->m_level_trees.assign(levels.size(), nullptr);
    const auto present = [](const SDR_STORED_TREE& tree) { return tree.present; };
    // When no level had a tree, m_stored_level_trees is left untouched, so the trigger holds no
    // stored level trees.
    if (std::any_of(m_level_trees.begin(), m_level_trees.end(), present))
        trigger->m_stored_level_trees.assign(std::make_move_iterator(m_level_trees.begin()),
                                             std::make_move_iterator(m_level_trees.end()));
    m_levels.clear();
    m_level_trees.clear();
}
