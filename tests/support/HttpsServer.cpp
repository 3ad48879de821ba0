/*
 * Runs a local HTTPS file server for tests by driving the openssl command line. The constructor
 * makes a throwaway CA and a server certificate signed by it, picks a port, starts the server in
 * the given folder and polls until it accepts connections. A failure leaves its reason in why_ and
 * ends the constructor early, without an exception. The destructor stops the child process.
 */
#include "support/HttpsServer.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "support/RunBinary.hpp"

extern char** environ;

namespace testsupport {
namespace {

// Starts a command in `folder` with its output thrown away; -1 when it cannot be started.
pid_t Start(std::vector<std::string> args, const std::string& folder) {
  std::vector<char*> argv;
  // The pointers refer to the strings in args, taken by value, so they stay valid until the spawn
  // call returns.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Changing folder in the child lets the commands use bare file names and leaves the test's own
  // working directory alone.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawnp returns the error number itself, so any value but 0 means failure.
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// Runs a command to the end; true when it exits with 0.
bool Run(const std::vector<std::string>& args, const std::string& folder) {
  const pid_t pid = Start(args, folder);
  if (pid < 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Binding to port 0 makes the kernel choose a port, which getsockname then reads back. A failure
// gives 0.
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(s);
  return port;
}

bool Accepts(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return connected;
}

}  // namespace

HttpsServer::HttpsServer(const std::string& folder) {
  const std::string keys = MakeTempDir("tls");
  // Clients match an IP address against the certificate's subjectAltName, so the address must be
  // listed there.
  WriteFile(keys, "server.ext", "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
  // The order is fixed: the self-signed CA, then the server's key and request, then the signing,
  // which reads the files of both earlier steps.
  const std::vector<std::vector<std::string>> steps = {
      {"openssl",
       "req",
       "-x509",
       "-newkey",
       "ec",
       "-pkeyopt",
       "ec_paramgen_curve:prime256v1",
       "-nodes",
       "-keyout",
       "ca.key",
       "-out",
       "ca.pem",
       "-days",
       "2",
       "-subj",
       "/CN=Dirtline Test CA",
       "-addext",
       "basicConstraints=critical,CA:TRUE",
       "-addext",
       "keyUsage=critical,keyCertSign,cRLSign"},
      {"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", "server.key",
       "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
      {"openssl", "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
       "server.pem", "-days", "2", "-extfile", "server.ext"},
  };
  for (auto& step : steps)
    if (!Run(step, keys)) {
      why_ = "the openssl command could not make the test certificates";
      return;
    }
  caFile_ = keys + "/ca.pem";
  port_ = FreePort();
  // With -WWW the server answers requests with files relative to its working directory, hence the
  // start in folder.
  pid_ = Start({"openssl", "s_server", "-WWW", "-quiet", "-accept", "127.0.0.1:" + std::to_string(port_), "-cert",
                keys + "/server.pem", "-key", keys + "/server.key"},
               folder);
  if (pid_ < 0) {
    why_ = "openssl s_server could not be started";
    return;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!Accepts(port_)) {
    const bool ended = waitpid(pid_, nullptr, WNOHANG) == pid_;
    // waitpid has already reaped the child, so its id is dropped to keep the destructor from
    // signalling it. After a timeout the id stays, and the destructor still stops the process.
    if (ended) pid_ = -1;
    if (ended || std::chrono::steady_clock::now() > until) {
      why_ = "openssl s_server did not come up on 127.0.0.1:" + std::to_string(port_);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

HttpsServer::~HttpsServer() {
  // The guard matters because kill with 0 or -1 addresses groups of processes instead of one.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Waiting after the signal reaps the child, so no zombie is left behind.
  waitpid(pid_, nullptr, 0);
}

}  // namespace testsupport
