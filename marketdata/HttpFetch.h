#pragma once
// Fetching the answers of a price source over HTTP or HTTPS, with libcurl: a time limit per
// request, a few retries with a growing wait, a size limit, redirects only within the
// address's own scheme, the proxy settings of the environment (http_proxy, https_proxy,
// no_proxy) and the User-Agent ORVANT/<version>. With a pause set, requests to one host go one
// after the other, with the pause between the end of one and the start of the next; without one
// they overlap. Requests run side by side at most a set number at a time (the caller's threads).
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>

struct FetchLimits {
  std::chrono::milliseconds timeout{30000};      // the most one request may take
  int retries = 2;                               // after a time-out, a failed connection, HTTP 5xx or 429
  std::chrono::milliseconds backoff{1000};       // the wait before the first retry, doubled for each next
  std::chrono::milliseconds hostPause{1000};     // between two requests to one host
  std::size_t maxBytes = std::size_t{64} << 20;  // the largest answer taken
};

struct FetchAnswer {
  bool ok = false;
  long status = 0;      // the HTTP status, 0 when none came
  std::string body;     // when ok
  std::string failure;  // when not: "HTTP 404", "no answer within 2 s", "the answer was cut short"...
  int attempts = 0;
  bool retryable = false;  // a time-out, a failed connection, HTTP 5xx or 429
};

// The hosts' turns: one request at a time to a host, and the pause after it (no turns at all
// when the pause is 0). Shared by the threads that fetch.
class HostTurns {
 public:
  explicit HostTurns(std::chrono::milliseconds pause) : pause_(pause) {}
  // Waits until no other request to the host is at work and its pause has passed.
  void Take(const std::string& host);
  void Give(const std::string& host);

 private:
  struct Host {
    bool busy = false;
    std::chrono::steady_clock::time_point free{};  // when the next request may start
  };
  std::chrono::milliseconds pause_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Host> hosts_;
};

// One fetcher per thread: it keeps its connection for the next request.
class HttpFetcher {
 public:
  HttpFetcher(const FetchLimits& limits, HostTurns& turns);
  ~HttpFetcher();
  HttpFetcher(const HttpFetcher&) = delete;
  HttpFetcher& operator=(const HttpFetcher&) = delete;

  // The answer of `address`, retried as the limits allow.
  FetchAnswer Fetch(const std::string& address);

 private:
  FetchAnswer Once(const std::string& address);

  const FetchLimits& limits_;
  HostTurns& turns_;
  void* curl_ = nullptr;
};

// The host of an address ("prices.example:8080"), as the turns know it.
std::string HostOf(const std::string& address);
// The User-Agent sent.
std::string UserAgent();
