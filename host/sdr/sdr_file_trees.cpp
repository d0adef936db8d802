// The tree-object protocol between live advanced-trigger objects and the stored records.
#include "host/sdr/sdr_file.h"

#include "host/sdr/sdr_data_model.h"
#include "host/sdr/sdr_file_limits.h"
#include "host/sdr/sdr_tx_tree_object.h"
#include "host/sdr/sdr_verify.h"

#include <algorithm>

namespace
{
using ATTRIBUTES = std::vector<std::pair<std::string, std::string>>;

// No condition is drawn deeper; a guard against a tree that loops back on itself.
const int MAX_COLLECT_DEPTH = SDR_FILE_LIMITS::MAX_CONDITION_DEPTH;

class attribute_collector : public SDR_TX_ATTRIBUTE_SINK
{
public:
    explicit attribute_collector(ATTRIBUTES* target) : m_target(target) {}
    void add(const std::string& key, const std::string& value) override { m_target->emplace_back(key, value); }

private:
    // Not owned: collect_attributes points it at a record's attribute list, which outlives the
    // sink.
    ATTRIBUTES* m_target;
};

// The object reports its attributes through the sink that the scope holds while get_attributes
// runs. The pairs are appended in the order reported, so whatever the list already held stays,
// duplicates included.
void collect_attributes(SDR_TX_TREE_OBJECT* object, ATTRIBUTES* attributes)
{
    attribute_collector sink(attributes);
    SDR_TX_ATTRIBUTE_SINK_SCOPE scope(&sink);
    object->get_attributes();
}

void collect_record(SDR_TX_TREE_OBJECT* object, SDR_TREE_RECORD* record, int depth)
{
    // Past the depth limit, the record stays empty. collect_record has already added it to its
    // parent, so a loop in the tree ends as an empty record at depth MAX_COLLECT_DEPTH + 1.
    if (!SDR_VERIFY(depth <= MAX_COLLECT_DEPTH))
        return;
    collect_attributes(object, &record->attributes);
    // A null child is skipped, so the index of a child record need not match the index of its
    // object.
    const int count = object->get_child_count();
    for (int k = 0; k < count; ++k)
        if (SDR_TX_TREE_OBJECT* child = object->get_child_object(k)) {
            record->children.emplace_back();
            collect_record(child, &record->children.back(), depth + 1);
        }
}

// The handle gives no attributes of its own; each of its children becomes a root drawn from depth
// 1. `present` is set even when there are no roots, so an empty condition is still stored.
SDR_STORED_TREE collect_condition(SDR_TX_TREE_OBJECT* handle)
{
    SDR_STORED_TREE tree;
    tree.present = true;
    const int count = handle->get_child_count();
    for (int k = 0; k < count; ++k)
        if (SDR_TX_TREE_OBJECT* root = handle->get_child_object(k)) {
            tree.roots.emplace_back();
            collect_record(root, &tree.roots.back(), 1);
        }
    return tree;
}

void collect_trigger(SDR_DATA_TRIGGER* trigger)
{
    // The stored list only grows, and only once some level has a live tree. Levels without one
    // keep the record they had. Example: live trees {null, null, T} with nothing stored gives
    // three records, where 0 and 1 are default and 2 is collected from T.
    std::vector<SDR_STORED_TREE>& stored = trigger->m_stored_level_trees;
    for (size_t i = 0; i < trigger->m_level_trees.size(); ++i)
        if (trigger->m_level_trees[i]) {
            stored.resize(std::max(stored.size(), trigger->m_level_trees.size()));
            stored[i] = collect_condition(trigger->m_level_trees[i]);
        }
    for (int k = 0; k < SDR_NUM_SQ_PATTERNS; ++k)
        if (trigger->m_sq_trees[k])
            trigger->m_stored_sq_trees[k] = collect_condition(trigger->m_sq_trees[k]);
    // The state machine keeps only its attributes; its children are not stored.
    if (trigger->m_state_machine_object) {
        SDR_STORED_TREE machine;
        machine.present = true;
        collect_attributes(trigger->m_state_machine_object, &machine.attributes);
        trigger->m_stored_state_machine = machine;
    }
}

// Each record becomes a trigger child of `parent`: attributes first, in stored order, then its
// children. A child that cannot be created drops its whole subtree.
void rebuild_record(SDR_TX_TREE_OBJECT* parent, const SDR_TREE_RECORD& record)
{
    SDR_TX_TREE_OBJECT* object = parent->create_child_object(SDR_TX_TREE_OBJECT::CHILD_OBJECT_TRIGGER);
    if (!SDR_VERIFY(object != NULL))
        return;
    for (const auto& pair : record.attributes)
        object->set_attribute(pair.first.c_str(), pair.second.c_str());
    for (const SDR_TREE_RECORD& child : record.children)
        rebuild_record(object, child);
}

// Mirrors collect_condition: a new handle under `root` holds the roots. A stored tree with no
// roots still gives a handle.
SDR_TX_TREE_OBJECT* rebuild_condition(SDR_TX_TREE_OBJECT* root, const SDR_STORED_TREE& tree)
{
    SDR_TX_TREE_OBJECT* handle = root->create_child_object(SDR_TX_TREE_OBJECT::CHILD_OBJECT_TRIGGER);
    if (!SDR_VERIFY(handle != NULL))
        return nullptr;
    for (const SDR_TREE_RECORD& record : tree.roots)
        rebuild_record(handle, record);
    return handle;
}

// A level that only has an expression (a wizard preset) is rebuilt from its parse; a level
// with a stored tree never is, or its objects would appear twice.
SDR_TX_TREE_OBJECT* rebuild_from_expression(SDR_TX_TREE_OBJECT* root, SDR_DATA_TRIGGER* trigger, int level)
{
    SCI_ADVANCED_TRIGGER_FACTORY* factory = trigger->get_advanced_trigger_factory(level, false);
    if (!factory)
        return nullptr;
    // The handle holds one child that generate_tree fills from the factory. The handle is returned
    // even when that child could not be made.
    SDR_TX_TREE_OBJECT* handle = root->create_child_object(SDR_TX_TREE_OBJECT::CHILD_OBJECT_TRIGGER);
    SDR_TX_TREE_OBJECT* object =
        handle ? handle->create_child_object(SDR_TX_TREE_OBJECT::CHILD_OBJECT_TRIGGER) : nullptr;
    if (object)
        object->generate_tree(factory);
    return handle;
}

void rebuild_trigger(SDR_DATA_TRIGGER* trigger, SDR_TX_TREE_OBJECT* root)
{
    // Only a missing state machine is created, so one that is already live is never overwritten
    // with stored attributes.
    if (!trigger->m_state_machine_object) {
        trigger->m_state_machine_object = root->create_child_object(SDR_TX_TREE_OBJECT::CHILD_OBJECT_STATE_MACHINE);
        if (trigger->m_state_machine_object)
            for (const auto& pair : trigger->m_stored_state_machine.get().attributes)
                trigger->m_state_machine_object->set_attribute(pair.first.c_str(), pair.second.c_str());
    }
    const std::vector<SDR_TRIGGER_LEVEL>& levels = trigger->state().levels;
    // The live trees are made to match the number of levels. Added slots are null and are filled
    // below; trees already live are kept.
    trigger->m_level_trees.resize(levels.size(), nullptr);
    const std::vector<SDR_STORED_TREE>& stored = trigger->m_stored_level_trees;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (trigger->m_level_trees[i])
            continue;
        // A stored tree takes precedence over the level's expression, as the comment above
        // rebuild_from_expression requires.
        if (i < stored.size() && stored[i].present) {
            trigger->m_level_trees[i] = rebuild_condition(root, stored[i]);
            // A condition the editor changed follows its objects; a preset saved as the tree it
            // opened as keeps its own text, which its objects may not show whole.
            if (levels[i].adv_modified[0])
                trigger->set_drawn(int(i), false);
        }
        else if (!levels[i].expression.empty())
            trigger->m_level_trees[i] = rebuild_from_expression(root, trigger, int(i));
    }
    const SDR_ROW_VALUES<SDR_STORED_TREE, SDR_NUM_SQ_PATTERNS>& stored_sq = trigger->m_stored_sq_trees;
    // Square patterns are rebuilt only from stored trees; they have no expression to fall back on.
    // set_drawn is told `true` here, and `false` for levels.
    for (int k = 0; k < SDR_NUM_SQ_PATTERNS; ++k)
        if (!trigger->m_sq_trees[k] && stored_sq[k].present) {
            trigger->m_sq_trees[k] = rebuild_condition(root, stored_sq[k]);
            if (trigger->state().sq_patterns[k].adv_modified[0])
                trigger->set_drawn(k, true);
        }
}

template <class VISIT>
void for_each_trigger(SDR_DATA_SESSION& session, VISIT visit)
{
    // Visits every trigger of every signal set of every instance, in stored order.
    for (const auto& instance : session.m_instances)
        for (const auto& signal_set : instance->m_signal_sets)
            for (const auto& trigger : signal_set->m_triggers)
                visit(trigger.get());
}
} // namespace

void sdr_collect_session_trees(SDR_DATA_SESSION& session)
{
    // Copies each live tree into its trigger's stored records; the live objects are left as they
    // are.
    for_each_trigger(session, [](SDR_DATA_TRIGGER* trigger) { collect_trigger(trigger); });
}

void sdr_rebuild_session_trees(SDR_DATA_SESSION& session, SDR_TX_TREE_OBJECT* root)
{
    // With no root, nothing is rebuilt and m_tree_records_pending stays as it was.
    if (!SDR_VERIFY(root != NULL))
        return;
    for_each_trigger(session, [root](SDR_DATA_TRIGGER* trigger) { rebuild_trigger(trigger, root); });
    // Cleared only after every trigger has been visited.
    session.m_tree_records_pending = false;
}
