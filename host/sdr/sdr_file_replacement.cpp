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

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Bytes per copy step of an in-place rewrite.
const qint64 COPY_CHUNK = qint64(8) << 20;

QString system_text()
{
    return QString::fromLocal8Bit(std::strerror(errno));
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
    if (::stat(real.constData(), &st) == 0 && ((st.st_mode & writable) == 0 || ::access(real.constData(), W_OK) != 0))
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
    return QString();
}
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
    return problem.isEmpty() || fail(error, QString(), problem);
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

// The data must be on disk before the rename, or a crash could leave an empty target.
bool SDR_FILE_REPLACEMENT::flush_temporary(SDR_FILE_ERROR* error)
{
    if (::ftruncate(m_fd, off_t(m_size)) != 0 || ::fsync(m_fd) != 0)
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
// owner cannot be given to the new file, is rewritten in place instead.
void SDR_FILE_REPLACEMENT::keep_owner_and_permissions()
{
    struct stat target;
    if (::stat(m_real.constData(), &target) != 0) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(m_fd, 0666 & ~mask);
        return;
    }
    struct stat temporary;
    const bool same_owner = ::fstat(m_fd, &temporary) == 0 && temporary.st_uid == target.st_uid &&
                            temporary.st_gid == target.st_gid;
    m_in_place = target.st_nlink > 1 || (!same_owner && ::fchown(m_fd, target.st_uid, target.st_gid) != 0);
    // After the owner: changing it may clear the set-id bits.
    ::fchmod(m_fd, target.st_mode & 07777);
}

// Without flushing the folder after the rename, a power loss can bring the previous file back
// (or, for a new file, leave no file at all) although the save reported success.
bool SDR_FILE_REPLACEMENT::replace_target(SDR_FILE_ERROR* error)
{
    const bool refuse = standin::sdr_file::take_save_fault(standin::sdr_file::save_fault::rename);
    standin::record_call("sdr:rename(" + SDR_FILE_SAVE_FOLDER::name_of(m_real).toStdString() + ")");
    if (refuse || ::rename(m_temp_path.constData(), m_real.constData()) != 0)
        return fail(error, QString(),
                    QStringLiteral("cannot replace the file: %1").arg(refuse ? QStringLiteral("refused") : system_text()));
    m_temp_path.clear();
    if (!SDR_FILE_SAVE_FOLDER::sync_folder(m_folder))
        return fail_system(error, QStringLiteral("saved, but the folder cannot be flushed to disk"));
    return true;
}

// The finished temporary file is copied over the target's own data. The space is claimed
// first, so that a full disk fails the save while the target is still whole; and the old
// content is copied beside it and flushed first, so that a crash or a failure half-way leaves
// what the next open (or, for a failure, this save) puts back (see sdr_file_restore.h).
bool SDR_FILE_REPLACEMENT::rewrite_in_place(SDR_FILE_ERROR* error)
{
    const int target = ::open(m_real.constData(), O_RDWR | O_CLOEXEC);
    if (target < 0)
        return fail_system(error, QStringLiteral("cannot write the file"));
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
    m_size = size;
    keep_owner_and_permissions();
    if (!flush_temporary(error))
        return false;
    if (m_in_place) {
        if (!rewrite_in_place(error))
            return false;
    } else {
        if (!name_temporary(error))
            return false;
        standin::sdr_file::reach(standin::sdr_file::save_stage::named);
        if (!replace_target(error))
            return false;
    }
    discard(); // the temporary file, when it is still there, and its lock
    m_committed = true;
    return true;
}

bool sdr_replace_file(const std::string& path, const std::function<bool(QIODevice*)>& write, std::string* error)
{
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    SDR_FILE_ERROR problem(file);
    SDR_FILE_REPLACEMENT replacement(file);
    bool replaced = false;
    if (replacement.begin(&problem)) {
        QFile device;
        // Unbuffered, so that a write that fails at the end is seen here and not lost in a flush.
        if (!device.open(replacement.fd(), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
            replacement.fail(&problem, QString(), QStringLiteral("the file cannot be written: ") + device.errorString());
        else if (!write(&device))
            replacement.fail(&problem, QString(),
                             QStringLiteral("the file cannot be written: ") +
                                 (device.error() != QFileDevice::NoError ? device.errorString()
                                                                         : QStringLiteral("it could not be written whole")));
        else {
            const qint64 size = device.pos();
            device.close();
            replaced = replacement.commit(quint64(size), &problem);
        }
    }
    if (error)
        *error = replaced ? std::string() : problem.message().toStdString();
    return replaced;
}
