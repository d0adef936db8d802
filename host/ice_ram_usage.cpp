// ice: the memory-block estimator over the device description of the project fixture, and the
// design's partial reconfiguration.
#include "host/ice.h"

#include "host/standin/fixture_json.h"
#include "host/standin/ice_control.h"
#include "host/standin/standin.h"

#include <QJsonArray>
#include <QJsonObject>

#include <array>
#include <climits>

namespace
{
// Number of memory families; valid type indices run from 0 to 2.
constexpr int TYPE_COUNT = 3;

struct ice_state
{
    bool partial_reconfig = false;
    bool init_ok = true;
    std::array<standin::ice::block_type, TYPE_COUNT> types{
        {{640, 20, 100, 0}, {10240, 40, 50, 0}, {147456, 144, 2, 0}}};
    // When nonzero, num_mem_blocks_used returns this value without computing anything.
    int forced_result = 0;
    // Estimators constructed minus estimators destroyed.
    int live = 0;
};

ice_state& ice_ram_usage_standin()
{
    static ice_state s;
    return s;
}

const standin::reset_registrar ice_ram_usage_registrar(&standin::ice::reset);

bool is_block_type(int type)
{
    return type >= 0 && type < TYPE_COUNT;
}

// Blocks of one family for width x depth bits; -1 when the width does not fit the family.
long long blocks_in(const standin::ice::block_type& type, int width, int depth)
{
    if (width < 0 || depth < 0 || width > type.max_width || type.capacity_bits <= 0)
        return -1;
    const long long bits = static_cast<long long>(width) * depth;
    // Ceiling division in 64 bits: width 36 by depth 512 is 18432 bits, which needs 2 blocks of
    // 10240.
    return (bits + type.capacity_bits - 1) / type.capacity_bits;
}

int clamp_to_int(long long blocks)
{
    // Saturates at INT_MAX instead of wrapping; -1 passes through unchanged.
    return blocks > INT_MAX ? INT_MAX : static_cast<int>(blocks);
}
} // namespace

bool ICE_INSTANCE_BUILDER::design_contains_partial_reconfig()
{
    return ice_ram_usage_standin().partial_reconfig;
}

ICE_RAM_USAGE_GUI::ICE_RAM_USAGE_GUI()
{
    ++ice_ram_usage_standin().live;
}

ICE_RAM_USAGE_GUI::~ICE_RAM_USAGE_GUI()
{
    --ice_ram_usage_standin().live;
}

bool ICE_RAM_USAGE_GUI::init_usage()
{
    return ice_ram_usage_standin().init_ok;
}

int ICE_RAM_USAGE_GUI::get_used_blocks(ICE_RAM_TYPE type)
{
    // Any index outside the families, including the automatic choice, reports 0.
    return is_block_type(type) ? ice_ram_usage_standin().types[type].used : 0;
}

int ICE_RAM_USAGE_GUI::get_total_blocks(ICE_RAM_TYPE type)
{
    return is_block_type(type) ? ice_ram_usage_standin().types[type].total : 0;
}

int ICE_RAM_USAGE_GUI::num_mem_blocks_used(int width, int depth, ICE_RAM_TYPE& type)
{
    // A forced result takes priority over everything else and leaves type unchanged.
    if (ice_ram_usage_standin().forced_result != 0)
        return ice_ram_usage_standin().forced_result;
    if (type == ICE_RAM_TYPE_AUTO)
    {
        // The automatic choice takes the first family, in index order, whose maximum width admits
        // the width, and writes that family back through type; when none fits, the result is -1
        // and type stays automatic.
        for (int candidate = 0; candidate < TYPE_COUNT; ++candidate)
        {
            const long long blocks = blocks_in(ice_ram_usage_standin().types[candidate], width, depth);
            if (blocks >= 0)
            {
                type = ICE_RAM_TYPE(candidate);
                return clamp_to_int(blocks);
            }
        }
        return -1;
    }
    return is_block_type(type) ? clamp_to_int(blocks_in(ice_ram_usage_standin().types[type], width, depth)) : -1;
}

namespace standin::ice
{
void set_partial_reconfig(bool on)
{
    ice_ram_usage_standin().partial_reconfig = on;
}

void set_init_ok(bool ok)
{
    ice_ram_usage_standin().init_ok = ok;
}

void set_block_type(int type, const block_type& description)
{
    if (is_block_type(type))
        ice_ram_usage_standin().types[type] = description;
}

block_type get_block_type(int type)
{
    return is_block_type(type) ? ice_ram_usage_standin().types[type] : block_type();
}

void force_blocks_result(int value)
{
    ice_ram_usage_standin().forced_result = value;
}

int live_estimators()
{
    return ice_ram_usage_standin().live;
}

// Estimators alive stay counted, so one the library never destroyed shows in a later test.
void reset()
{
    const int live = ice_ram_usage_standin().live;
    ice_ram_usage_standin() = ice_state();
    // Every other field returns to its default; the live count is restored on top of them.
    ice_ram_usage_standin().live = live;
}

namespace
{
bool read_type(const QJsonObject& entry, const std::string& where, std::string* error)
{
    if (!fixture::check_keys(entry, {"type", "capacity_bits", "max_width", "total", "used"}, where, error))
        return false;
    int type = 0;
    block_type description;
    int capacity = 0;
    if (!fixture::read_int(entry.value("type"), 0, TYPE_COUNT - 1, &type))
        return fixture::fail(where, "\"type\" must be 0 (small), 1 (medium) or 2 (large)", error);
    if (!fixture::read_int(entry.value("capacity_bits"), 1, INT_MAX, &capacity) ||
        !fixture::read_int(entry.value("max_width"), 1, 1 << 20, &description.max_width))
        return fixture::fail(where, "\"capacity_bits\" and \"max_width\" must be positive numbers", error);
    if (!fixture::read_int(entry.value("total"), 0, INT_MAX, &description.total) ||
        !fixture::read_int(entry.value("used").isUndefined() ? QJsonValue(0) : entry.value("used"), 0,
                           INT_MAX, &description.used))
        return fixture::fail(where, "\"total\" and \"used\" must be block counts", error);
    description.capacity_bits = capacity;
    // The entry replaces its family's whole description, so a later entry with the same type wins.
    ice_ram_usage_standin().types[type] = description;
    return true;
}
} // namespace

bool load_memory(const QJsonValue& memory, std::string* error)
{
    // A missing or null section leaves the current settings untouched.
    if (memory.isUndefined() || memory.isNull())
        return true;
    if (!memory.isObject())
        return fixture::fail("memory", "must be an object", error);
    const QJsonObject object = memory.toObject();
    if (!fixture::check_keys(object, {"init_ok", "types"}, "memory", error))
        return false;
    // An absent or non-boolean "init_ok" gives true.
    ice_ram_usage_standin().init_ok = object.value("init_ok").toBool(true);
    // A missing or non-array "types" gives an empty list; entries that are not objects are read as
    // empty objects.
    const QJsonArray types = object.value("types").toArray();
    for (int i = 0; i < types.size(); ++i)
        if (!read_type(types[i].toObject(), "memory.types[" + std::to_string(i) + "]", error))
            return false;
    return true;
}
} // namespace standin::ice
