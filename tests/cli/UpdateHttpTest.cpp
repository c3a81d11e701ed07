// orvant-cli update against a price source the test starts on 127.0.0.1: its answers, its
// failures, the files they leave alone, and the pause between requests as the server saw it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/PriceServer.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs the real orvant-cli update command on market files in a temporary folder, with a local
// PriceServer giving the answers. The fixture lays out the folders and an answer file, each test
// writes the market files and sources.txt, and Run leaves the command's two output streams in out
// and err. The tests then compare those texts and the market files. The first test also reads the
// server's log back through Requests, to check what was asked, how often and how far apart.
const char kFile[] =
    "930601    10.000000    11.000000    9.000000    10.500000\r\n"
    "930602    10.500000    12.000000    10.000000    11.000000\r\n";
// The first two rows equal the bars of kFile, so only 1993-06-03 is new and a merge adds exactly
// one bar.
const char kAnswer[] =
    "Date,Open,High,Low,Close\n"
    "1993-06-01,10,11,9,10.5\n"
    "1993-06-02,10.5,12,10,11\n"
    "1993-06-03,11,11.5,10.5,11.25\n";

using test::PriceServer;

struct Request {
  double time;
  std::string path, agent;
};

// Reads one request per log line: the time, the path, then the agent as the whole rest of the
// line, so an agent with spaces stays in one piece.
std::vector<Request> Requests(const std::string& log) {
  std::vector<Request> requests;
  std::istringstream lines(test::ReadFile(log));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    Request r;
    fields >> r.time >> r.path;
    std::getline(fields, r.agent);
    // getline keeps the space that followed the path. With no agent at all, find_first_not_of
    // gives npos and the erase simply empties the string.
    r.agent.erase(0, r.agent.find_first_not_of(' '));
    requests.push_back(r);
  }
  // The pause check subtracts neighbouring times, which means something only in rising order,
  // whatever order the lines were logged in.
  std::sort(requests.begin(), requests.end(), [](const Request& a, const Request& b) { return a.time < b.time; });
  return requests;
}

class UpdateHttp : public ::testing::Test {
 protected:
  UpdateHttp() : server(answers, log) {
    std::filesystem::create_directory(data);
    std::filesystem::create_directory(answers);
    test::WriteFile(answers + "/gold.csv", kAnswer);
    test::WriteFile(log, "");
  }
  // Runs the command with no proxy of the environment in the way of the loopback address.
  int Run(const std::string& args) {
    // The key is set for the command alone. The data path is quoted here, but args goes to the
    // shell as it stands, so a caller must quote an address holding ? or braces itself.
    return test::RunCommand(
        "env -u http_proxy -u https_proxy -u HTTP_PROXY -u HTTPS_PROXY -u ALL_PROXY "
        "ORVANT_TEST_KEY=s3cr3t-k3y '" ORVANT_CLI "' update --data '" +
            data + "' " + args,
        &out, &err);
  }

  // Must stay the first member: the paths below are built from it, and the server from those
  // paths. Destruction runs backwards, so the server goes before the folder it uses.
  test::TempDir base;
  const std::string data = base / "data";
  const std::string answers = base / "answers";
  const std::string log = base / "requests.log";
  PriceServer server;
  std::string out, err;
};

TEST_F(UpdateHttp, EachAnswerOfTheSourceAndTheFilesItLeavesAlone) {
  ASSERT_GT(server.Port(), 0);
  const std::string at = server.Address();
  struct Market {
    std::string name, path, message;
  };
  // An empty message marks the market that must succeed. The others expect the address with
  // {env:ORVANT_TEST_KEY} unexpanded, since the key's value must not show up in an error.
  const std::vector<Market> markets = {
      {"GOLD", "/ok/gold.csv?key={env:ORVANT_TEST_KEY}", ""},
      {"MISSING", "/404/gold.csv?key={env:ORVANT_TEST_KEY}",
       "MISSING (" + at + "/404/gold.csv?key={env:ORVANT_TEST_KEY}): HTTP 404; MISSING.DAT was not changed."},
      {"BROKEN", "/500/gold.csv", "BROKEN (" + at + "/500/gold.csv): HTTP 500; BROKEN.DAT was not changed."},
      {"SLOW", "/slow/gold.csv",
       "SLOW (" + at + "/slow/gold.csv): no whole answer within 1 s; SLOW.DAT was not changed."},
      {"CUT", "/truncated/gold.csv",
       "CUT (" + at + "/truncated/gold.csv): the answer was cut short; CUT.DAT was not changed."},
      {"PAGE", "/html/gold.csv",
       "PAGE (" + at + "/html/gold.csv): the source answered HTML, not CSV; PAGE.DAT was not changed."},
      {"ENDLESS", "/endless/gold.csv",
       "ENDLESS (" + at + "/endless/gold.csv): the answer is larger than 1 MiB; ENDLESS.DAT was not changed."},
      {"FTP", "/toftp/gold.csv",
       "FTP (" + at +
           "/toftp/gold.csv): the source redirected elsewhere than an address of its own scheme; FTP.DAT was not "
           "changed."},
      {"SCHEME", "/tohttps/gold.csv",
       "SCHEME (" + at +
           "/tohttps/gold.csv): the source redirected elsewhere than an address of its own scheme; SCHEME.DAT was "
           "not changed."},
  };
  std::string sources = "# market  address\n";
  for (const Market& m : markets) {
    test::WriteFile(data + "/" + m.name + ".DAT", kFile);
    sources += m.name + "  " + at + m.path + "   # " + m.name + "\n";
  }
  test::WriteFile(data + "/sources.txt", sources);
  // One retry allows two requests for an address at most. The status is 1 although GOLD succeeds,
  // because other markets fail.
  EXPECT_EQ(Run("--timeout 1 --retries 1 --pause 0.2 --concurrent 4 --max-size 1"), 1);
  EXPECT_EQ(out, "GOLD.DAT: 1 new bar, 930603\n");
  for (const Market& m : markets) {
    if (m.message.empty()) continue;
    // Each message is searched for on its own, so the order in which the concurrent markets report
    // does not matter.
    EXPECT_NE(err.find(m.message + "\n"), std::string::npos) << m.message << "\nin\n" << err;
    EXPECT_EQ(test::ReadFile(data + "/" + m.name + ".DAT"), kFile) << m.name;
  }
  EXPECT_EQ(err.find("s3cr3t"), std::string::npos) << err;
  EXPECT_EQ(test::ReadFile(data + "/GOLD.DAT"),
            std::string(kFile) + "930603    11.000000    11.500000    10.500000    11.250000\r\n");
  EXPECT_EQ(test::ReadFile(data + "/sources.txt"), sources);

  const std::vector<Request> requests = Requests(log);
  std::map<std::string, int> perPath;
  for (const Request& r : requests) {
    // Counts by path without the query; where there is no ?, find gives npos and substr keeps the
    // whole path.
    ++perPath[r.path.substr(0, r.path.find('?'))];
    EXPECT_EQ(r.agent, "ORVANT/" ORVANT_VERSION) << r.path;
  }
  // The key went to the server, and a retry followed each answer worth retrying.
  EXPECT_NE(std::find_if(requests.begin(), requests.end(),
                         [](const Request& r) { return r.path == "/ok/gold.csv?key=s3cr3t-k3y"; }),
            requests.end());
  // A 404 or an HTML page is final after one request, while a 500 or a timeout is asked for once
  // more.
  EXPECT_EQ(perPath["/404/gold.csv"], 1);
  EXPECT_EQ(perPath["/500/gold.csv"], 2);
  EXPECT_EQ(perPath["/slow/gold.csv"], 2);
  EXPECT_EQ(perPath["/html/gold.csv"], 1);
  // One host: no two requests closer than the pause, on the server's clock.
  ASSERT_GE(requests.size(), markets.size());
  for (std::size_t i = 1; i < requests.size(); ++i)
    EXPECT_GE(requests[i].time - requests[i - 1].time, 0.2) << requests[i - 1].path << " then " << requests[i].path;
}

TEST_F(UpdateHttp, ATemplateForEverySymbolAndWhatItRefuses) {
  ASSERT_GT(server.Port(), 0);
  test::WriteFile(data + "/GOLD.DAT", kFile);
  test::WriteFile(data + "/SILVER.DAT", kFile);
  // Maps the market SILVER to the symbol gold, so the template fetches gold.csv for it; GOLD has
  // no entry and is fetched as GOLD.csv, written below.
  test::WriteFile(data + "/sources.txt", "SILVER gold   # the silver market's answers are gold's here\n");
  test::WriteFile(answers + "/GOLD.csv", kAnswer);
  EXPECT_EQ(Run("--pause 0 --url '" + server.Address() + "/ok/{symbol}.csv?k={env:ORVANT_TEST_KEY}'"), 0) << err;
  EXPECT_EQ(out, "GOLD.DAT: 1 new bar, 930603\nSILVER.DAT: 1 new bar, 930603\n");
  // The run before already merged 930603, so the same answers now bring nothing new.
  EXPECT_EQ(Run("--dry-run --url '" + server.Address() + "/ok/{symbol}.csv'"), 0) << err;
  EXPECT_EQ(out, "GOLD.DAT: up to date\nSILVER.DAT: up to date\n");

  // The first two are refused for a market and name its file; the third fails on the template
  // itself, before any market is named.
  const struct {
    std::string args, message;
  } refused[] = {
      {"--url '" + server.Address() + "/ok/{symbol}.csv?k={env:ORVANT_NO_SUCH_KEY}' GOLD",
       "GOLD (GOLD): the address needs the environment variable ORVANT_NO_SUCH_KEY, which is not set; GOLD.DAT was "
       "not changed.\n"},
      {"--url '" + server.Address() + "/ok/{market}.csv' GOLD",
       "GOLD (GOLD): the address holds {market}, which is neither {symbol} nor {env:NAME}; GOLD.DAT was not "
       "changed.\n"},
      {"--url 'file:///etc/passwd' GOLD",
       "The address template file:///etc/passwd: the address is neither http:// nor https://.\n"},
  };
  for (const auto& c : refused) {
    const std::string before = test::ReadFile(data + "/GOLD.DAT");
    EXPECT_EQ(Run(c.args), 1) << c.args;
    // Compares the whole error text, so any further line would fail the case too.
    EXPECT_EQ(err, c.message) << c.args;
    EXPECT_EQ(test::ReadFile(data + "/GOLD.DAT"), before);
  }
}

}  // namespace
