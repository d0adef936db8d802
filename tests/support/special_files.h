#pragma once
// Things in a file's place that are not regular files, made in a test's own folder (never the
// system's): a FIFO, a socket, a symbolic link to the FIFO and, as root, a character device.
// A reader or writer handed one must leave it as it is and say what it is.

#include <QString>

#include <sys/types.h>
#include <vector>

struct sedq_special_file
{
    const char* label;
    QString path;
    const char* reason; // what the refusal says it is
    mode_t type;        // S_IFIFO, S_IFSOCK, S_IFCHR
};

// Made in `folder`; the device only when the test runs as root (it needs mknod).
std::vector<sedq_special_file> sedq_make_special_files(const QString& folder);

// Whether the thing is still there, of its kind (links followed).
bool sedq_is_unchanged(const sedq_special_file& file);

// Regular files that a writer must treat as a document save treats them: one its owner made
// read-only (refused with `reason`, even for root, and left as it was) and one with a second hard
// link (rewritten in place, so that the link sees the new content). Both hold sedq_guarded_text.
struct sedq_guarded_file
{
    const char* label;
    QString path;
    QString link;       // the second name of the hard-linked file; empty for the read-only one
    const char* reason; // what the refusal of the read-only file says; null for the linked one
};

extern const char* const sedq_guarded_text;

// Made in `folder`, their names ending in `suffix` (".txt", ".csv", ...).
std::vector<sedq_guarded_file> sedq_make_guarded_files(const QString& folder, const QString& suffix);

// The read-only file holds what it held, still read-only; the linked one and its link are still
// one file and hold new content.
bool sedq_is_kept_as_a_save_keeps_it(const sedq_guarded_file& file);
