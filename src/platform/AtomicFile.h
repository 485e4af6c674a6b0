#pragma once

#include <cstddef>
#include <cstdio>
#include <signal.h>
#include <string>
#include <sys/types.h>

namespace lumora {

// Writes a file by way of a temporary file in the same folder that replaces
// the target only when everything was written: the target is either left as
// it was or replaced whole. Without Commit() the temporary file is removed.
// A target that is a character device or a FIFO is written straight into
// instead (it cannot be replaced, and what was written cannot be taken back);
// folders, block devices and sockets are refused.
// A failed call leaves errno as the failing step set it.
class AtomicFile {
public:
    // What a target that is a symbolic link gets.
    enum class Links {
        WriteThrough,  // the file the link names is replaced, the link stays
        Replace,       // the link itself is replaced by the file; a target
                       // that is neither a link nor a regular file is refused
    };
    // What Open() found at the target.
    enum class Kind {
        File,         // a regular file, or nothing yet
        Stream,       // a character device or a FIFO
        Folder,       // refused (errno EISDIR)
        BlockDevice,  // refused (errno EINVAL)
        Socket,       // refused (errno EINVAL)
    };

    explicit AtomicFile(std::string target, Links links = Links::WriteThrough);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // True when the target exists and must not be replaced: the user may not
    // write it, or it carries no write permission at all (a read-only file,
    // refused even for a user whose rights would override the mode).
    static bool IsWriteProtected(const std::string& target);
    // The file a path finally names: symbolic links followed (relative ones
    // from their own folder) up to the first name that is no link, which may
    // not exist. The path itself when it is no link or the links loop.
    static std::string ResolveLinks(const std::string& path);

    // Creates the temporary file, readable and writable by its owner only, or
    // opens a character device or FIFO for writing (a FIFO waits for its
    // reader). False when the target is write-protected (errno EACCES), is of
    // a kind that is refused, or the file cannot be made.
    bool Open();
    // What Open() found at the target (after links, for WriteThrough).
    Kind Found() const { return m_found; }
    // The open temporary file; nullptr before Open() and after Commit().
    FILE* Stream() const { return m_stream; }
    bool Write(const void* data, size_t size);
    // Gives the temporary file its final mode (that of the file it replaces,
    // else 0666 less the umask, both as they were at Open()), flushes, syncs,
    // renames it over the target and syncs the folder. On a failure before the
    // rename the temporary file is removed and the target is untouched; false
    // also when the folder could not be synced (the new content is then in
    // place but may not survive a power loss). A device or FIFO is flushed
    // and closed; false when it did not take every byte.
    bool Commit();

private:
    bool OpenStream();
    void HoldPipeSignal();
    void ReleasePipeSignal();
    bool CommitStream();
    bool CreateUnnamed();
    bool CreateNamed();
    bool Adopt(int fd);
    mode_t FinalMode() const;
    bool FlushAndSync();
    bool GiveName();
    bool SyncFolder() const;
    void Discard();

    std::string m_target;   // with links resolved for WriteThrough
    Links m_links;
    std::string m_folder;   // of m_target, "." when it names none
    std::string m_tempPath; // empty while the file has no name
    mode_t m_finalMode = 0;
    Kind m_found = Kind::File;
    FILE* m_stream = nullptr;
    bool m_pipeSignalHeld = false;
    bool m_pipeSignalWasPending = false;
    sigset_t m_savedSignals{};
};

}  // namespace lumora
