#pragma once
// The price server of tests/support/price_server.py, on a free port of 127.0.0.1, for as long as
// the object lives: the tests and the benchmarks of the update fetch from it. The script serves
// the answers described in the file `answers` and logs every request it takes in `log`.
// ORVANT_PRICE_SERVER is the script's path, given by the build.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace test {

class PriceServer {
 public:
  PriceServer(const std::string& answers, const std::string& log) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execlp("python3", "python3", ORVANT_PRICE_SERVER, answers.c_str(), log.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    // The script's first line is the port it listens on.
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    ::close(out[0]);
    port_ = line.empty() ? 0 : std::stoi(line);
  }
  ~PriceServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  PriceServer(const PriceServer&) = delete;
  PriceServer& operator=(const PriceServer&) = delete;

  int Port() const { return port_; }  // 0 when the server did not start
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace test
