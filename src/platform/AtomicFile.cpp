#include "AtomicFile.h"

// Decisions:
// - The content goes into an unnamed file (O_TMPFILE) that gets a name only
//   once it is complete, right before the rename: a process killed while
//   writing leaves nothing behind. Where the file system has no unnamed
//   files, a hidden named temporary file beside the target is used instead.
// - The temporary file is created 0600 and widened to its final mode (taken
//   when it is opened) only in Commit(): nobody else can open it while it is
//   being written.
// - A symbolic link as target is written through to the file it names, with
//   that file's mode, as editors do; the link itself stays. Links that loop
//   are refused. Files of the program's own (Links::Replace) replace a link.
// - The folder is synced after the rename so that a save reported as done
//   survives a power loss. A file system that cannot sync folders at all
//   (EINVAL) counts as synced.
// - A character device or FIFO (found after following links, /proc's links
//   to open pipes included) is opened and written like any writer would:
//   replacing it would turn /dev/null into a file and cut a FIFO's reader
//   off. Nothing is created, renamed or synced for it. Folders, block
//   devices and sockets are refused before anything is made.
// - While a device or FIFO is open, SIGPIPE is held back on the writing
//   thread: a reader that leaves early fails the write with EPIPE instead of
//   ending the program (and with it, in the window, the user's work).

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lumora {

namespace {

// The folder part of a path: "." when it has none.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A name for the temporary file: hidden, beside the target, unlikely to
// collide; creation with O_EXCL (or linkat) settles any collision that remains.
std::string TempName(const std::string& target, int attempt)
{
    static std::atomic<uint64_t> counter{0};
    const uint64_t salt = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          (uint64_t(getpid()) << 32) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    // Keep the temporary name within the file system's name limit.
    constexpr size_t kMaxStem = 200;
    const std::string name = (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, kMaxStem);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx%d.tmp", static_cast<unsigned long long>(salt), attempt);
    return dir + "." + name + suffix;
}

// The process's umask, read without changing it where Linux shows it.
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "Umask:") {
            unsigned mask = 0;
            if (status >> std::oct >> mask)
                return mode_t(mask);
            break;
        }
    }
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// What a stat result shows; File also when there is nothing.
AtomicFile::Kind KindOf(mode_t mode)
{
    if (S_ISCHR(mode) || S_ISFIFO(mode))
        return AtomicFile::Kind::Stream;
    if (S_ISDIR(mode))
        return AtomicFile::Kind::Folder;
    if (S_ISBLK(mode))
        return AtomicFile::Kind::BlockDevice;
    if (S_ISSOCK(mode))
        return AtomicFile::Kind::Socket;
    return AtomicFile::Kind::File;
}

// What path names: WriteThrough follows links, Replace looks at the path
// itself (a link there is replaced like a file).
AtomicFile::Kind KindAt(const std::string& path, AtomicFile::Links links)
{
    struct stat st;
    const int found = links == AtomicFile::Links::WriteThrough ? stat(path.c_str(), &st) : lstat(path.c_str(), &st);
    return found == 0 ? KindOf(st.st_mode) : AtomicFile::Kind::File;
}

sigset_t PipeSignal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

constexpr int kNameAttempts = 16;
constexpr int kMaxLinkHops = 40;

}  // namespace

AtomicFile::AtomicFile(std::string target, Links links) : m_target(std::move(target)), m_links(links) {}

AtomicFile::~AtomicFile()
{
    Discard();
}

bool AtomicFile::IsWriteProtected(const std::string& target)
{
    struct stat st;
    if (stat(target.c_str(), &st) != 0)
        return false;
    return access(target.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string AtomicFile::ResolveLinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        char buffer[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), buffer, sizeof buffer);
        if (length < 0)
            return current;
        if (size_t(length) == sizeof buffer)
            break;
        const std::string destination(buffer, size_t(length));
        current = destination.front() == '/' ? destination : FolderOf(current) + "/" + destination;
    }
    errno = ELOOP;
    return std::string();
}

bool AtomicFile::Open()
{
    if (m_stream || m_target.empty())
        return false;
    m_found = KindAt(m_target, m_links);
    if (m_found == Kind::Stream && m_links == Links::WriteThrough)
        return OpenStream();
    if (m_found != Kind::File) {
        errno = m_found == Kind::Folder ? EISDIR : EINVAL;
        return false;
    }
    std::string resolved = m_links == Links::WriteThrough ? ResolveLinks(m_target) : m_target;
    if (resolved.empty())
        return false;
    if (IsWriteProtected(resolved)) {
        errno = EACCES;
        return false;
    }
    m_target = std::move(resolved);
    m_folder = FolderOf(m_target);
    m_finalMode = FinalMode();
    return CreateUnnamed() || CreateNamed();
}

bool AtomicFile::OpenStream()
{
    if (IsWriteProtected(m_target)) {
        errno = EACCES;
        return false;
    }
    // Opened by its own name, so that /proc's links to pipes are opened, not
    // resolved as text. A FIFO waits here for its reader.
    const int fd = open(m_target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || KindOf(st.st_mode) != Kind::Stream) {
        // Replaced since it was looked at: write nothing into what is there now.
        close(fd);
        errno = EAGAIN;
        return false;
    }
    HoldPipeSignal();
    return Adopt(fd);
}

void AtomicFile::HoldPipeSignal()
{
    const sigset_t pipe = PipeSignal();
    sigset_t pending;
    m_pipeSignalWasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    m_pipeSignalHeld = pthread_sigmask(SIG_BLOCK, &pipe, &m_savedSignals) == 0;
}

// Takes back the SIGPIPE that this file's writes raised, if any, and
// restores the thread's signal mask.
void AtomicFile::ReleasePipeSignal()
{
    if (!m_pipeSignalHeld)
        return;
    const int error = errno;
    const sigset_t pipe = PipeSignal();
    if (!m_pipeSignalWasPending) {
        const timespec noWait{0, 0};
        sigtimedwait(&pipe, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &m_savedSignals, nullptr);
    m_pipeSignalHeld = false;
    errno = error;
}

bool AtomicFile::CreateUnnamed()
{
    // Naming the file later links it from /proc/self/fd.
    if (access("/proc/self/fd", X_OK) != 0)
        return false;
    const int fd = open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    return fd >= 0 && Adopt(fd);
}

bool AtomicFile::CreateNamed()
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string path = TempName(m_target, attempt);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        m_tempPath = std::move(path);
        return Adopt(fd);
    }
    return false;
}

bool AtomicFile::Adopt(int fd)
{
    m_stream = fdopen(fd, "wb");
    if (m_stream)
        return true;
    close(fd);
    Discard();
    return false;
}

// A file that replaces an existing one keeps that file's permissions, so that
// a private file does not become readable by others when it is saved again.
mode_t AtomicFile::FinalMode() const
{
    struct stat st;
    if (lstat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 0777;
    return 0666 & ~CurrentUmask();
}

bool AtomicFile::Write(const void* data, size_t size)
{
    return m_stream && std::fwrite(data, 1, size, m_stream) == size;
}

bool AtomicFile::FlushAndSync()
{
    return std::fflush(m_stream) == 0 && !std::ferror(m_stream) && fsync(fileno(m_stream)) == 0;
}

bool AtomicFile::GiveName()
{
    if (!m_tempPath.empty())
        return true;
    const std::string self = "/proc/self/fd/" + std::to_string(fileno(m_stream));
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string path = TempName(m_target, attempt);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_tempPath = std::move(path);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool AtomicFile::Commit()
{
    if (!m_stream)
        return false;
    if (m_found == Kind::Stream)
        return CommitStream();
    if (fchmod(fileno(m_stream), m_finalMode) != 0 || !FlushAndSync() || !GiveName() ||
        rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    m_tempPath.clear();
    const bool closed = std::fclose(m_stream) == 0;
    m_stream = nullptr;
    return SyncFolder() && closed;
}

bool AtomicFile::CommitStream()
{
    const bool flushed = std::fflush(m_stream) == 0 && !std::ferror(m_stream);
    const int error = errno;
    const bool closed = std::fclose(m_stream) == 0;
    m_stream = nullptr;
    ReleasePipeSignal();
    if (!flushed)
        errno = error;
    return flushed && closed;
}

bool AtomicFile::SyncFolder() const
{
    const int fd = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return synced;
}

void AtomicFile::Discard()
{
    // The caller reports the error that made the write fail.
    const int error = errno;
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    ReleasePipeSignal();
    if (!m_tempPath.empty()) {
        unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    errno = error;
}

}  // namespace lumora
