/*
 * Runs an Xvfb child process and points this process's DISPLAY at it. Starting forks the server,
 * waits on a pipe for the display number it chose and then replaces DISPLAY; stopping ends the
 * child, collects it and puts the earlier value back. The stored process id is the state both go
 * by, so starting twice or stopping twice does nothing more.
 */
#include "platform/window/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace platform::window {

std::string VirtualDisplay::findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        std::string full = dir + "/" + name;
        if (access(full.c_str(), X_OK) == 0) return full;
    }
    return {};
}

VirtualDisplay& VirtualDisplay::shared() {
    static VirtualDisplay display;
    // A second static makes the start happen once per process, even if it fails: later callers get
    // the same display, not running, with its problem text set.
    static bool started = display.start();
    (void)started;
    return display;
}

bool VirtualDisplay::start(int width, int height) {
    if (running()) return true;
    std::string xvfb = findProgram("Xvfb");
    if (xvfb.empty()) {
        problem_ = "Xvfb is not installed (Debian package xvfb), so the window cannot be tested here";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        problem_ = "cannot make a pipe for Xvfb";
        return false;
    }
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string fd = std::to_string(fds[1]);
    pid_t pid = fork();
    if (pid == 0) {
        // The display goes when this process goes, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The child keeps only the write end. It stays open across exec, and its number is what
        // -displayfd receives.
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
              "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only if exec failed. _exit skips the exit handlers and buffered output copied
        // from the parent.
        _exit(127);
    }
    // The parent must drop its write end, or the read below would never see end of file when Xvfb
    // dies early.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        problem_ = "cannot start Xvfb";
        return false;
    }
    pid_ = pid;
    // Xvfb writes the display number followed by a newline once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The number may come in pieces, such as "9" and then "9\n", so reading goes on until the
    // newline. The ten-second limit applies to each wait, not to the sum.
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        problem_ = "Xvfb did not start";
        // The display name is still empty here, so this ends the child without touching DISPLAY.
        stop();
        return false;
    }
    // Built by assign and append: GCC 12 at -O3 warns falsely (-Wrestrict) on ":" + std::string.
    display_.assign(1, ':');
    display_.append(number, 0, number.find('\n'));
    if (const char* old = std::getenv("DISPLAY")) {
        hadPrevious_ = true;
        previous_ = old;
    }
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
}

void VirtualDisplay::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting collects the exit status, so no zombie process is left behind.
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (!display_.empty()) {
        // An earlier DISPLAY that was unset is removed again, not set to an empty string.
        if (hadPrevious_)
            setenv("DISPLAY", previous_.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    display_.clear();
}

}  // namespace platform::window
