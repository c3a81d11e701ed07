/*
 * Runs HTTP requests through a libcurl handle and turns each outcome into a FetchAnswer holding
 * either the body or a failure text. Fetch loops over the attempts: it sleeps before a retry,
 * takes the host's turn, lets Once make a single request, then gives the turn back. The turns are
 * shared by several fetchers and so are guarded by a mutex; a fetcher's own handle has no lock and
 * must stay with one thread at a time.
 */
#include "marketdata/HttpFetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <thread>

#ifndef ORVANT_VERSION
#define ORVANT_VERSION "0"
#endif

namespace {

// The global set-up must be complete before a handle is made; call_once makes threads arriving
// together wait for it.
void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Receiver {
  std::string body;
  std::size_t limit = 0;
  bool tooLarge = false;
};

// libcurl hands over the body piece by piece. Returning another count than it passed aborts the
// transfer with a write error, so tooLarge keeps the real reason for Once. The check precedes the
// append: an answer of exactly limit bytes still passes.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
  auto& receiver = *static_cast<Receiver*>(user);
  const std::size_t bytes = size * count;
  if (receiver.body.size() + bytes > receiver.limit) {
    receiver.tooLarge = true;
    return 0;  // ends the transfer
  }
  receiver.body.append(data, bytes);
  return bytes;
}

std::string Seconds(std::chrono::milliseconds time) {
  const long long ms = time.count();
  if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
  return std::to_string(ms) + " ms";
}

// Picks the largest unit that divides evenly: 67108864 gives "64 MiB", 1536 gives "1536 bytes".
std::string SizeText(std::size_t bytes) {
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

bool Retryable(const FetchAnswer& answer, CURLcode code) {
  if (answer.ok) return false;
  if (answer.status >= 500 || answer.status == 429) return true;
  return answer.status == 0 &&
         (code == CURLE_OPERATION_TIMEDOUT || code == CURLE_COULDNT_CONNECT || code == CURLE_RECV_ERROR ||
          code == CURLE_SEND_ERROR || code == CURLE_GOT_NOTHING || code == CURLE_PARTIAL_FILE);
}

}  // namespace

std::string UserAgent() { return std::string("ORVANT/") + ORVANT_VERSION; }

std::string HostOf(const std::string& address) {
  const std::size_t scheme = address.find("://");
  const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t end = address.find_first_of("/?#", start);
  std::string host = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (const std::size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  return host;
}

void HostTurns::Take(const std::string& host) {
  if (pause_.count() == 0) return;  // no pause: requests to one host may overlap
  std::unique_lock lock(mutex_);
  Host& turn = hosts_[host];
  // Both conditions are tested again after every wake-up, since another thread may have taken the
  // turn meanwhile. Each Take needs a Give for the same host, or later callers wait without end.
  for (;;) {
    if (turn.busy) {
      changed_.wait(lock);
      continue;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= turn.free) break;
    changed_.wait_until(lock, turn.free);
  }
  turn.busy = true;
}

void HostTurns::Give(const std::string& host) {
  if (pause_.count() == 0) return;
  {
    std::lock_guard lock(mutex_);
    Host& turn = hosts_[host];
    turn.busy = false;
    turn.free = std::chrono::steady_clock::now() + pause_;
  }
  // One condition variable serves all hosts, so waking a single thread might reach one waiting for
  // a different host.
  changed_.notify_all();
}

HttpFetcher::HttpFetcher(const FetchLimits& limits, HostTurns& turns) : limits_(limits), turns_(turns) {
  InitialiseOnce();
  curl_ = curl_easy_init();
}

HttpFetcher::~HttpFetcher() {
  if (curl_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

FetchAnswer HttpFetcher::Fetch(const std::string& address) {
  const std::string host = HostOf(address);
  FetchAnswer answer;
  // With the default limits, attempts 0, 1 and 2 make at most three requests, after waits of 0, 1
  // and 2 seconds.
  for (int attempt = 0;; ++attempt) {
    // The wait doubles from one retry to the next, up to a minute.
    if (attempt > 0)
      std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(
          limits_.backoff * (1 << std::min(attempt - 1, 16)), std::chrono::minutes(1)));
    // Taken only after the backoff sleep, so a waiting retry does not keep other threads from the
    // host.
    turns_.Take(host);
    answer = Once(address);
    turns_.Give(host);
    answer.attempts = attempt + 1;
    if (attempt >= limits_.retries || !answer.retryable) return answer;
  }
}

FetchAnswer HttpFetcher::Once(const std::string& address) {
  FetchAnswer answer;
  CURL* curl = static_cast<CURL*>(curl_);
  if (curl == nullptr) {
    answer.failure = "the HTTP library could not be started";
    return answer;
  }
  // Clears the options of the previous request, including its pointer to a Receiver that is gone,
  // but keeps open connections for reuse.
  curl_easy_reset(curl);
  Receiver receiver;
  receiver.limit = limits_.maxBytes;
  const bool https = address.compare(0, 8, "https://") == 0;
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect stays within the address's scheme: never from https to http, never elsewhere.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.timeout.count()));
  // Keeps libcurl from using signals for time-outs, which is unsuitable in a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, UserAgent().c_str());
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  // Stops an answer early when its announced length is over the limit; Receive counts what really
  // arrives.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  // The library's own texts may hold the address, and so a key: only its kind of failure is told.
  if (receiver.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    answer.failure = "the answer is larger than " + SizeText(limits_.maxBytes);
  else if (code == CURLE_OPERATION_TIMEDOUT)
    answer.failure = "no whole answer within " + Seconds(limits_.timeout);
  else if (code == CURLE_PARTIAL_FILE)
    answer.failure = "the answer was cut short";
  else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_TOO_MANY_REDIRECTS)
    answer.failure = "the source redirected elsewhere than an address of its own scheme";
  else if (code != CURLE_OK)
    answer.failure = curl_easy_strerror(code);
  else if (answer.status != 200)
    answer.failure = "HTTP " + std::to_string(answer.status);
  else
    answer.ok = true;
  answer.retryable = Retryable(answer, code);
  if (answer.ok) answer.body = std::move(receiver.body);
  return answer;
}
