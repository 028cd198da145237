#include "console/terminal.hpp"

#include <cerrno>

#include "console/interruptions.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif
#else
#include <unistd.h>
#endif

namespace skada {

namespace {

#ifdef _WIN32
int readSome(int fd, char* buffer, std::size_t capacity) {
  return _read(fd, buffer, static_cast<unsigned>(capacity));
}
int writeSome(int fd, const char* bytes, std::size_t size) {
  return _write(fd, bytes, static_cast<unsigned>(size));
}
bool isTerminal(int fd) { return _isatty(fd) != 0; }
#else
long readSome(int fd, char* buffer, std::size_t capacity) { return ::read(fd, buffer, capacity); }
long writeSome(int fd, const char* bytes, std::size_t size) { return ::write(fd, bytes, size); }
bool isTerminal(int fd) { return ::isatty(fd) != 0; }
#endif

void writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    auto written = writeSome(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // a closed console: nothing left to tell
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

}  // namespace

bool standardOutputIsTerminal() { return isTerminal(1); }
bool standardErrorIsTerminal() { return isTerminal(2); }

#ifdef _WIN32
namespace {

// The console as the program found it. Both handles are read before either is changed, for
// standard output and standard error are often one and the same console.
struct FoundConsole {
  UINT outputCodePage = 0;  // 0: no console to switch
  HANDLE handles[2] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
  DWORD modes[2] = {0, 0};
  bool hasMode[2] = {false, false};
};
FoundConsole found;

void restoreConsole() {
  for (int stream = 1; stream >= 0; --stream) {
    if (found.hasMode[stream]) SetConsoleMode(found.handles[stream], found.modes[stream]);
  }
  if (found.outputCodePage != 0) SetConsoleOutputCP(found.outputCodePage);
}

// Ctrl-C ends the program without unwinding: the console is put back first, and the usual
// handling then ends the run.
BOOL WINAPI restoreOnInterrupt(DWORD) {
  restoreConsole();
  return FALSE;
}

}  // namespace
#endif

ConsoleSession::ConsoleSession() {
#ifdef _WIN32
  // Binary streams: a line break is one byte, as on every other system.
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
  found.handles[0] = GetStdHandle(STD_OUTPUT_HANDLE);
  found.handles[1] = GetStdHandle(STD_ERROR_HANDLE);
  for (int stream = 0; stream < 2; ++stream) {
    HANDLE handle = found.handles[stream];
    found.hasMode[stream] = handle != INVALID_HANDLE_VALUE && handle != nullptr &&
                            GetConsoleMode(handle, &found.modes[stream]);
  }
  found.outputCodePage = GetConsoleOutputCP();
  SetConsoleCtrlHandler(restoreOnInterrupt, TRUE);
  if (found.outputCodePage != 0) SetConsoleOutputCP(CP_UTF8);
  for (int stream = 0; stream < 2; ++stream) {
    if (found.hasMode[stream]) {
      SetConsoleMode(found.handles[stream], found.modes[stream] | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
  }
#endif
}

ConsoleSession::~ConsoleSession() {
#ifdef _WIN32
  restoreConsole();
  SetConsoleCtrlHandler(restoreOnInterrupt, FALSE);
#endif
}

std::size_t StandardInput::read(char* buffer, std::size_t capacity) {
  for (;;) {
    if (!waitForInput(0)) return 0;  // Ctrl-C or SIGTERM: no more answers
    auto got = readSome(0, buffer, capacity);
    if (got < 0 && errno == EINTR) continue;
    return got > 0 ? static_cast<std::size_t>(got) : 0;  // an unreadable input counts as ended
  }
}

void StandardInput::catchInterruptions() { skada::catchInterruptions(); }

int StandardInput::interruption() const { return caughtInterruption(); }

void StandardOutput::write(const char* bytes, std::size_t size) { writeAll(1, bytes, size); }

void StandardError::write(const char* bytes, std::size_t size) { writeAll(2, bytes, size); }

}  // namespace skada
