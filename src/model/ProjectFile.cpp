#include "ProjectFile.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "AtomicFile.h"
#include "CArchive.h"
#include "CVantelData.h"

namespace lumora {

namespace {

// Size of the regular file at path, or -1 with errno set.
int64_t RegularFileSize(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    return int64_t(st.st_size);
}

}  // namespace

ProjectFile::LoadResult ProjectFile::Load(const std::string& path, CVantelData& data)
{
    const int64_t size = RegularFileSize(path);
    if (size < 0)
        return LoadResult::CannotOpen;
    errno = 0;
    std::fstream file(path, std::ios::in | std::ios::binary);
    if (!file) {
        if (errno == 0)
            errno = EACCES;
        return LoadResult::CannotOpen;
    }
    if (size == 0)
        return LoadResult::Empty;
    // Read into a copy so that a failed read leaves the caller's model alone.
    CVantelData loaded = data;
    try {
        CArchive ar(file, CArchive::load);
        loaded.Serialize(ar);
    } catch (const ArchiveException&) {
        return LoadResult::FormatError;
    }
    data = std::move(loaded);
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
