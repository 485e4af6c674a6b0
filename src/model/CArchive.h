#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>

namespace lumora {

// Raised when a loading archive runs out of bytes or its stream fails, and
// when a storing archive cannot write.
class ArchiveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raw little-endian reader/writer of the project file's primitive values:
// no counts, tags or padding of its own.
class CArchive {
public:
    enum Mode { store, load };

    CArchive(std::iostream& stream, Mode mode);
    virtual ~CArchive() = default;

    bool IsStoring() const { return m_mode == store; }

    // Bytes left to read, or -1 when the stream cannot tell.
    int64_t Remaining();

    CArchive& operator<<(uint8_t v);
    CArchive& operator<<(int32_t v);
    CArchive& operator<<(uint32_t v);
    CArchive& operator<<(float v);
    CArchive& operator>>(uint8_t& v);
    CArchive& operator>>(int32_t& v);
    CArchive& operator>>(uint32_t& v);
    CArchive& operator>>(float& v);

    // Passes over count bytes of a loading archive; fewer left is an end-of-file error.
    void Skip(int64_t count);

    void Flush();

private:
    void Write(const void* data, size_t size);
    void Read(void* data, size_t size);

    std::iostream& m_stream;
    Mode m_mode;
};

}  // namespace lumora
