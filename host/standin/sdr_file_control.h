#pragma once
// Test seams of the analyzer file layer: make the next save fail at a chosen stage, so tests
// can check that the previous file survives byte for byte, change its target while it runs,
// fill the disk under a file written over another, and make an allocation fail while a file is
// read. Library code never includes this header.

#include <functional>

namespace standin::sdr_file
{
enum class save_fault
{
    none,
    create_temporary, // the temporary archive beside the target cannot be created
    write_entry,      // an entry's data cannot be read while the archive is written
    rename            // the finished temporary archive cannot replace the target
};

// Arms one fault for the next save; cleared when it fires and by standin::reset_all().
void fail_next_save(save_fault fault);
save_fault pending_save_fault();
// Consumes the armed fault when it is `stage`; true means "fail now".
bool take_save_fault(save_fault stage);

// Points of a save where a test can make the process die (SIGKILL), as a crash or kill -9
// would, or act on the target: after the new content is written to the temporary file, after
// what is at the target was checked for the last time before the file is put in place, and
// after the finished temporary file got its name beside the target, just before the rename. A
// file rewritten in place passes four more: its old content copied beside it but the copy not
// yet marked whole, the copy whole and on disk, the first piece of the new content written
// over the file, and the whole file rewritten and on disk with the copy still there.
enum class save_stage
{
    none,
    written,
    checked,
    named,
    copy_unfinished,
    copy_kept,
    rewriting,
    rewritten
};
// Arms a crash for the next save that reaches `stage` (tests call it in a forked child).
void crash_at(save_stage stage);
// Runs `act` once, when the next save reaches `stage` (as another program would act then);
// cleared when it runs and by reset_all().
void act_at(save_stage stage, std::function<void()> act);
// Called by the writer at each stage: dies there when a crash is armed for it, runs what is
// armed for it.
void reach(save_stage stage);

// Makes the disk fill up under the next file written over another by sdr_replace_file (a list,
// an export, a picture): its writes fail with the system's "no space" once `bytes` more have
// gone out. Cleared when that file is done and by reset_all().
void fill_disk_after(long long bytes);
// Taken by that file when it starts: the bytes it may write, or -1 for as many as it likes.
long long take_disk_room();

// Lowers a limit of a whole document (`element`: an SDR_FILE_ELEMENT as int, or -1 for the
// payload entries' total) for a test that walks a limit too large to reach in a test: the reader,
// the writer, the edits and the acquisitions answer to the lower value alike. Cleared by
// reset_all().
void lower_limit(int element, long long most);
// The limit in force: `real`, or the lowered value.
long long limit_in_force(int element, long long real);

// Makes the reader's allocation of its (elements + 1)-th counted element fail with
// std::bad_alloc, as if memory had run out there; cleared when it fires and by reset_all().
void fail_allocation_after(long long elements);
// Counts one element; true means "this allocation fails now".
bool take_allocation_fault();
} // namespace standin::sdr_file
