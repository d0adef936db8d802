// Special files for the tests of readers and writers.
#include "support/special_files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// The numbers of the null device: should a writer open the copy after all, nothing is written
// anywhere.
const dev_t HARMLESS_DEVICE = makedev(1, 3);

// Binding a Unix-domain stream socket at `path` leaves a socket file there. The descriptor is
// closed at once, and closing it does not remove the bound name, so the socket stays in the folder
// for the tests.
bool make_socket(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path or longer is refused, so the last byte of sun_path, zeroed by the
    // `{}` initialiser, always ends the name.
    if (size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}
} // namespace

// The entries are made in list order. The link at index 1 names "fifo" relatively, so it resolves
// inside `folder` to the FIFO at index 0. Its type is S_IFIFO because sedq_is_unchanged follows
// links.
std::vector<sedq_special_file> sedq_make_special_files(const QString& folder)
{
    const QDir dir(folder);
    std::vector<sedq_special_file> files = {
        {"a FIFO", dir.filePath("fifo"), "not a regular file (a FIFO)", S_IFIFO},
        {"a link to a FIFO", dir.filePath("link"), "not a regular file (a FIFO)", S_IFIFO},
        {"a socket", dir.filePath("socket"), "not a regular file (a socket)", S_IFSOCK},
    };
    // Failures are recorded with EXPECT rather than ASSERT, so the list comes back whole even when
    // a file could not be made.
    EXPECT_EQ(::mkfifo(QFile::encodeName(files[0].path).constData(), 0600), 0);
    EXPECT_EQ(::symlink("fifo", QFile::encodeName(files[1].path).constData()), 0);
    EXPECT_TRUE(make_socket(QFile::encodeName(files[2].path)));
    if (::geteuid() == 0)
    {
        files.push_back({"a device", dir.filePath("device"), "not a regular file (a device)", S_IFCHR});
        EXPECT_EQ(::mknod(QFile::encodeName(files.back().path).constData(), S_IFCHR | 0600, HARMLESS_DEVICE), 0);
    }
    return files;
}

bool sedq_is_unchanged(const sedq_special_file& file)
{
    struct stat st;
    return ::stat(QFile::encodeName(file.path).constData(), &st) == 0 && (st.st_mode & S_IFMT) == file.type;
}

const char* const sedq_guarded_text = "the file as it was\n";

std::vector<sedq_guarded_file> sedq_make_guarded_files(const QString& folder, const QString& suffix)
{
    const QDir dir(folder);
    std::vector<sedq_guarded_file> files = {
        {"a read-only file", dir.filePath("read_only" + suffix), QString(), "the file cannot be written"},
        {"a hard-linked file", dir.filePath("linked" + suffix), dir.filePath("second_name" + suffix), nullptr},
    };
    // Both files are written before the chmod below; once a file is 0444, only root could still
    // open it for writing.
    for (const sedq_guarded_file& file : files)
    {
        QFile out(file.path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(sedq_guarded_text);
    }
    EXPECT_EQ(::chmod(QFile::encodeName(files[0].path).constData(), 0444), 0);
    EXPECT_EQ(::link(QFile::encodeName(files[1].path).constData(), QFile::encodeName(files[1].link).constData()), 0);
    return files;
}

// The linked case passes only when both names still share one inode with two links and the content
// changed. A save that wrote a new file and renamed it over `path` gives `path` a new inode and
// fails. A file that cannot be opened reads as empty and fails either case.
bool sedq_is_kept_as_a_save_keeps_it(const sedq_guarded_file& file)
{
    QFile in(file.path);
    const QByteArray content = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    struct stat st;
    if (::stat(QFile::encodeName(file.path).constData(), &st) != 0)
        return false;
    if (file.link.isEmpty())
        return content == sedq_guarded_text && (st.st_mode & 07777) == 0444;
    struct stat link;
    return ::stat(QFile::encodeName(file.link).constData(), &link) == 0 && link.st_ino == st.st_ino &&
           st.st_nlink == 2 && !content.isEmpty() && content != sedq_guarded_text;
}
