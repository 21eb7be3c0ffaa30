// The processes of the end-to-end benchmarks: programs started from an argument vector with their
// output discarded, stopped again, and read from /proc; the test clients with their windows.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qvbench {

double Now();  // seconds of the monotonic clock
void Sleep(double inSeconds);

// 0 when it could not be started.
pid_t Spawn(const std::vector<std::string>& inArguments);
// SIGTERM, then SIGKILL after 5 s.
void Stop(pid_t inPid);
bool IsRunning(pid_t inPid);
// VmRSS of the process, -1 once it is gone.
long ResidentKiB(pid_t inPid);
std::string ReadFile(const std::string& inPath);

// One test client process with one window of the given title and window class, its log in
// inLogPath.
struct TestClient {
  pid_t pid = 0;
  std::string logPath;
};
TestClient StartTestClient(const std::string& inTitle, const std::string& inClass, const std::string& inLogPath);
// Waits up to inTimeout seconds until every client has announced its window.
bool WaitUntilReady(const std::vector<TestClient>& inClients, double inTimeout);
// Ends the clients, all at once, and forgets them.
void StopClients(std::vector<TestClient>& ioClients);

// Waits up to inTimeout seconds until the file at inPath holds inLine; false at once when the
// process writing it has ended.
bool WaitForLogLine(const std::string& inPath, const std::string& inLine, pid_t inPid, double inTimeout);

}  // namespace qvbench
