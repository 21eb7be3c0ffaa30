#include "support/BenchProcesses.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace qvbench {

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

void Sleep(double inSeconds) {
  if (inSeconds <= 0) return;
  timespec t{time_t(inSeconds), long((inSeconds - time_t(inSeconds)) * 1e9)};
  nanosleep(&t, nullptr);
}

pid_t Spawn(const std::vector<std::string>& inArguments) {
  std::vector<char*> argv;
  for (const std::string& a : inArguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void Stop(pid_t inPid) {
  if (inPid <= 0) return;
  kill(inPid, SIGTERM);
  for (int i = 0; i < 500; ++i) {
    if (waitpid(inPid, nullptr, WNOHANG) == inPid) return;
    Sleep(0.01);
  }
  kill(inPid, SIGKILL);
  waitpid(inPid, nullptr, 0);
}

bool IsRunning(pid_t inPid) { return inPid > 0 && waitpid(inPid, nullptr, WNOHANG) == 0; }

std::string ReadFile(const std::string& inPath) {
  std::ifstream file(inPath);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

long ResidentKiB(pid_t inPid) {
  std::istringstream status(ReadFile("/proc/" + std::to_string(inPid) + "/status"));
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

TestClient StartTestClient(const std::string& inTitle, const std::string& inClass, const std::string& inLogPath) {
  std::string instance = inClass;
  for (char& c : instance) c = char(std::tolower(static_cast<unsigned char>(c)));
  return {Spawn({QV_TEST_CLIENT, "--log", inLogPath, "--class", instance + "," + inClass, "--window", inTitle}),
          inLogPath};
}

bool WaitUntilReady(const std::vector<TestClient>& inClients, double inTimeout) {
  const double deadline = Now() + inTimeout;
  for (const TestClient& client : inClients) {
    while (ReadFile(client.logPath).find("ready ") == std::string::npos) {
      if (Now() > deadline || !IsRunning(client.pid)) return false;
      Sleep(0.02);
    }
  }
  return true;
}

void StopClients(std::vector<TestClient>& ioClients) {
  for (TestClient& client : ioClients) kill(client.pid, SIGTERM);
  for (TestClient& client : ioClients) Stop(client.pid);
  ioClients.clear();
}

bool WaitForLogLine(const std::string& inPath, const std::string& inLine, pid_t inPid, double inTimeout) {
  const double deadline = Now() + inTimeout;
  while (ReadFile(inPath).find(inLine) == std::string::npos) {
    if (Now() > deadline || !IsRunning(inPid)) return false;
    Sleep(0.02);
  }
  return true;
}

}  // namespace qvbench
