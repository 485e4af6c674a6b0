#include "ProjectFile.h"

// Decisions:
// - The file is opened first and then examined through its descriptor, so
//   that what is checked is what is read. It is opened without blocking (a
//   FIFO would otherwise wait for a writer for ever); anything but a regular
//   file is refused before a byte is read.
// - The descriptor is read through a seekable stream buffer, so the reader
//   knows how many bytes remain and refuses a point count the file cannot
//   hold before reserving memory for it.
// - Memory that cannot be had for a file's content is reported as
//   OutOfMemory, never raised.

#include <cerrno>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <istream>
#include <new>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "CArchive.h"
#include "CVantelData.h"
#include "platform/AtomicFile.h"

namespace lumora {

namespace {

// Opens path for reading if it is a regular file: the descriptor, or -1
// with errno set (EISDIR for a folder, EINVAL for any other kind of file).
int OpenRegularFile(const std::string& path, off_t& size)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    int error = 0;
    if (fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    else if (const int flags = fcntl(fd, F_GETFL); flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        error = errno;
    if (error != 0) {
        close(fd);
        errno = error;
        return -1;
    }
    size = st.st_size;
    return fd;
}

}  // namespace

ProjectFile::LoadResult ProjectFile::Load(const std::string& path, CVantelData& data)
{
    off_t size = 0;
    const int fd = OpenRegularFile(path, size);
    if (fd < 0)
        return LoadResult::CannotOpen;
    // The buffer owns the descriptor from here on.
    __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::in | std::ios::binary);
    if (size == 0)
        return LoadResult::Empty;
    std::iostream stream(&buffer);
    try {
        // Read into a copy so that a failed read leaves the caller's model alone.
        CVantelData loaded = data;
        CArchive ar(stream, CArchive::load);
        loaded.Serialize(ar);
        data = std::move(loaded);
    } catch (const ArchiveException&) {
        return LoadResult::FormatError;
    } catch (const std::bad_alloc&) {
        return LoadResult::OutOfMemory;
    }
    return LoadResult::Ok;
}

bool ProjectFile::Save(const std::string& path, const CVantelData& data)
{
    std::stringstream bytes(std::ios::in | std::ios::out | std::ios::binary);
    try {
        CArchive ar(bytes, CArchive::store);
        CVantelData(data).Serialize(ar);
        ar.Flush();
    } catch (const ArchiveException&) {
        return false;
    }
    const std::string content = std::move(bytes).str();
    AtomicFile file(path);
    return file.Open() && file.Write(content.data(), content.size()) && file.Commit();
}

}  // namespace lumora
