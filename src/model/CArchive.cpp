/*
 * Reads and writes primitive values as their raw in-memory bytes. The static_assert limits builds
 * to little-endian hosts, so those bytes match the file format. Any short read or failed write
 * throws ArchiveException. Remaining() lets callers check a stored count or length against the
 * bytes left before they read or skip.
 */
#include "CArchive.h"

#include <bit>
#include <cstring>
#include <istream>
#include <ostream>

namespace lumora {

static_assert(std::endian::native == std::endian::little, "the file format is little-endian");

CArchive::CArchive(std::iostream& stream, Mode mode) : m_stream(stream), m_mode(mode) {}

void CArchive::Write(const void* data, size_t size)
{
    m_stream.write(static_cast<const char*>(data), std::streamsize(size));
    if (!m_stream)
        throw ArchiveException("write failed");
}

void CArchive::Read(void* data, size_t size)
{
    m_stream.read(static_cast<char*>(data), std::streamsize(size));
    // A short read shows in gcount(); reaching the end exactly on the last byte is not an error.
    if (size_t(m_stream.gcount()) != size || m_stream.bad())
        throw ArchiveException("unexpected end of file");
}

int64_t CArchive::Remaining()
{
    // The position is measured, the stream is moved to its end, and the position is restored. -1
    // means the stream cannot be positioned.
    const auto here = m_stream.tellg();
    if (here < 0)
        return -1;
    m_stream.seekg(0, std::ios::end);
    const auto end = m_stream.tellg();
    m_stream.seekg(here);
    if (end < 0 || !m_stream)
        return -1;
    return int64_t(end - here);
}

CArchive& CArchive::operator<<(uint8_t v) { Write(&v, sizeof v); return *this; }
CArchive& CArchive::operator<<(int32_t v) { Write(&v, sizeof v); return *this; }
CArchive& CArchive::operator<<(uint32_t v) { Write(&v, sizeof v); return *this; }
CArchive& CArchive::operator<<(float v) { Write(&v, sizeof v); return *this; }
CArchive& CArchive::operator>>(uint8_t& v) { Read(&v, sizeof v); return *this; }
CArchive& CArchive::operator>>(int32_t& v) { Read(&v, sizeof v); return *this; }
CArchive& CArchive::operator>>(uint32_t& v) { Read(&v, sizeof v); return *this; }
CArchive& CArchive::operator>>(float& v) { Read(&v, sizeof v); return *this; }

void CArchive::Skip(int64_t count)
{
    const int64_t remaining = Remaining();
    // A length past the end is reported as end of file here rather than left to the seek.
    if (count < 0 || remaining < count)
        throw ArchiveException("unexpected end of file");
    m_stream.seekg(count, std::ios::cur);
    if (!m_stream)
        throw ArchiveException("unexpected end of file");
}

void CArchive::Flush()
{
    // On a loading archive, Flush() does nothing.
    if (IsStoring()) {
        m_stream.flush();
        if (!m_stream)
            throw ArchiveException("write failed");
    }
}

}  // namespace lumora
