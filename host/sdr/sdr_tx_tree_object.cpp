// SDR_TX_TREE_OBJECT: the process-wide attribute sink behind add_attribute(), and the undo
// state a node keeps by default.

#include "host/sdr/sdr_tx_tree_object.h"

#include "host/sdr/sdr_data_model.h"
#include "host/sdr/sdr_verify.h"

namespace
{
// A function-local static, so the slot is null until a scope sets it, and one slot serves the
// whole process.
SDR_TX_ATTRIBUTE_SINK*& current_sink()
{
    static SDR_TX_ATTRIBUTE_SINK* sink = nullptr;
    return sink;
}

// Keeps every attribute in the order it was added, duplicate keys included.
class ATTRIBUTE_COLLECTOR : public SDR_TX_ATTRIBUTE_SINK
{
public:
    void add(const std::string& key, const std::string& value) override { attributes.emplace_back(key, value); }
    SDR_TREE_ATTRIBUTES attributes;
};

class ATTRIBUTE_STATE : public SDR_TREE_UNDO_STATE
{
public:
    // A state of another type never compares equal; two attribute states match only when their
    // lists hold the same pairs in the same order.
    bool same_content(const SDR_TREE_UNDO_STATE& other) const override
    {
        const auto* state = dynamic_cast<const ATTRIBUTE_STATE*>(&other);
        return state != nullptr && state->attributes == attributes;
    }
    SDR_TREE_ATTRIBUTES attributes;
};

SDR_TREE_ATTRIBUTES attributes_of(SDR_TX_TREE_OBJECT* object)
{
    ATTRIBUTE_COLLECTOR collector;
    // The collector is the sink only while get_attributes() runs; the scope puts back the previous
    // sink on return, so collections can nest.
    SDR_TX_ATTRIBUTE_SINK_SCOPE scope(&collector);
    object->get_attributes();
    return collector.attributes;
}
} // namespace

SDR_TREE_UNDO_STATE_PTR SDR_TX_TREE_OBJECT::get_undo_state()
{
    auto state = std::make_shared<ATTRIBUTE_STATE>();
    state->attributes = attributes_of(this);
    return state;
}

// The attributes are written back only when they differ, so a node the step did not touch
// keeps whatever it holds beyond its attributes.
void SDR_TX_TREE_OBJECT::set_undo_state(const SDR_TREE_UNDO_STATE_PTR& state)
{
    const auto* saved = dynamic_cast<const ATTRIBUTE_STATE*>(state.get());
    // A state of another type fails the check and leaves the node as it is.
    if (!SDR_VERIFY(saved != NULL) || attributes_of(this) == saved->attributes)
        return;
    for (const auto& attribute : saved->attributes)
        set_attribute(attribute.first.c_str(), attribute.second.c_str());
}

// The state at open is taken the same way as any later state.
SDR_TREE_UNDO_STATE_PTR SDR_TX_TREE_OBJECT::get_undo_state_at_open()
{
    return get_undo_state();
}

void SDR_TX_TREE_OBJECT::add_attribute(char const* key, char const* value)
{
    // Outside any sink scope the attribute is dropped; a null value is stored as an empty string.
    if (!SDR_VERIFY(current_sink() != NULL) || !SDR_VERIFY(key != NULL))
        return;
    current_sink()->add(key, value != nullptr ? value : "");
}

// Scopes must end in reverse order of creation, since each one restores exactly the sink it
// replaced.
SDR_TX_ATTRIBUTE_SINK_SCOPE::SDR_TX_ATTRIBUTE_SINK_SCOPE(SDR_TX_ATTRIBUTE_SINK* sink)
    : m_previous(current_sink())
{
    current_sink() = sink;
}

SDR_TX_ATTRIBUTE_SINK_SCOPE::~SDR_TX_ATTRIBUTE_SINK_SCOPE()
{
    current_sink() = m_previous;
}
