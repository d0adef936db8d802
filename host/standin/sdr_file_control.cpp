// Fault injection of the analyzer file layer.
#include "host/standin/sdr_file_control.h"

#include "host/standin/standin.h"

#include <csignal>
#include <map>
#include <unistd.h>

namespace
{
// The single pending save fault. It is a function-local static, so it is built on first use
// whatever order the static registrars of other sources run in.
standin::sdr_file::save_fault& armed()
{
    static standin::sdr_file::save_fault fault = standin::sdr_file::save_fault::none;
    return fault;
}

standin::sdr_file::save_stage& crash_stage()
{
    static standin::sdr_file::save_stage stage = standin::sdr_file::save_stage::none;
    return stage;
}

// One armed action. A stage of none means nothing is armed, and reach() never matches none.
struct stage_action
{
    standin::sdr_file::save_stage stage = standin::sdr_file::save_stage::none;
    std::function<void()> act;
};

stage_action& armed_action()
{
    static stage_action action;
    return action;
}

// Bytes the next replaced file may write; -1: no limit.
long long& disk_room()
{
    static long long room = -1;
    return room;
}

// Elements still to count before the allocation fault fires; negative when none is armed.
long long& allocations_left()
{
    static long long left = -1;
    return left;
}

// Maps each element given to lower_limit() to its lowered value. Elements not in the map keep
// their real limit.
std::map<int, long long>& lowered()
{
    static std::map<int, long long> limits;
    return limits;
}

// Puts every seam in this file back to its disarmed value. The capture-less lambda converts to the
// plain function pointer that register_reset() takes.
const standin::reset_registrar sdr_file_control_registrar([] {
    lowered().clear();
    armed() = standin::sdr_file::save_fault::none;
    crash_stage() = standin::sdr_file::save_stage::none;
    armed_action() = stage_action();
    disk_room() = -1;
    allocations_left() = -1;
});
} // namespace

namespace standin::sdr_file
{
void fail_next_save(save_fault fault)
{
    armed() = fault;
}

save_fault pending_save_fault()
{
    return armed();
}

// One-shot: a matching call disarms the fault, so only the first check at that stage fails.
// Passing none never consumes anything, even while nothing is armed.
bool take_save_fault(save_fault stage)
{
    if (armed() != stage || stage == save_fault::none)
        return false;
    armed() = save_fault::none;
    return true;
}

void crash_at(save_stage stage)
{
    crash_stage() = stage;
}

void act_at(save_stage stage, std::function<void()> act)
{
    armed_action() = stage_action{stage, std::move(act)};
}

void reach(save_stage stage)
{
    if (stage == save_stage::none)
        return;
    // The crash is checked before the action, so when both are armed for one stage the process
    // dies and the action never runs.
    if (crash_stage() == stage)
        ::kill(::getpid(), SIGKILL);
    if (armed_action().stage == stage) {
        // The action is moved out and the slot cleared before it is called. This lets `act` arm a
        // new action with act_at() without that being wiped afterwards, and a reach() from inside
        // `act` cannot run it a second time.
        const std::function<void()> act = std::move(armed_action().act);
        armed_action() = stage_action();
        act();
    }
}

void fill_disk_after(long long bytes)
{
    // A negative budget becomes 0, so every write fails at once; -1 stays reserved for "no limit".
    disk_room() = bytes < 0 ? 0 : bytes;
}

long long take_disk_room()
{
    // One-shot: after fill_disk_after(100), the first take returns 100 and the next returns -1.
    const long long room = disk_room();
    disk_room() = -1;
    return room;
}

void lower_limit(int element, long long most)
{
    lowered()[element] = most;
}

long long limit_in_force(int element, long long real)
{
    const auto found = lowered().find(element);
    // For example, after lower_limit(3, 10), limit_in_force(3, 5000) returns 10 and
    // limit_in_force(4, 5000) returns 5000.
    return found != lowered().end() ? found->second : real;
}

void fail_allocation_after(long long elements)
{
    // Any negative count disarms the fault.
    allocations_left() = elements < 0 ? -1 : elements;
}

bool take_allocation_fault()
{
    long long& left = allocations_left();
    if (left < 0)
        return false;
    // Trace for fail_allocation_after(2): the first two calls move left from 2 to 1 and from 1 to
    // 0 and return false; the third finds 0, drops it to -1 and returns true; later calls return
    // false.
    if (left-- > 0)
        return false;
    return true; // left is now -1: the fault fires once
}
} // namespace standin::sdr_file
