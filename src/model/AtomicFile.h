#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace lumora {

// Writes a file by way of a temporary file in the same folder that replaces
// the target only when everything was written: the target is either left as
// it was or replaced whole. Without Commit() the temporary file is removed.
class AtomicFile {
public:
    explicit AtomicFile(std::string target);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // True when the target exists and must not be replaced: the user may not
    // write it, or it carries no write permission at all (a read-only file,
    // refused even for a user whose rights would override the mode).
    static bool IsWriteProtected(const std::string& target);

    // Creates the temporary file (exclusively; mode 0666 less the umask, or
    // the permissions of the existing target that it is to replace).
    // False when the target is write-protected or the file cannot be made.
    bool Open();
    // The open temporary file; nullptr before Open() and after Commit().
    FILE* Stream() const { return m_stream; }
    const std::string& TempPath() const { return m_tempPath; }
    bool Write(const void* data, size_t size);
    // Flushes, syncs and renames the temporary file over the target. On any
    // failure the temporary file is removed and the target is untouched.
    bool Commit();

private:
    bool CreateTemp();
    void KeepTargetMode(int fd) const;
    bool FlushAndClose();
    void Discard();

    std::string m_target;
    std::string m_tempPath;
    FILE* m_stream = nullptr;
};

}  // namespace lumora
