#include "console/interruptions.hpp"

#include <csignal>

#ifndef _WIN32
#include <sys/select.h>

#include <cerrno>
#endif

namespace skada {

#ifdef _WIN32

void catchInterruptions() {}
int caughtInterruption() { return 0; }
bool waitForInput(int) { return true; }
void endByCaughtInterruption() {}

#else

namespace {

volatile std::sig_atomic_t caught = 0;
bool catching = false;
sigset_t maskBefore;  // the signal mask as the program found it, which the wait lets in
sigset_t held;        // the signals caught, held back outside the wait

constexpr int kCaught[] = {SIGINT, SIGTERM};

// Only a flag: nothing else is safe to do inside a handler.
extern "C" void noteInterruption(int signal) { caught = signal; }

}  // namespace

void catchInterruptions() {
  if (catching) return;
  catching = true;
  sigemptyset(&held);
  for (int signal : kCaught) sigaddset(&held, signal);
  sigprocmask(SIG_BLOCK, &held, &maskBefore);
  for (int signal : kCaught) {
    struct sigaction found = {};
    if (sigaction(signal, nullptr, &found) != 0 || found.sa_handler == SIG_IGN) continue;
    struct sigaction noted = {};
    noted.sa_handler = noteInterruption;
    sigemptyset(&noted.sa_mask);
    noted.sa_flags = 0;  // no SA_RESTART: the wait is cut short
    sigaction(signal, &noted, nullptr);
  }
}

int caughtInterruption() { return caught; }

bool waitForInput(int descriptor) {
  if (!catching) return true;
  for (;;) {
    if (caught != 0) return false;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(descriptor, &readable);
    // The signals are let in only inside the wait, atomically: one sent just before it is not
    // missed, and none arrives while a save is under way.
    const int ready = pselect(descriptor + 1, &readable, nullptr, nullptr, nullptr, &maskBefore);
    // A signal sent as the input came (the last answer and SIGTERM at once) stays held when the
    // wait ends with the input: it is let in here, before that input is read.
    sigprocmask(SIG_SETMASK, &maskBefore, nullptr);
    sigprocmask(SIG_BLOCK, &held, nullptr);
    if (ready > 0 || (ready < 0 && errno != EINTR)) return caught == 0;  // the read tells a fault
  }
}

void endByCaughtInterruption() {
  const int signal = caught;
  if (signal == 0) return;
  std::signal(signal, SIG_DFL);
  std::raise(signal);  // held back until the mask lets it in, just below
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

#endif

}  // namespace skada
