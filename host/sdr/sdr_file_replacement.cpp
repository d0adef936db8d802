// SDR_FILE_REPLACEMENT: the temporary file beside the target, the checks of what is there, and
// the rename over it or the rewrite in place.
#include "host/sdr/sdr_file_replacement.h"

#include "host/fio.h"
#include "host/sdr/sdr_file_restore.h"
#include "host/sdr/sdr_file_save_folder.h"
#include "host/standin/sdr_file_control.h"
#include "host/standin/standin.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Bytes per copy step of an in-place rewrite.
const qint64 COPY_CHUNK = qint64(8) << 20;
// Times the file is put in place before a target that keeps changing fails the save.
const int PLACING_ATTEMPTS = 3;
const char* const CHANGED = "it was changed while it was being saved";

QString system_text()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Whether this user may write at `path`, asked as the file system will ask when the file is
// written (with the effective ids, not the real ones).
bool may_write(const QByteArray& path)
{
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
}

// What stops a file from being written at `real` (links followed), named the way opening names
// it; empty when nothing does. "<folder>/." is reached only by entering the folder itself.
QString problem_of(const QByteArray& real, const QByteArray& folder)
{
    const std::string special = fio_special_file_problem(real.toStdString());
    if (!special.empty())
        return QString::fromStdString(special);
    struct stat st;
    const mode_t writable = S_IWUSR | S_IWGRP | S_IWOTH;
    // By the mode bits as well: a user whom permissions do not stop still does not replace
    // a file its owner made read-only.
    if (::stat(real.constData(), &st) == 0 && ((st.st_mode & writable) == 0 || !may_write(real)))
        return QStringLiteral("the file cannot be written");
    if (::stat((folder + "/.").constData(), &st) != 0) {
        switch (errno) {
        case EACCES:
        case EPERM:
            return QStringLiteral("permission denied: a folder on its path cannot be entered");
        case ENOTDIR:
            return QStringLiteral("a part of its path is not a folder");
        default:
            return QStringLiteral("the folder does not exist");
        }
    }
    // Every save makes its temporary file there (and a rewrite in place its copy), a new file
    // as much as one written over another.
    if (!may_write(folder))
        return QStringLiteral("the folder cannot be written: ") + system_text();
    return QString();
}

// The temporary file as a writer of sdr_replace_file sees it: a write goes out whole or fails,
// and the first failure stays, with the system's reason. Encoders do not all look at what a
// write returns (the JPEG writer passes over a short one), so the replacement asks the device
// whether everything went out, not the encoder.
class REPLACEMENT_DEVICE : public QIODevice
{
public:
    explicit REPLACEMENT_DEVICE(int fd)
        : m_fd(fd), m_room(standin::sdr_file::take_disk_room())
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool failed() const { return m_failed; }
    // Where the content ends: a writer may have gone back to fill in a header.
    qint64 end() const { return m_end; }

    qint64 size() const override { return m_end; }
    bool seek(qint64 position) override
    {
        return !m_failed && ::lseek(m_fd, off_t(position), SEEK_SET) == off_t(position) &&
               QIODevice::seek(position);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_failed)
            return -1;
        const qint64 fits = m_room < 0 ? size : std::max<qint64>(0, std::min(size, m_room - m_written));
        iovec piece{const_cast<char*>(data), size_t(fits)};
        const bool written = fits == 0 || SDR_FILE_REPLACEMENT::write_gathered(m_fd, &piece, 1);
        if (written && fits < size)
            errno = ENOSPC; // what the system says once the disk is full
        if (!written || fits < size) {
            m_failed = true;
            setErrorString(system_text());
            return -1;
        }
        m_written += size;
        m_end = std::max(m_end, pos() + size);
        return size;
    }

private:
    int m_fd;
    qint64 m_room;        // bytes the disk takes, -1 for as many as it has
    qint64 m_written = 0;
    qint64 m_end = 0;
    bool m_failed = false;
};
} // namespace

SDR_FILE_REPLACEMENT::SDR_FILE_REPLACEMENT(const QString& target_path)
    : m_target(QFileInfo(target_path).absoluteFilePath())
{
}

SDR_FILE_REPLACEMENT::~SDR_FILE_REPLACEMENT()
{
    if (!m_committed)
        discard();
}

QString SDR_FILE_REPLACEMENT::target_problem(const QString& target_path)
{
    QByteArray real;
    QString problem;
    if (!SDR_FILE_SAVE_FOLDER::resolve_links(QFile::encodeName(QFileInfo(target_path).absoluteFilePath()), &real,
                                             &problem))
        return problem;
    return problem_of(real, SDR_FILE_SAVE_FOLDER::folder_of(real));
}

QString SDR_FILE_REPLACEMENT::temporary_path() const
{
    return QFile::decodeName(m_temp_path);
}

// Every way out that does not commit ends here: the temporary file goes, by name if it has one
// (an unnamed one goes with its descriptor).
void SDR_FILE_REPLACEMENT::discard()
{
    if (!m_temp_path.isEmpty()) {
        ::unlink(m_temp_path.constData());
        m_temp_path.clear();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool SDR_FILE_REPLACEMENT::fail(SDR_FILE_ERROR* error, const QString& entry, const QString& problem)
{
    if (error) {
        error->set_file(m_target);
        error->set(entry, problem);
    }
    discard();
    return false;
}

bool SDR_FILE_REPLACEMENT::fail_system(SDR_FILE_ERROR* error, const QString& problem)
{
    return fail(error, QString(), problem + QStringLiteral(": ") + system_text());
}

bool SDR_FILE_REPLACEMENT::write_gathered(int fd, iovec* iov, int count)
{
    while (count > 0) {
        const ssize_t n = ::writev(fd, iov, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        size_t left = size_t(n);
        for (; count > 0 && left >= iov->iov_len; ++iov, --count)
            left -= iov->iov_len;
        if (count > 0) {
            iov->iov_base = static_cast<char*>(iov->iov_base) + left;
            iov->iov_len -= left;
        }
    }
    return true;
}

bool SDR_FILE_REPLACEMENT::begin(SDR_FILE_ERROR* error)
{
    discard();
    m_committed = false;
    m_in_place = false;
    m_size = 0;
    if (!resolve_target(error))
        return false;
    SDR_FILE_RESTORE::recover(m_real, m_target);
    if (!check_target(error) || !create_temporary(error))
        return false;
    release_target_cache();
    return true;
}

// A write through a symbolic link replaces the file the link ends at: replacing the link itself
// would leave the real file with the old data.
bool SDR_FILE_REPLACEMENT::resolve_target(SDR_FILE_ERROR* error)
{
    QString problem;
    if (!SDR_FILE_SAVE_FOLDER::resolve_links(QFile::encodeName(m_target), &m_real, &problem))
        return fail(error, QString(), problem);
    m_folder = SDR_FILE_SAVE_FOLDER::folder_of(m_real);
    return true;
}

bool SDR_FILE_REPLACEMENT::check_target(SDR_FILE_ERROR* error)
{
    const QString problem = problem_of(m_real, m_folder);
    if (!problem.isEmpty())
        return fail(error, QString(), problem);
    // The links were followed to a file: anything else there now came since.
    m_exists = ::lstat(m_real.constData(), &m_checked) == 0;
    return !m_exists || S_ISREG(m_checked.st_mode) || fail(error, QString(), QString::fromLatin1(CHANGED));
}

// Whether `st` (links not followed) is the file the last check found, as it found it: the same
// regular file, its links, mode and owner unchanged. Anything else was put there after the check.
bool SDR_FILE_REPLACEMENT::is_checked_target(const struct stat& st) const
{
    return m_exists && S_ISREG(st.st_mode) && st.st_dev == m_checked.st_dev && st.st_ino == m_checked.st_ino &&
           st.st_nlink == m_checked.st_nlink && st.st_mode == m_checked.st_mode && st.st_uid == m_checked.st_uid &&
           st.st_gid == m_checked.st_gid;
}

// The temporary file is created without a name where the file system allows: if the process
// dies while writing it, nothing is left behind. It is locked from the start, which tells a
// later save that it is not a leftover once it has a name.
bool SDR_FILE_REPLACEMENT::create_temporary(SDR_FILE_ERROR* error)
{
    SDR_FILE_SAVE_FOLDER::remove_stale_temporaries(m_real);
    if (standin::sdr_file::take_save_fault(standin::sdr_file::save_fault::create_temporary))
        return fail(error, QString(), QStringLiteral("cannot create a temporary file beside it"));
#ifdef O_TMPFILE
    m_fd = ::open(m_folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (m_fd < 0 && !create_named_temporary())
        return fail_system(error, QStringLiteral("cannot create a temporary file beside it"));
    ::flock(m_fd, LOCK_EX);
    return true;
}

bool SDR_FILE_REPLACEMENT::create_named_temporary()
{
    const QByteArray prefix = SDR_FILE_SAVE_FOLDER::temporary_prefix(m_real);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = SDR_FILE_SAVE_FOLDER::temporary_name(prefix);
        m_fd = ::open(name.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            m_temp_path = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The finished temporary file gets its name beside the target; the rename needs one.
bool SDR_FILE_REPLACEMENT::name_temporary(SDR_FILE_ERROR* error)
{
    if (!m_temp_path.isEmpty())
        return true;
    const QByteArray prefix = SDR_FILE_SAVE_FOLDER::temporary_prefix(m_real);
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = SDR_FILE_SAVE_FOLDER::temporary_name(prefix);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temp_path = name;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    return fail_system(error, QStringLiteral("cannot name the temporary file beside it"));
}

// The data must be on disk before the rename, or a crash could leave an empty target. This is
// the long part of a commit, so it comes before the target is checked again.
bool SDR_FILE_REPLACEMENT::flush_temporary(SDR_FILE_ERROR* error)
{
    if (::ftruncate(m_fd, off_t(m_size)) != 0 || ::fdatasync(m_fd) != 0)
        return fail_system(error, QStringLiteral("cannot flush the temporary file to disk"));
    return true;
}

// The previous version's cached pages are dead weight once the new file replaces it, yet they
// would stay until the rename, so a save would claim as much memory again for the new file.
// Releasing them first lets the new file reuse that memory. (A failed save only costs reading
// the old file from disk again.) Non-blocking, so that a FIFO in the way cannot stall the save.
void SDR_FILE_REPLACEMENT::release_target_cache()
{
    const int fd = ::open(m_real.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// The new file takes the old one's permissions and, where this user may give it, its owner
// and group; a new target gets those of any new file. A target with other hard links, or whose
// owner cannot be given to the new file, is rewritten in place instead. Flushed again (only the
// file's attributes are left to flush), so that the file put in place has them after a crash.
bool SDR_FILE_REPLACEMENT::keep_owner_and_permissions(SDR_FILE_ERROR* error)
{
    m_in_place = false;
    if (!m_exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(m_fd, 0666 & ~mask);
    } else {
        struct stat temporary;
        const bool same_owner = ::fstat(m_fd, &temporary) == 0 && temporary.st_uid == m_checked.st_uid &&
                                temporary.st_gid == m_checked.st_gid;
        m_in_place =
            m_checked.st_nlink > 1 || (!same_owner && ::fchown(m_fd, m_checked.st_uid, m_checked.st_gid) != 0);
        // After the owner: changing it may clear the set-id bits.
        ::fchmod(m_fd, m_checked.st_mode & 07777);
    }
    if (::fsync(m_fd) != 0)
        return fail_system(error, QStringLiteral("cannot flush the temporary file to disk"));
    return true;
}

// What is at the target when the content is on disk decides, not what was there when the save
// began: a FIFO, a read-only file or a symbolic link may have been put there meanwhile. A link
// is followed again, to the file it ends at now.
SDR_FILE_REPLACEMENT::PLACED SDR_FILE_REPLACEMENT::put_in_place(SDR_FILE_ERROR* error)
{
    if (!resolve_target(error) || !check_target(error) || !keep_owner_and_permissions(error))
        return PLACED::failed;
    standin::sdr_file::reach(standin::sdr_file::save_stage::checked);
    if (m_in_place)
        return rewrite_in_place(error);
    if (!name_temporary(error))
        return PLACED::failed;
    standin::sdr_file::reach(standin::sdr_file::save_stage::named);
    return replace_target(error);
}

// Without flushing the folder after the rename, a power loss can bring the previous file back
// (or, for a new file, leave no file at all) although the save reported success.
SDR_FILE_REPLACEMENT::PLACED SDR_FILE_REPLACEMENT::replace_target(SDR_FILE_ERROR* error)
{
    const bool refuse = standin::sdr_file::take_save_fault(standin::sdr_file::save_fault::rename);
    standin::record_call("sdr:rename(" + SDR_FILE_SAVE_FOLDER::name_of(m_real).toStdString() + ")");
    if (refuse) {
        fail(error, QString(), QStringLiteral("cannot replace the file: refused"));
        return PLACED::failed;
    }
    const PLACED placed = exchange_with_target(error);
    if (placed != PLACED::done)
        return placed;
    if (!SDR_FILE_SAVE_FOLDER::sync_folder(m_folder)) {
        fail_system(error, QStringLiteral("saved, but the folder cannot be flushed to disk"));
        return PLACED::failed;
    }
    return PLACED::done;
}

// The temporary file and the target trade places in one step, so that what the rename takes
// away is in hand: it must be the file that was checked, as it was checked, or it is put back at
// once. A new file refuses to land on anything that has come there since. A file system that
// cannot do either gets the plain rename, right after the check.
SDR_FILE_REPLACEMENT::PLACED SDR_FILE_REPLACEMENT::exchange_with_target(SDR_FILE_ERROR* error)
{
    const unsigned int how = m_exists ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, m_temp_path.constData(), AT_FDCWD, m_real.constData(), how) != 0) {
        if (errno == EEXIST || errno == ENOENT)
            return PLACED::changed; // something came, or what was there went
        if ((errno != EINVAL && errno != ENOSYS) || ::rename(m_temp_path.constData(), m_real.constData()) != 0) {
            fail_system(error, QStringLiteral("cannot replace the file"));
            return PLACED::failed;
        }
    } else if (m_exists) {
        struct stat taken;
        if (::lstat(m_temp_path.constData(), &taken) != 0 || !is_checked_target(taken)) {
            if (::renameat2(AT_FDCWD, m_temp_path.constData(), AT_FDCWD, m_real.constData(), RENAME_EXCHANGE) == 0)
                return PLACED::changed;
            // What was taken away keeps the temporary name rather than going with it.
            m_temp_path.clear();
            fail_system(error, QStringLiteral("cannot put back what was put in its place while it was saved"));
            return PLACED::failed;
        }
        ::unlink(m_temp_path.constData()); // the previous file
    }
    m_temp_path.clear();
    return PLACED::done;
}

// The finished temporary file is copied over the target's own data. The space is claimed
// first, so that a full disk fails the save while the target is still whole; and the old
// content is copied beside it and flushed first, so that a crash or a failure half-way leaves
// what the next open (or, for a failure, this save) puts back (see sdr_file_restore.h). The
// target is opened without following a link or waiting on a FIFO, and written only when it is
// the file that was checked.
SDR_FILE_REPLACEMENT::PLACED SDR_FILE_REPLACEMENT::rewrite_in_place(SDR_FILE_ERROR* error)
{
    const int target = ::open(m_real.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (target < 0 && (errno == ELOOP || errno == ENOENT || errno == ENXIO || errno == EISDIR))
        return PLACED::changed;
    if (target < 0) {
        fail_system(error, QStringLiteral("cannot write the file"));
        return PLACED::failed;
    }
    struct stat opened;
    if (::fstat(target, &opened) != 0 || !is_checked_target(opened)) {
        ::close(target);
        return PLACED::changed;
    }
    const bool rewritten = rewrite(target, error);
    return rewritten ? PLACED::done : PLACED::failed;
}

bool SDR_FILE_REPLACEMENT::rewrite(int target, SDR_FILE_ERROR* error)
{
    const qint64 size = qint64(m_size);
    const int reserved = size > 0 ? ::fallocate(target, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) : 0;
    if (reserved != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
        ::close(target);
        return fail_system(error, QStringLiteral("no room to rewrite the file"));
    }
    SDR_FILE_RESTORE::COPY copy;
    QString problem;
    if (!copy.keep(m_real, target, m_fd, m_size, &problem)) {
        ::close(target);
        return fail(error, QString(), problem);
    }
    standin::sdr_file::reach(standin::sdr_file::save_stage::copy_kept);
    const bool copied = copy_into(target, error);
    const bool closed = ::close(target) == 0;
    if (!copied || !closed) {
        copy.let_go();
        SDR_FILE_RESTORE::recover(m_real, m_target);
        return copied ? fail_system(error, QStringLiteral("the file could not be rewritten")) : false;
    }
    standin::sdr_file::reach(standin::sdr_file::save_stage::rewritten);
    if (!copy.remove())
        return fail_system(error, QStringLiteral("saved, but the folder cannot be flushed to disk"));
    return true;
}

bool SDR_FILE_REPLACEMENT::copy_into(int target, SDR_FILE_ERROR* error)
{
    const qint64 size = qint64(m_size);
    QByteArray buffer(int(std::min(size, COPY_CHUNK)), Qt::Uninitialized);
    if (::lseek(target, 0, SEEK_SET) != 0)
        return fail_system(error, QStringLiteral("cannot write the file"));
    for (qint64 offset = 0; offset < size;) {
        const ssize_t n = ::pread(m_fd, buffer.data(), size_t(std::min(COPY_CHUNK, size - offset)), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        iovec piece{buffer.data(), size_t(n > 0 ? n : 0)};
        if (n <= 0 || !write_gathered(target, &piece, 1))
            return fail_system(error, QStringLiteral("the file could not be rewritten"));
        offset += n;
        standin::sdr_file::reach(standin::sdr_file::save_stage::rewriting);
    }
    if (::ftruncate(target, off_t(size)) != 0 || ::fsync(target) != 0)
        return fail_system(error, QStringLiteral("the file could not be rewritten"));
    return true;
}

bool SDR_FILE_REPLACEMENT::commit(quint64 size, SDR_FILE_ERROR* error)
{
    if (m_fd < 0)
        return fail(error, QString(), QStringLiteral("the file is not open"));
    standin::sdr_file::reach(standin::sdr_file::save_stage::written);
    m_size = size;
    if (!flush_temporary(error))
        return false;
    for (int attempt = 0; attempt < PLACING_ATTEMPTS; ++attempt) {
        const PLACED placed = put_in_place(error);
        if (placed == PLACED::failed)
            return false;
        if (placed == PLACED::done) {
            discard(); // the temporary file, when it is still there, and its lock
            m_committed = true;
            return true;
        }
    }
    return fail(error, QString(), QString::fromLatin1(CHANGED));
}

bool sdr_replace_file(const std::string& path, const std::function<bool(QIODevice*)>& write, std::string* error)
{
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    SDR_FILE_ERROR problem(file);
    SDR_FILE_REPLACEMENT replacement(file);
    bool replaced = false;
    if (replacement.begin(&problem)) {
        REPLACEMENT_DEVICE device(replacement.fd());
        const bool written = write(&device);
        const QString why = device.failed() ? device.errorString() : QStringLiteral("it could not be written whole");
        if (device.failed() || !written)
            replacement.fail(&problem, QString(), QStringLiteral("the file cannot be written: ") + why);
        else
            replaced = replacement.commit(quint64(device.end()), &problem);
    }
    if (error)
        *error = replaced ? std::string() : problem.message().toStdString();
    return replaced;
}
