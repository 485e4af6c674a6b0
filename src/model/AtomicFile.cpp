/*
 * Writes a file so that the target is either replaced whole or left as it was. Open() refuses a
 * write-protected target, then creates a hidden temporary file beside it with the target's
 * permissions; Write() appends to that file's stream; Commit() flushes, syncs, closes and renames
 * it over the target. Calls must come in that order, and a failure at any step, or destruction
 * without Commit(), closes and removes the temporary file.
 */
#include "AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lumora {

namespace {

// A name for the temporary file: hidden, beside the target, unlikely to
// collide; creation with O_EXCL settles any collision that remains.
std::string TempName(const std::string& target, int attempt)
{
    // Shared by every instance and thread, so names made within the same clock tick still differ.
    static std::atomic<uint64_t> counter{0};
    const uint64_t salt = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          (uint64_t(getpid()) << 32) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    // Keep the temporary name within the file system's name limit.
    constexpr size_t kMaxStem = 200;
    // With the dot, 16 hex digits, the attempt number and ".tmp", the name stays at most 224
    // bytes.
    const std::string name = (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, kMaxStem);
    char suffix[32];
    // The attempt number gives each retry a different name.
    std::snprintf(suffix, sizeof suffix, ".%016llx%d.tmp", static_cast<unsigned long long>(salt), attempt);
    return dir + "." + name + suffix;
}

}  // namespace

// A file that replaces an existing one keeps that file's permissions, so that
// a private file does not become readable by others when it is saved again.
void AtomicFile::KeepTargetMode(int fd) const
{
    struct stat st;
    // The mask drops the setuid, setgid and sticky bits. lstat does not follow a link, so a link
    // target passes on no mode; if fchmod fails, the file keeps 0666 less the umask.
    if (lstat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        fchmod(fd, st.st_mode & 0777);
}

AtomicFile::AtomicFile(std::string target) : m_target(std::move(target)) {}

AtomicFile::~AtomicFile()
{
    Discard();
}

bool AtomicFile::IsWriteProtected(const std::string& target)
{
    struct stat st;
    if (stat(target.c_str(), &st) != 0)
        return false;
    // A missing target is not protected, so a new file may be created.
    return access(target.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool AtomicFile::Open()
{
    // A second Open() while a stream is open is refused.
    if (m_stream || m_target.empty() || IsWriteProtected(m_target))
        return false;
    return CreateTemp();
}

bool AtomicFile::CreateTemp()
{
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string path = TempName(m_target, attempt);
        // O_EXCL with O_NOFOLLOW never opens an existing file or follows a link at this name. Only
        // EEXIST moves on to the next name; any other error fails at once, and 16 collisions fail
        // too.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        KeepTargetMode(fd);
        m_stream = fdopen(fd, "wb");
        // m_tempPath is not yet set, so Discard() could not remove this file; it is removed here.
        if (!m_stream) {
            close(fd);
            unlink(path.c_str());
            return false;
        }
        m_tempPath = std::move(path);
        return true;
    }
    return false;
}

bool AtomicFile::Write(const void* data, size_t size)
{
    return m_stream && std::fwrite(data, 1, size, m_stream) == size;
}

bool AtomicFile::FlushAndClose()
{
    // Each step runs even after an earlier one fails, so the stream is always closed. The sync
    // comes before the rename, so the new name never points at unwritten data.
    bool ok = std::fflush(m_stream) == 0 && !std::ferror(m_stream);
    ok = fsync(fileno(m_stream)) == 0 && ok;
    ok = std::fclose(m_stream) == 0 && ok;
    m_stream = nullptr;
    return ok;
}

bool AtomicFile::Commit()
{
    if (!m_stream)
        return false;
    // The rename within one folder replaces the target in a single step. On failure the stream is
    // already null, so Discard() only removes the temporary file.
    if (!FlushAndClose() || rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    // The temporary name no longer exists; clearing it leaves the destructor's Discard() nothing
    // to do.
    m_tempPath.clear();
    return true;
}

void AtomicFile::Discard()
{
    // Each part checks and clears its own state, so a second call does nothing.
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    if (!m_tempPath.empty()) {
        unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

}  // namespace lumora
