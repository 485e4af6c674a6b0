#pragma once

// Files that are not regular files, made where a test wants a writer to
// find them: device nodes (root only), sockets, and FIFOs with a reader.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/ScratchDir.h"

// Makes a device node of type S_IFCHR or S_IFBLK, mode 0666, such as a copy
// of /dev/null (character 1, 3) or /dev/full (character 1, 7). Empty when it
// worked, else the reason it could not be made or used here.
inline std::string MakeDeviceNode(const std::string& path, mode_t type, unsigned major, unsigned minor)
{
    if (geteuid() != 0)
        return "making device nodes needs root";
    if (mknod(path.c_str(), type, makedev(major, minor)) != 0 || chmod(path.c_str(), 0666) != 0)
        return std::string("mknod: ") + std::strerror(errno);
    if (S_ISCHR(type)) {
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            unlink(path.c_str());
            return "device nodes cannot be opened in this folder (mounted nodev?)";
        }
        close(fd);
    }
    return "";
}

// Binds a Unix socket at path and closes it: the socket file stays.
inline bool MakeSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return bound;
}

// A FIFO at path whose reader, on a thread of its own, collects what the
// writers write until the last one closes, or until it has limit bytes and
// leaves (so that a writer then meets a closed pipe).
class FifoReader {
public:
    explicit FifoReader(const std::string& path, size_t limit = SIZE_MAX) : m_limit(limit)
    {
        // Opened here, without waiting for a writer: until one has come and
        // gone, poll() reports no hang-up, so the reader waits for it.
        if (mkfifo(path.c_str(), 0666) != 0 || chmod(path.c_str(), 0666) != 0 || pipe2(m_stop, O_CLOEXEC) != 0)
            return;
        m_fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd >= 0)
            m_thread = std::thread([this] { Read(); });
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    ~FifoReader()
    {
        Received();
        for (const int fd : m_stop)
            if (fd >= 0)
                close(fd);
    }

    bool Made() const { return m_fd >= 0; }

    // What the reader got; call once the writer is done. A reader still
    // waiting (no writer came, or the FIFO was replaced under it) takes what
    // is buffered and leaves.
    const std::string& Received()
    {
        if (m_thread.joinable()) {
            const char stop = 0;
            (void)!write(m_stop[1], &stop, 1);
            m_thread.join();
        }
        return m_bytes;
    }

private:
    void Read()
    {
        pollfd p[2] = {{m_fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        while (m_bytes.size() < m_limit && poll(p, 2, -1) >= 0) {
            const bool stopping = p[1].revents != 0;
            if (!ReadSome() || stopping) {
                while (ReadSome()) {
                }
                break;
            }
        }
        close(m_fd);
    }

    // Reads what is there, up to the limit; false at the end, when nothing
    // was there, or at the limit.
    bool ReadSome()
    {
        char buffer[65536];
        const ssize_t n = read(m_fd, buffer, std::min(sizeof buffer, m_limit - m_bytes.size()));
        if (n > 0)
            m_bytes.append(buffer, size_t(n));
        return n > 0 && m_bytes.size() < m_limit;
    }

    size_t m_limit;
    int m_fd = -1;
    int m_stop[2] = {-1, -1};
    std::string m_bytes;
    std::thread m_thread;
};

// What a writer may find at its target.
enum class TargetKind {
    File,         // a regular file
    LinkToFile,   // a symbolic link to a regular file
    LinkToFifo,   // a symbolic link to a FIFO with a reader
    NullDevice,   // a copy of /dev/null (root only)
    FullDevice,   // a copy of /dev/full (root only)
    BlockDevice,  // a block device node (root only; never to be opened)
    Fifo,         // a FIFO with a reader
    Socket,
    Folder,
};

// A target of one kind, made at a name in a scratch folder; the names
// "real" and "fifo" are taken for what the links name.
class OutputTarget {
public:
    OutputTarget(const ScratchDir& dir, const std::string& name, TargetKind kind)
        : m_path(dir.Path(name)), m_content(m_path)
    {
        switch (kind) {
        case TargetKind::File:
            WriteAll(m_path, "old");
            break;
        case TargetKind::LinkToFile:
            m_content = dir.Path("real");
            WriteAll(m_content, "old");
            Link("real");
            break;
        case TargetKind::LinkToFifo:
            m_reader.emplace(dir.Path("fifo"));
            Link("fifo");
            break;
        case TargetKind::NullDevice:
            m_unavailable = MakeDeviceNode(m_path, S_IFCHR, 1, 3);
            break;
        case TargetKind::FullDevice:
            m_unavailable = MakeDeviceNode(m_path, S_IFCHR, 1, 7);
            break;
        case TargetKind::BlockDevice:
            m_unavailable = MakeDeviceNode(m_path, S_IFBLK, 7, 0);
            break;
        case TargetKind::Fifo:
            m_reader.emplace(m_path);
            break;
        case TargetKind::Socket:
            if (!MakeSocket(m_path))
                m_unavailable = "cannot bind a socket";
            break;
        case TargetKind::Folder:
            std::filesystem::create_directory(m_path);
            break;
        }
        if (m_reader && !m_reader->Made())
            m_unavailable = "cannot make a FIFO";
    }

    // Why the target could not be made here, or empty.
    const std::string& Unavailable() const { return m_unavailable; }
    // What a write delivered: the bytes the FIFO's reader got, or the
    // content of the regular file; empty for the rest.
    std::string Received()
    {
        if (m_reader)
            return m_reader->Received();
        return std::filesystem::is_regular_file(m_content) ? ReadAll(m_content) : std::string();
    }
    // The type bits of what is at the name now, a link not followed.
    mode_t Type() const
    {
        struct stat st;
        return lstat(m_path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
    }

private:
    void Link(const char* to)
    {
        if (symlink(to, m_path.c_str()) != 0)
            m_unavailable = "cannot make a symbolic link";
    }

    std::string m_path;
    std::string m_content;  // the regular file a write lands in
    std::optional<FifoReader> m_reader;
    std::string m_unavailable;
};
