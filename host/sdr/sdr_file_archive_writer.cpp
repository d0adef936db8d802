// Atomic ZIP writer of the analyzer file: adding entries and the commit through the replacement.
#include "host/sdr/sdr_file_archive_writer.h"

#include "host/fio.h"
#include "host/sdr/sdr_data_model.h"

#include "host/standin/sdr_file_control.h"

#include <QFileInfo>

// The target path goes straight to the SDR_FILE_REPLACEMENT; nothing is created or opened until
// begin().
SDR_FILE_ARCHIVE_WRITER::SDR_FILE_ARCHIVE_WRITER(const QString& target_path) : m_file(target_path)
{
}

SDR_FILE_ARCHIVE_WRITER::~SDR_FILE_ARCHIVE_WRITER()
{
    // Any writer dropped without a successful commit removes its temporary file. This is how an
    // early return or an exception in the caller leaves the target as it was.
    if (!m_committed)
        discard();
}

QString SDR_FILE_ARCHIVE_WRITER::temporary_path() const
{
    return m_file.temporary_path();
}

// Every way out of a save that does not commit ends here, with the temporary file.
void SDR_FILE_ARCHIVE_WRITER::discard()
{
    // Clearing the entries and the queue also lets go of the payload buffers they share with their
    // owners. Resetting m_position lets a later begin() lay out the archive from offset 0.
    m_file.discard();
    m_entries.clear();
    m_queue.clear();
    m_position = 0;
}

// Records the problem, then drops the temporary file. It always returns false, so each failing
// step can end with `return fail(...)`.
bool SDR_FILE_ARCHIVE_WRITER::fail(SDR_FILE_ERROR* error, const QString& entry, const QString& problem)
{
    m_file.fail(error, entry, problem);
    discard();
    return false;
}

bool SDR_FILE_ARCHIVE_WRITER::begin(SDR_FILE_ERROR* error)
{
    // A writer that began before starts over from nothing. The time stamped here is used for every
    // entry of this archive.
    discard();
    m_committed = false;
    stamp_time();
    return m_file.begin(error);
}

bool SDR_FILE_ARCHIVE_WRITER::add_entry(const QString& name, const QByteArray& bytes, bool compress,
                                        SDR_FILE_ERROR* error)
{
    return add_entry(name, QVector<QByteArray>{bytes}, compress, error);
}

bool SDR_FILE_ARCHIVE_WRITER::add_entry(const QString& name, const QVector<QByteArray>& pieces, bool compress,
                                        SDR_FILE_ERROR* error)
{
    // Entries can only be added between a successful begin() and commit(), while the temporary
    // file has a descriptor.
    if (m_file.fd() < 0)
        return fail(error, name, QStringLiteral("the archive is not open"));
    ENTRY entry;
    entry.name = name;
    entry.utf8_name = name.toUtf8();
    // The limit is on the UTF-8 bytes, not the characters, because a ZIP name length is a 16-bit
    // field: a 65536-byte name is refused.
    if (entry.utf8_name.isEmpty() || entry.utf8_name.size() > 0xFFFF)
        return fail(error, name, QStringLiteral("the entry name is empty or too long"));
    entry.pieces = pieces;
    entry.compress = compress;
    // When a write_entry save fault is armed, the entry is marked unreadable, and prepare_all()
    // refuses the save before anything is written.
    entry.unreadable = standin::sdr_file::take_save_fault(standin::sdr_file::save_fault::write_entry);
    m_entries.push_back(std::move(entry));
    return true;
}

bool SDR_FILE_ARCHIVE_WRITER::add_stored_entry(const QString& name, const SDR_STORED_ENTRY& stored,
                                               SDR_FILE_ERROR* error)
{
    // compress is false here because as_stored makes prepare() skip both the checksum and
    // deflating for this entry.
    if (!add_entry(name, stored.bytes, false, error))
        return false;
    ENTRY& entry = m_entries.back();
    entry.as_stored = true;
    entry.method = stored.method;
    entry.crc = stored.crc;
    entry.size = stored.size;
    // The written size is the length of the bytes as the other archive stored them, which may be
    // deflated. size stays the uncompressed length that was given.
    entry.written_size = quint64(stored.bytes.size());
    return true;
}

bool SDR_FILE_ARCHIVE_WRITER::commit(SDR_FILE_ERROR* error)
{
    if (m_file.fd() < 0)
        return fail(error, QString(), QStringLiteral("the archive is not open"));
    // write_all() has already discarded on failure, so this can just return.
    if (!write_all(error))
        return false;
    // m_position is now the archive's total length. Both branches discard, which releases the
    // shared payloads. m_committed is set last so the destructor does nothing more.
    if (!m_file.commit(m_position, error)) {
        discard();
        return false;
    }
    discard();
    m_committed = true;
    return true;
}
