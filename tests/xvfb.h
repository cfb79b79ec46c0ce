// An X server of its own for what needs a real window: Xvfb on a display it
// picks itself, stopped with the object, never resetting when its last client
// leaves (a window closed and opened again would race the reset). Tests skip
// when none can start.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace vella::testing {

class Xvfb {
public:
    Xvfb() = default;
    ~Xvfb() { stop(); }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // True once the server answers; otherwise *why says what went wrong.
    bool start(std::string* why) {
        int fds[2];
        if (pipe(fds) != 0) return fail(why, "no pipe");
        pid_ = fork();
        if (pid_ < 0) {
            close(fds[0]);
            close(fds[1]);
            return fail(why, "cannot fork");
        }
        if (pid_ == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x900x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 15000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            stop();
            return fail(why, "Xvfb is not installed or did not start");
        }
        display_ = ":" + number;
        return true;
    }
    const std::string& display() const { return display_; }
    // Started, and this process's SDL pointed at it (video on X, no sound device).
    bool startForSdl(std::string* why) {
        if (!start(why)) return false;
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return true;
    }

private:
    static bool fail(std::string* why, const char* what) {
        if (why) *why = what;
        return false;
    }
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        display_.clear();
    }
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace vella::testing
