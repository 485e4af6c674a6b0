#pragma once

#include <functional>
#include <grp.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

// Runs fn as the unprivileged user "nobody" (uid and gid 65534) in a child
// process when the tests run as root, so that file permissions bind the way
// they bind a user; otherwise runs it directly. fn's result, or nullopt when
// the child could not run it.
inline std::optional<bool> RunUnprivileged(const std::function<bool()>& fn)
{
    if (geteuid() != 0)
        return fn();
    constexpr id_t kNobody = 65534;
    constexpr int kCannotDrop = 2;
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(kCannotDrop);
        _exit(fn() ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == kCannotDrop)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}
