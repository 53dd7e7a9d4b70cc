// Reading what a child program (the driver) writes to a pipe, a line at a
// time, so a test acts once the child has shown it got somewhere instead of
// after a guessed time.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <string>

// One line the child wrote to `fd`, without its newline; false when the
// pipe closed first, or when nothing came for a minute (the child is stuck:
// no answer the tests wait for takes that long on any machine).
inline bool readChildLine(int fd, std::string* line) {
    line->clear();
    char c = 0;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0 || read(fd, &c, 1) != 1) return false;
        if (c == '\n') return true;
        *line += c;
    }
}
