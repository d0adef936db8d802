// SDR_TX_TRIGGER: plain trigger settings (position, segments, storage qualifier, trigger in and
// trigger out). Every write is undoable and a no-op when the value is already stored.
#include "host/sdr/sdr_tx_trigger.h"

#include <type_traits>

namespace
{
std::string text_of(const char* text)
{
    // A null text becomes empty, so a null argument clears the field instead of failing.
    return text != nullptr ? std::string(text) : std::string();
}

// Values a condition field can hold (and the file can give back).
bool is_condition(SDR_DATA_TRIGGER_CONDITION condition)
{
    // Range check over the enum: any value from SDR_CTYPE_DISABLED through SDR_CTYPE_ADVANCED
    // passes.
    return condition >= SDR_CTYPE_DISABLED && condition <= SDR_CTYPE_ADVANCED;
}

bool is_out_source(int source)
{
    // Only these four sources can be selected for trigger out; they are the indexes into
    // trigger_out->selected.
    return source == SDR_IOSRC_PIN || source == SDR_IOSRC_INSTANCE || source == SDR_IOSRC_HPS_TRIGGER_IN
           || source == SDR_IOSRC_HPS_EVENT_INDEX;
}
} // namespace

// A text the file could not store is refused like any value the field cannot hold.
template <typename FIELD, typename T>
bool SDR_TX_TRIGGER::assign(FIELD field, const T& value)
{
    const SDR_TRIGGER_STATE* s = state();
    // Without a bound trigger nothing is written and the call fails.
    if (s == nullptr)
        return false;
    // An equal value returns true with no edit and no length check, so an already stored text is
    // never refused.
    if (field(*s) == value)
        return true;
    if constexpr (std::is_same_v<T, std::string>) {
        // Only string fields are length-checked, and the check runs before any edit is opened.
        if (!text_fits(value, "the name"))
            return false;
    }
    // `field` is called again on the editable state; its auto& yields a writable reference here
    // and a const one in the comparison above.
    return write([&field, &value](SDR_TRIGGER_STATE& w) { field(w) = value; });
}

// Turns a member path into a generic lambda returning a reference to that member, usable on both
// the const and the editable state; e.g. SDR_FIELD(trigger_in->pin) reaches through the trigger_in
// pointer.
#define SDR_FIELD(path) [](auto& s) -> auto& { return s.path; }

bool SDR_TX_TRIGGER::is_state_based() const
{
    return state() != nullptr && state()->state_based;
}

bool SDR_TX_TRIGGER::set_state_based(bool on)
{
    return assign(SDR_FIELD(state_based), on);
}

SDR_DATA_TRIGGER_POSITION SDR_TX_TRIGGER::get_position() const
{
    // Without a bound trigger the getters report the first enum value, false, 0 or an empty text.
    return state() != nullptr ? state()->position : SDR_TPOS_PRE;
}

bool SDR_TX_TRIGGER::set_position(SDR_DATA_TRIGGER_POSITION position)
{
    // Positions outside SDR_TPOS_PRE..SDR_TPOS_CONTINUOUS are refused before assign() runs.
    if (position < SDR_TPOS_PRE || position > SDR_TPOS_CONTINUOUS)
        return false;
    return assign(SDR_FIELD(position), position);
}

bool SDR_TX_TRIGGER::is_segmented() const
{
    return state() != nullptr && state()->segmented;
}

bool SDR_TX_TRIGGER::set_segmented(bool on)
{
    return assign(SDR_FIELD(segmented), on);
}

int SDR_TX_TRIGGER::get_segment_size() const
{
    return state() != nullptr ? state()->segment_size : 0;
}

bool SDR_TX_TRIGGER::set_segment_size(int size)
{
    // Negative sizes are refused; zero is accepted.
    return size >= 0 && assign(SDR_FIELD(segment_size), size);
}

SDR_DATA_STORAGE_QUALIFIER_TYPE SDR_TX_TRIGGER::get_sq_type() const
{
    return state() != nullptr ? state()->sq_type : SDR_SQTYPE_CONTINUOUS;
}

bool SDR_TX_TRIGGER::set_sq_type(SDR_DATA_STORAGE_QUALIFIER_TYPE type)
{
    // SDR_SQTYPE_INVALID_TYPE is the exclusive upper bound; the refusal check runs only for a type
    // in range.
    if (type < SDR_SQTYPE_CONTINUOUS || type >= SDR_SQTYPE_INVALID_TYPE || is_refused("set_sq_type"))
        return false;
    return assign(SDR_FIELD(sq_type), type);
}

const char* SDR_TX_TRIGGER::get_sq_input_port(bool* post_fitting) const
{
    const SDR_TRIGGER_STATE* s = state();
    // post_fitting may be null; an unbound trigger reports false and an empty name.
    if (post_fitting != nullptr)
        *post_fitting = s != nullptr && s->sq_port_post_fitting;
    return s != nullptr ? s->sq_port_name.c_str() : "";
}

bool SDR_TX_TRIGGER::set_sq_input_port(const char* name, bool post_fitting)
{
    SDR_EDIT_SCOPE scope(m_instance); // name and netlist are one step
    // The flag is written only if the name was accepted, so a refused name leaves both fields as
    // they were.
    return assign(SDR_FIELD(sq_port_name), text_of(name)) && assign(SDR_FIELD(sq_port_post_fitting), post_fitting);
}

bool SDR_TX_TRIGGER::set_sq_input_port_companion(bool on)
{
    return assign(SDR_FIELD(sq_port_companion), on);
}

bool SDR_TX_TRIGGER::is_record_discontinuities() const
{
    return state() != nullptr && state()->record_discontinuities;
}

bool SDR_TX_TRIGGER::set_record_discontinuities(bool on)
{
    return assign(SDR_FIELD(record_discontinuities), on);
}

bool SDR_TX_TRIGGER::is_sq_disabled() const
{
    return state() != nullptr && state()->sq_disabled;
}

bool SDR_TX_TRIGGER::set_sq_disabled(bool on)
{
    return assign(SDR_FIELD(sq_disabled), on);
}

// ---- trigger in ------------------------------------------------------------------------------

bool SDR_TX_TRIGGER::is_trigger_in_enabled() const
{
    // The trigger_in block is dereferenced whenever a state exists.
    return state() != nullptr && state()->trigger_in->enabled;
}

bool SDR_TX_TRIGGER::set_trigger_in_enabled(bool on)
{
    return assign(SDR_FIELD(trigger_in->enabled), on);
}

SDR_DATA_TRIGGER_IN_OUT_SOURCE_TYPE SDR_TX_TRIGGER::get_trigger_in_source() const
{
    return state() != nullptr ? state()->trigger_in->source : SDR_IOSRC_PIN;
}

bool SDR_TX_TRIGGER::set_trigger_in_source(SDR_DATA_TRIGGER_IN_OUT_SOURCE_TYPE source)
{
    // Any source from SDR_IOSRC_PIN through SDR_IOSRC_HPS_EVENT_INDEX is accepted, a wider set
    // than is_out_source() allows for trigger out.
    if (source < SDR_IOSRC_PIN || source > SDR_IOSRC_HPS_EVENT_INDEX)
        return false;
    return assign(SDR_FIELD(trigger_in->source), source);
}

const char* SDR_TX_TRIGGER::get_trigger_in_pin() const
{
    return state() != nullptr ? state()->trigger_in->pin.c_str() : "";
}

bool SDR_TX_TRIGGER::set_trigger_in_pin(const char* pin)
{
    return assign(SDR_FIELD(trigger_in->pin), text_of(pin));
}

const char* SDR_TX_TRIGGER::get_trigger_in_node() const
{
    return state() != nullptr ? state()->trigger_in->node.c_str() : "";
}

bool SDR_TX_TRIGGER::set_trigger_in_node(const char* node)
{
    return assign(SDR_FIELD(trigger_in->node), text_of(node));
}

bool SDR_TX_TRIGGER::is_trigger_in_node_post_fitting() const
{
    return state() != nullptr && state()->trigger_in->node_post_fitting;
}

bool SDR_TX_TRIGGER::set_trigger_in_node_post_fitting(bool on)
{
    return assign(SDR_FIELD(trigger_in->node_post_fitting), on);
}

bool SDR_TX_TRIGGER::is_trigger_in_node_valid() const
{
    return state() != nullptr && state()->trigger_in->node_valid;
}

bool SDR_TX_TRIGGER::set_trigger_in_node_valid(bool on)
{
    return assign(SDR_FIELD(trigger_in->node_valid), on);
}

const char* SDR_TX_TRIGGER::get_trigger_in_instance() const
{
    return state() != nullptr ? state()->trigger_in->instance.c_str() : "";
}

bool SDR_TX_TRIGGER::set_trigger_in_instance(const char* instance)
{
    return assign(SDR_FIELD(trigger_in->instance), text_of(instance));
}

SDR_DATA_TRIGGER_CONDITION SDR_TX_TRIGGER::get_trigger_in_condition() const
{
    return state() != nullptr ? state()->trigger_in->condition : SDR_CTYPE_DISABLED;
}

bool SDR_TX_TRIGGER::set_trigger_in_condition(SDR_DATA_TRIGGER_CONDITION condition)
{
    // Out-of-range conditions fail before assign() is reached.
    return is_condition(condition) && assign(SDR_FIELD(trigger_in->condition), condition);
}

// ---- trigger out -----------------------------------------------------------------------------

bool SDR_TX_TRIGGER::is_trigger_out_enabled() const
{
    return state() != nullptr && state()->trigger_out->enabled;
}

bool SDR_TX_TRIGGER::set_trigger_out_enabled(bool on)
{
    return assign(SDR_FIELD(trigger_out->enabled), on);
}

bool SDR_TX_TRIGGER::is_trigger_out_selected(int source) const
{
    // An invalid source reads as not selected, without indexing the array.
    return state() != nullptr && is_out_source(source) && state()->trigger_out->selected[source];
}

bool SDR_TX_TRIGGER::set_trigger_out_selected(int source, bool on)
{
    if (!is_out_source(source))
        return false;
    // A capturing lambda stands in for SDR_FIELD because the member path depends on `source`.
    return assign([source](auto& s) -> auto& { return s.trigger_out->selected[source]; }, on);
}

const char* SDR_TX_TRIGGER::get_trigger_out_pin() const
{
    return state() != nullptr ? state()->trigger_out->pin.c_str() : "";
}

bool SDR_TX_TRIGGER::set_trigger_out_pin(const char* pin)
{
    return assign(SDR_FIELD(trigger_out->pin), text_of(pin));
}

const char* SDR_TX_TRIGGER::get_trigger_out_instance() const
{
    return state() != nullptr ? state()->trigger_out->instance.c_str() : "";
}

bool SDR_TX_TRIGGER::set_trigger_out_instance(const char* instance)
{
    return assign(SDR_FIELD(trigger_out->instance), text_of(instance));
}

const char* SDR_TX_TRIGGER::get_trigger_out_instance_tooltip() const
{
    return state() != nullptr ? state()->trigger_out->instance_tooltip.c_str() : "";
}

bool SDR_TX_TRIGGER::set_trigger_out_instance_tooltip(const char* tooltip)
{
    return assign(SDR_FIELD(trigger_out->instance_tooltip), text_of(tooltip));
}

SDR_DATA_TRIGGER_CONDITION SDR_TX_TRIGGER::get_trigger_out_condition() const
{
    return state() != nullptr ? state()->trigger_out->condition : SDR_CTYPE_DISABLED;
}

bool SDR_TX_TRIGGER::set_trigger_out_condition(SDR_DATA_TRIGGER_CONDITION condition)
{
    return is_condition(condition) && assign(SDR_FIELD(trigger_out->condition), condition);
}

int SDR_TX_TRIGGER::get_trigger_out_hps_event_index() const
{
    // Without a bound trigger the index reads as 0.
    return state() != nullptr ? state()->trigger_out->hps_event_index : 0;
}

bool SDR_TX_TRIGGER::set_trigger_out_hps_event_index(int index)
{
    return assign(SDR_FIELD(trigger_out->hps_event_index), index);
}

#undef SDR_FIELD
