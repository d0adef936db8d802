#pragma once
// Replaces a file with new content without ever exposing a half-written file, for every writer
// of the host: the analyzer file's archive, the list file, the data exports and the pictures.
//
// The new content goes into a temporary file beside the target; only a complete file that is
// on disk is renamed over the target, and the rename is flushed to disk with the folder. Until
// commit() succeeds the target is untouched. What is there when the file is put in place
// decides what may be written over (it is checked when the save begins, and again once the
// content is on disk, since a long save leaves time to change it; the rename exchanges the two
// files and puts back anything but the file that was checked):
// - a symbolic link: the file it ends at is replaced, never the link;
// - a FIFO, a socket, a device or a folder: refused, the rename would turn it into a plain file;
// - a folder this user cannot write: refused, the temporary file cannot be made there;
// - a read-only file (no write bit in its mode): refused, even for a user whom permissions do not
//   stop, such as root; a save never takes away what the owner protected;
// - a file with other hard links, or of an owner the new file cannot be given: rewritten in place
//   from the finished temporary file, so that its links, owner and permissions stay (its space
//   is claimed first, and its old content is kept beside it until the rewrite is on disk, see
//   sdr_file_restore.h);
// - any other file: the new one takes its permissions and, where this user may give it, its
//   owner and group.
//
// The temporary file has no name while it is written (where the file system allows), so a crash
// leaves nothing behind; it gets its name ("<name>.saving-XXXXXX", locked while this object
// lives, see sdr_file_save_folder.h) only once complete.

#include "host/sdr/sdr_file_error.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>

class QIODevice;

class SDR_FILE_REPLACEMENT
{
public:
    explicit SDR_FILE_REPLACEMENT(const QString& target_path);
    ~SDR_FILE_REPLACEMENT();
    SDR_FILE_REPLACEMENT(const SDR_FILE_REPLACEMENT&) = delete;
    SDR_FILE_REPLACEMENT& operator=(const SDR_FILE_REPLACEMENT&) = delete;

    // Why nothing may be written at `target_path` (what begin() would refuse), or "" when it
    // may: a caller asks before it asks the user anything about the file it is about to write.
    static QString target_problem(const QString& target_path);

    // Checks the target and creates the temporary file in its folder (first putting back a file
    // whose rewrite was cut short and removing what crashed saves left there).
    bool begin(SDR_FILE_ERROR* error);
    // The temporary file, open for reading and writing; -1 before begin() and after the end.
    int fd() const { return m_fd; }
    // Makes the first `size` bytes of the temporary file the target's content, if what is at
    // the target then may still be written over.
    bool commit(quint64 size, SDR_FILE_ERROR* error);
    // Drops the temporary file; the target stays as it was.
    void discard();
    // Records the problem (naming the target) and discards.
    bool fail(SDR_FILE_ERROR* error, const QString& entry, const QString& problem);
    // The same with the system's text of errno after the problem.
    bool fail_system(SDR_FILE_ERROR* error, const QString& problem);

    // The temporary file's name; empty while it has none.
    QString temporary_path() const;

    // Writes every byte of the gathered pieces, resuming after short writes (a single write
    // stops short of 2 GiB on Linux).
    static bool write_gathered(int fd, iovec* iov, int count);

private:
    // How an attempt to put the file in place ended: the target changed after it was checked
    // (it is put back as it was, and looked at again).
    enum class PLACED
    {
        done,
        failed,
        changed
    };

    bool resolve_target(SDR_FILE_ERROR* error);
    bool check_target(SDR_FILE_ERROR* error);
    bool is_checked_target(const struct stat& st) const;
    bool create_temporary(SDR_FILE_ERROR* error);
    bool create_named_temporary();
    bool name_temporary(SDR_FILE_ERROR* error);
    bool flush_temporary(SDR_FILE_ERROR* error);
    void release_target_cache();
    bool keep_owner_and_permissions(SDR_FILE_ERROR* error);
    PLACED put_in_place(SDR_FILE_ERROR* error);
    PLACED replace_target(SDR_FILE_ERROR* error);
    PLACED exchange_with_target(SDR_FILE_ERROR* error);
    PLACED rewrite_in_place(SDR_FILE_ERROR* error);
    bool rewrite(int target, SDR_FILE_ERROR* error);
    bool copy_into(int target, SDR_FILE_ERROR* error);

    QString m_target;         // as the user named it, for messages
    QByteArray m_real;        // the file the save replaces, links followed
    QByteArray m_folder;      // the folder of m_real
    QByteArray m_temp_path;   // the temporary file's name, empty while it has none
    struct stat m_checked{};  // what the last check found at m_real (links not followed)
    bool m_exists = false;    // whether it found anything there
    int m_fd = -1;            // the temporary file, locked
    quint64 m_size = 0;       // the bytes of the temporary file that become the content
    bool m_in_place = false;  // rewrite the target's own file instead of renaming
    bool m_committed = false;
};

// Replaces the file at `path` (local encoding) with what `write` writes into the device it is
// given, by the rules above. A write into the device either writes every byte or fails (-1),
// and the first failure fails the replacement, with the system's reason ("No space left on
// device"), whatever `write` returns: an encoder that passes over a failed or short write still
// keeps the old file. A `write` that returns false leaves the target as it was too. False with
// "<file>: <problem>" in `error`.
bool sdr_replace_file(const std::string& path, const std::function<bool(QIODevice*)>& write, std::string* error);

// Why an analyzer file cannot be saved at `path` ("<file>: <problem>", as the save would say
// it), or "" when nothing stops it: the name, and what is there (a FIFO, a folder, a read-only
// file, a missing folder). Nothing is written. A caller asks this before it asks the user
// anything about a save that would then be refused.
std::string sdr_save_target_problem(const std::string& path);
